#pragma once

#include <QString>

class QFrame;
class QLabel;
class QWidget;
class ColorButton;

// The look the battery's panels share: a light panel with a dark frame, navy titles, coloured buttons.
namespace BatteryStyle {
void panel(QFrame* frame);
QLabel* title(const QString& text, QWidget* parent);
QLabel* caption(const QString& text, QWidget* parent);
ColorButton* button(const QString& text, const QString& objectName, QWidget* parent);
ColorButton* menuButton(const QString& text, const QString& objectName, QWidget* parent);
} // namespace BatteryStyle
