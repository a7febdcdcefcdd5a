/*
 * Draws the title screen: a picture from the working directory stretched over the whole window, or
 * a blue gradient when the picture did not load. Centred, shadowed labels sit near the top, and a
 * right-aligned maker line sits at the bottom. Enter emits enterPressed, which the console uses to
 * open the warning screen.
 */
#include "TPrimaForma.h"

#include "ui/FullScreen.h"

#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

// Looked up in the current working directory at construction; a missing or unreadable file leaves
// picture_ null.
const QString TPrimaForma::PictureFile = QStringLiteral("PrimaForma.png");

namespace {
// The label belongs to parent, and its shadow effect belongs to the label.
QLabel* label(const QString& text, const QFont& font, const QString& color, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    // The transparent background lets the picture show through around the letters.
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color));
    // A soft shadow keeps the letters readable whatever the picture behind them.
    auto* shadow = new QGraphicsDropShadowEffect(l);
    shadow->setBlurRadius(8);
    shadow->setOffset(2, 2);
    shadow->setColor(QColor(0, 0, 0, 200));
    l->setGraphicsEffect(shadow);
    return l;
}
} // namespace

TPrimaForma::TPrimaForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PrimaForma"));
    setWindowTitle(QStringLiteral("VARDEN"));
    FullScreen::makeFrameless(this);
    // Without focus Enter could not reach keyPressEvent; the console sets the focus after showing
    // the screen.
    setFocusPolicy(Qt::StrongFocus);
    // A failed load is silent; paintEvent checks for it.
    picture_.load(QDir::current().filePath(PictureFile));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(60, 40, 60, 40);
    layout->addStretch(1);
    layout->addWidget(label(QStringLiteral("VARDEN"), QFont(QStringLiteral("Arial Black"), 72, QFont::Black),
                            QStringLiteral("#E00000"), this));
    layout->addWidget(label(QStringLiteral("MORLAN"), QFont(QStringLiteral("Arial Black"), 36, QFont::Black),
                            QStringLiteral("#E00000"), this));
    layout->addSpacing(20);
    layout->addWidget(label(QStringLiteral("PROGRAM INFORMATIZAT DE TESTARE  SI EVALUARE PSIHOLOGICA "),
                            QFont(QStringLiteral("Arial"), 24, QFont::Bold), QStringLiteral("white"), this));
    layout->addWidget(label(QStringLiteral("DOMENIU: TRANSPORT RUTIER"), QFont(QStringLiteral("Arial"), 20, QFont::Bold),
                            QStringLiteral("#FFFF80"), this));
    // The stretch of 4 below against 1 above pushes the text toward the top and leaves the maker's
    // name at the bottom edge.
    layout->addStretch(4);
    QFont maker(QStringLiteral("Times New Roman"), 28, QFont::Bold);
    maker.setItalic(true);
    auto* brand = label(QStringLiteral("Brelmont"), maker, QStringLiteral("#E00000"), this);
    brand->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(brand);
}

void TPrimaForma::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!picture_.isNull()) {
        // Drawing into rect() stretches the picture to the window without keeping its aspect
        // ratio.
        p.drawPixmap(rect(), picture_);
        return;
    }
    // Without its picture the screen still looks like itself: a dusk sky over a road.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x0A, 0x1A, 0x50));
    sky.setColorAt(1, QColor(0x30, 0x50, 0x90));
    p.fillRect(rect(), sky);
}

void TPrimaForma::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit enterPressed();
    // Every other key is ignored.
}
