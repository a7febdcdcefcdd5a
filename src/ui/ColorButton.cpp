#include "ui/ColorButton.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

ColorButton::ColorButton(QWidget* parent) : ColorButton(QString(), parent) {}

ColorButton::ColorButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent), color_(palette().color(QPalette::Button)),
      textColor_(palette().color(QPalette::ButtonText)) {
    applyColors();
}

void ColorButton::setColor(const QColor& color) {
    color_ = color;
    applyColors();
}

void ColorButton::setTextColor(const QColor& color) {
    textColor_ = color;
    applyColors();
}

void ColorButton::setDisabledColor(const QColor& color) {
    disabledColor_ = color;
    applyColors();
}

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor blend(const QColor& from, const QColor& to, double share) {
    const auto mix = [share](int a, int b) { return int(std::lround(a + (b - a) * share)); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

} // namespace

double ColorButton::contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A disabled button's caption lies between its face and its text colour, halfway where that still reads well and
// nearer the text colour where it would not (pale faces): plainly not active, yet readable. A text colour that is
// itself faint on its face keeps the halfway caption, which at least differs from the enabled one.
QColor ColorButton::mutedText() const {
    const QColor face = disabledFace();
    for (int step = 10; step < 19; ++step) {
        const QColor muted = blend(face, textColor_, step / 20.0);
        if (contrastRatio(muted, face) >= DisabledContrast)
            return muted;
    }
    return blend(face, textColor_, 0.5);
}

void ColorButton::applyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Button, color_);
    colors.setColor(QPalette::ButtonText, textColor_);
    colors.setColor(QPalette::Disabled, QPalette::Button, disabledFace());
    colors.setColor(QPalette::Disabled, QPalette::ButtonText, mutedText());
    setPalette(colors);

    // A style sheet needs a border of its own before it paints a push button's background at all.
    const QString face = color_.name();
    const QString text = textColor_.name();
    QString disabled = QStringLiteral("ColorButton:disabled { color: %1; }").arg(mutedText().name());
    // Flat, in its own face, with a plain border of the same width, so that the caption does not move.
    if (disabledColor_.isValid())
        disabled = QStringLiteral("ColorButton:disabled { color: %1; background-color: %2; border: 2px solid %3; }")
                       .arg(mutedText().name(), disabledColor_.name(), disabledColor_.darker(135).name());
    setStyleSheet(
        QStringLiteral("ColorButton { background-color: %1; color: %2; border: 2px outset %3;"
                       " padding: 2px 6px; }"
                       "ColorButton:pressed { border-style: inset; background-color: %4; }"
                       "ColorButton:focus { border-color: %5; }")
            .arg(face, text, color_.lighter(130).name(), color_.darker(115).name(), color_.darker(160).name()) +
        disabled);
}
