/*
 * Draws the road picture, or a plain green fill if there is none, with five fixed-size lamp labels
 * and the red "Eroare" label placed at fractions of the panel's size. setLook repaints only the
 * lamps whose state changed and keeps the last look to compare against. Each lamp's colour is
 * stored as a property so that colour() can read it back. An event filter on every label turns a
 * mouse press on a lamp into lampPressed.
 */
#include "Rmc1TestPanel.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {
// Object names by lamp index, the same index this file casts to Rmc1Logic::Lamp. Index 4 is the
// vigilance lamp.
constexpr std::array<const char*, 5> Names{"MS", "PS", "PD", "MD", "Vig"};
} // namespace

Rmc1TestPanel::Rmc1TestPanel(const QPixmap& road, QWidget* parent) : QWidget(parent), road_(road) {
    setObjectName(QStringLiteral("PanelTest"));
    for (size_t i = 0; i < lamps_.size(); ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(Names[i]));
        l->setFixedSize(LampSize, LampSize);
        l->installEventFilter(this);
        lamps_[i] = l;
    }
    error_ = new QLabel(QStringLiteral("Eroare"), this);
    error_->setObjectName(QStringLiteral("Eroare"));
    QFont f = error_->font();
    f.setPointSize(28);
    f.setBold(true);
    error_->setFont(f);
    error_->setStyleSheet(QStringLiteral("color: #ff0000;"));
    error_->adjustSize();
    // Painted once so that every lamp has its colour before the first look is set.
    look_.lamps = 0xFF;
    // Compared with 0xFF, all four control bits differ from the empty look, so all four are
    // painted Off. The 0xFF also forces the vigilance lamp to VigIdle, although vigilanceRed has
    // not changed.
    setLook({});
}

QColor Rmc1TestPanel::colour(Rmc1Logic::Lamp lamp) const {
    return lamps_[size_t(lamp)]->property("colour").value<QColor>();
}

void Rmc1TestPanel::paintLamp(Rmc1Logic::Lamp lamp, const QColor& colour) {
    QLabel* l = lamps_[size_t(lamp)];
    l->setProperty("colour", colour);
    // Only the vigilance lamp is round: a radius of 65 / 2 = 32 pixels makes its square label a
    // circle.
    const bool round = lamp == Rmc1Logic::Lamp::Vig;
    l->setStyleSheet(QStringLiteral("background-color: %1; border: 2px solid #202020; border-radius: %2px;")
                         .arg(colour.name())
                         .arg(round ? LampSize / 2 : 0));
}

void Rmc1TestPanel::setLook(const Look& look) {
    // Equal looks return before anything is painted, so repeating the same state costs nothing.
    if (look == look_)
        return;
    // XOR finds the bits that changed, and only those lamps are repainted: going from 0b0101 to
    // 0b0110 repaints lamps 0 and 1, and lamp 2 stays lit.
    for (int i = 0; i < 4; ++i)
        if (((look.lamps ^ look_.lamps) >> i) & 1)
            paintLamp(Rmc1Logic::Lamp(i), (look.lamps >> i) & 1 ? Lit : Off);
    if (look.vigilanceRed != look_.vigilanceRed || look_.lamps == 0xFF)
        paintLamp(Rmc1Logic::Lamp::Vig, look.vigilanceRed ? Lit : VigIdle);
    // The error label's visibility is set on every change, whatever the lamps do.
    error_->setVisible(look.error);
    look_ = look;
}

void Rmc1TestPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (road_.isNull())
        p.fillRect(rect(), QColor(0x5A, 0x78, 0x3C));
    else
        p.drawPixmap(rect(), road_);
}

void Rmc1TestPanel::resizeEvent(QResizeEvent*) {
    const int w = width(), h = height(), s = LampSize;
    // Centres a lamp on the point (x, y), given as fractions of width and height. On a panel 800
    // wide, MS at 0.42 gets its left edge at 336 - 32 = 304.
    const auto place = [&](Rmc1Logic::Lamp lamp, double x, double y) {
        lamps_[size_t(lamp)]->move(int(w * x) - s / 2, int(h * y) - s / 2);
    };
    place(Rmc1Logic::Lamp::MS, 0.42, 0.28);
    place(Rmc1Logic::Lamp::MD, 0.58, 0.28);
    place(Rmc1Logic::Lamp::PS, 0.18, 0.72);
    place(Rmc1Logic::Lamp::PD, 0.82, 0.72);
    place(Rmc1Logic::Lamp::Vig, 0.88, 0.12);
    // The error label is centred across the panel, with its top edge at half the height.
    error_->move((w - error_->width()) / 2, int(h * 0.5));
}

bool Rmc1TestPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on a lamp label are consumed, returning true so the label does not handle them
    // too. Every other event goes to the base filter.
    if (event->type() == QEvent::MouseButtonPress)
        for (size_t i = 0; i < lamps_.size(); ++i)
            if (watched == lamps_[i]) {
                emit lampPressed(Rmc1Logic::Lamp(i));
                return true;
            }
    return QWidget::eventFilter(watched, event);
}
