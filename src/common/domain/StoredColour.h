#pragma once

#include <QColor>

// Colours are stored as the laboratory's files have always held them: one integer, blue-green-red from the high
// byte down (255 is red, 65535 yellow, 16711680 blue).
inline QColor storedColour(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
