#pragma once

#include <QColor>
#include <QImage>

// The colour most pixels of the image have: a button's face as painted.
QColor commonestColour(const QImage& image);
