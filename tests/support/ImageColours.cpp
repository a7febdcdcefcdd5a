/*
 * Counts every pixel's colour in a hash and returns the colour seen most often.
 */
#include "ImageColours.h"

#include <QHash>

QColor commonestColour(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    // Ties go to whichever colour the hash iteration reaches first, an order the hash does not
    // define.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(best))
            best = it.key();
    return QColor::fromRgb(best);
}
