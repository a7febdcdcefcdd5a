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
// A caption naming `control`: the label's buddy, and the control's accessible name, so screen readers and
// accessibility-based tools find the control by what the screen says beside it.
QLabel* label(const QString& text, QWidget* control, QWidget* parent);
// Names a control that has no caption of its own beside it.
void name(QWidget* control, const QString& accessibleName);
ColorButton* button(const QString& text, const QString& objectName, QWidget* parent);
ColorButton* menuButton(const QString& text, const QString& objectName, QWidget* parent);
} // namespace BatteryStyle
