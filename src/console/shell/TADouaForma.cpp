/*
 * Builds the full-screen warning page: a frameless navy window with a large red title and three
 * word-wrapped white paragraphs centred below it. Enter emits enterPressed, which the console uses
 * to open the main menu; every other key is swallowed.
 */
#include "TADouaForma.h"

#include "ui/FullScreen.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TADouaForma::TADouaForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ADouaForma"));
    setWindowTitle(QStringLiteral("AVERTIZARE"));
    FullScreen::makeFrameless(this);
    // Without focus the page would never receive key presses, so Enter could not move on; the
    // console gives it focus after showing it.
    setFocusPolicy(Qt::StrongFocus);
    // Without auto-fill the palette's navy Window colour would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80)); // navy
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(120, 60, 120, 60);
    layout->addStretch(1);
    auto* title = new QLabel(QStringLiteral("AVERTIZARE"), this);
    title->setObjectName(QStringLiteral("Avertizare"));
    title->setFont(QFont(QStringLiteral("Arial Black"), 48, QFont::Black));
    title->setStyleSheet(QStringLiteral("color: red;"));
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    layout->addStretch(1);
    const QStringList paragraphs{
        QStringLiteral("SISTEMUL VARDEN MORLAN  POATE  FI  UTILIZAT  NUMAI  DE PERSOANE  AUTORIZATE  CONFORM  "
                       "LEGISLATIEI  IN VIGOARE"),
        QStringLiteral("    INFORMATIILE PRIVIND TESTAREA SI EVALUAREA PSIHOLOGICA SUNT CONFIDENTIALE ACCESUL LA "
                       "ACESTEA FIIND PERMIS NUMAI PERSOANELOR AUTORIZATE"),
        QStringLiteral(" PRODUCATORUL RECOMANDA FOLOSIREA SISTEMULUI DE TESTARE SI EVALUARE NUMAI IN DOMENIUL PENTRU "
                       "CARE A FOST REALIZAT . EVALUAREA PSIHOLOGICA AUTOMATIZATA NU ESTE GARANTATA DIAGNOSTIC PENTRU "
                       "ALTE DOMENII DE ACTIVITATE")};
    for (const QString& text : paragraphs) {
        auto* l = new QLabel(text, this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(QFont(QStringLiteral("Arial"), 18, QFont::Bold));
        l->setStyleSheet(QStringLiteral("color: white;"));
        layout->addWidget(l);
        layout->addSpacing(30);
    }
    // The stretches of 1 above the title, 1 under it and 2 below the text split the free height
    // 1:1:2, so the block sits above the middle.
    layout->addStretch(2);
}

// Both the main Return key and the keypad Enter count.
void TADouaForma::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit enterPressed();
}
