/*
 * Pictures are encoded in memory, then written whole by the same call as texts.
 */
#include "DataFiles.h"

#include "tables/DataFileMode.h"

#include <QBuffer>

namespace DataFiles {

bool savePicture(const QImage& image, const QString& path, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // A failed open or encoding stops the chain before any file is touched.
    return buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format) && saveText(path, bytes);
}

bool saveText(const QString& path, const QByteArray& bytes) {
    return DataFileMode::writeWhole(path, bytes);
}

} // namespace DataFiles
