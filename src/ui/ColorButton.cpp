#include "ui/ColorButton.h"

#include <QPalette>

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

// A disabled button's caption halfway between its face and its text colour: readable on dark and light faces
// alike, yet plainly not active.
QColor ColorButton::mutedText() const {
    return QColor((color_.red() + textColor_.red()) / 2, (color_.green() + textColor_.green()) / 2,
                  (color_.blue() + textColor_.blue()) / 2);
}

void ColorButton::applyColors() {
    QPalette colors = palette();
    colors.setColor(QPalette::Button, color_);
    colors.setColor(QPalette::ButtonText, textColor_);
    setPalette(colors);

    // A style sheet needs a border of its own before it paints a push button's background at all.
    const QString face = color_.name();
    const QString text = textColor_.name();
    setStyleSheet(QStringLiteral("ColorButton { background-color: %1; color: %2; border: 2px outset %3;"
                                 " padding: 2px 6px; }"
                                 "ColorButton:pressed { border-style: inset; background-color: %4; }"
                                 "ColorButton:focus { border-color: %5; }"
                                 "ColorButton:disabled { color: %6; }")
                      .arg(face, text, color_.lighter(130).name(), color_.darker(115).name(), color_.darker(160).name(),
                           mutedText().name()));
}
