#pragma once

#include <QImage>
#include <QString>

// Pictures a new installation starts with, drawn here so that no binary image has to ship. The laboratory may
// replace any of them with its own file of the same name.
namespace DefaultPictures {
// The title screen's background: a road running into the distance under a dusk sky. No text: the screen writes
// its own.
bool writeTitlePicture(const QString& path);
// The TR test: the road seen from the driver's seat, and its two signal lights, off and on, left and right.
bool writeTrPictures(const QString& dir);
// The road seen from the driver's seat by day, at any size: the background of the test panels.
QImage dayRoad(int width, int height);
} // namespace DefaultPictures
