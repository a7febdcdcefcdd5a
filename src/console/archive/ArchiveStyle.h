#pragma once

#include <QString>

class ColorButton;
class QWidget;

// The look the archive screen and its panels share.
namespace ArchiveStyle {
// A pale green button, 30 pixels high at least; light grey and flat while disabled.
ColorButton* button(const QString& text, const QString& objectName, QWidget* parent);
} // namespace ArchiveStyle
