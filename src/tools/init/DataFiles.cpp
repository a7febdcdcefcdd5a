#include "DataFiles.h"

#include "tables/DataFileMode.h"

#include <QFile>

namespace DataFiles {

bool savePicture(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format))
        return false;
    DataFileMode::apply(path);
    return true;
}

bool saveText(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    DataFileMode::apply(path);
    return true;
}

} // namespace DataFiles
