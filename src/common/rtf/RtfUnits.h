#pragma once

#include <QtGlobal>
#include <cmath>

// RTF measures in twips (1/1440 inch); QTextDocument measures in pixels of a 96 dpi screen.
namespace RtfUnits {

constexpr int kTwipsPerPixel = 15;

inline qreal twipsToPixels(int twips) {
    return qreal(twips) / kTwipsPerPixel;
}

inline int pixelsToTwips(qreal pixels) {
    return int(std::lround(pixels * kTwipsPerPixel));
}

} // namespace RtfUnits
