/*
 * Decides whether a table of a data directory is read from the archive server or from its own
 * file. address keeps the server address for each settings file in a static cache shared by all
 * callers and guarded by a mutex, rereading the settings only when the file's modification time or
 * size differs from what was recorded. isStationTable exempts a fixed set of names and every
 * "Raport…" table, and addressFor combines the two.
 */
#include "ServerArchive.h"

#include "TableFiles.h"
#include "domain/DataDirSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace ServerArchive {

QString address(const QString& dir) {
    struct Known {
        QDateTime modified;
        qint64 size = -1;
        QString address;
    };
    static QMutex mutex;
    static QHash<QString, Known> known;
    const QFileInfo file(QDir(dir).filePath(QString::fromLatin1(DataDirSettings::FileName)));
    if (!file.exists())
        return {};
    const QDateTime modified = file.lastModified();
    const qint64 size = file.size();
    QMutexLocker lock(&mutex);
    Known& k = known[file.absoluteFilePath()];
    // A new entry starts with size -1, which no existing file has, so the first call for a
    // directory always reads its settings.
    if (k.size != size || k.modified != modified) {
        k.address = DataDirSettings(dir).serverAddress();
        k.modified = modified;
        k.size = size;
    }
    return k.address;
}

bool isStationTable(const QString& fileName) {
    const QString base = TableFiles::baseName(fileName);
    for (const char* own : {"SerieSoferi", "SerieTesteCH", "TemporarSoferi", "TempDataR"})
        if (base.compare(QLatin1String(own), Qt::CaseInsensitive) == 0)
            return true;
    // The monthly reports and their readable copy are made where they are printed.
    return base.startsWith(QLatin1String("Raport"), Qt::CaseInsensitive);
}

QString addressFor(const QString& dir, const QString& fileName) {
    if (isStationTable(fileName))
        return {};
    return address(dir);
}

} // namespace ServerArchive
