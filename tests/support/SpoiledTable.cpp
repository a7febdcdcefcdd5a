#include "SpoiledTable.h"

#include "tables/TableFiles.h"

#include <QFile>

bool spoilTable(const QString& dir, const QString& fileName) {
    const QString path = TableFiles::resolve(dir, fileName);
    QFile f(path.isEmpty() ? dir + QLatin1Char('/') + fileName : path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(4096, 'x')) == 4096;
}
