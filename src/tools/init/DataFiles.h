#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The initializer's own files (pictures, instructions, help pages) are written with the data directory's access,
// like every file the programs make there.
namespace DataFiles {

bool savePicture(const QImage& image, const QString& path, const char* format);
bool saveText(const QString& path, const QByteArray& bytes);

} // namespace DataFiles
