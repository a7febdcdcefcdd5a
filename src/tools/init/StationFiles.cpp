/*
 * Copies the station files of one data directory into another and merges its settings. copy works
 * out the folders to skip: the target itself, and the backup folder when it lies inside the
 * source. copyFolder walks the tree recursively and writes each file whole through DataFileMode.
 * It filters out table, journal and run files only at the top level. Then, if the old settings
 * file exists, the target's settings take over the old ones and are saved.
 */
#include "StationFiles.h"

#include "domain/DataDirSettings.h"
#include "layouts/DataDirSchema.h"
#include "tables/DataFileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace StationFiles {

namespace {

// What belongs to the tables or to one run of a program, not to the station.
bool notStationFile(const QString& name) {
    // Suffixes are compared in lower case, so names ending in .DBF match too; the version prefix,
    // part mark and settings name are compared as written.
    const QString lower = name.toLower();
    for (const char* suffix : {".db", ".dbf", "-journal", "-wal", "-shm", ".lock"})
        if (lower.endsWith(QLatin1String(suffix)))
            return true;
    return name.startsWith(DataDirSchema::VersionFile) || lower == QLatin1String("import-report.txt") ||
           name.contains(QLatin1String(DataFileMode::PartMark)) || name == QLatin1String(DataDirSettings::FileName);
}

bool copyFolder(const QString& from, const QString& to, const QStringList& skipped, bool top, QString* error) {
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QFileInfo& e : entries) {
        // Hidden entries and symbolic links are skipped at every depth, but the notStationFile
        // filter applies only at the top, so a .dbf inside a subfolder is copied.
        if (e.isSymLink() || e.fileName().startsWith(QLatin1Char('.')) || (top && notStationFile(e.fileName())))
            continue;
        const QString target = QDir(to).filePath(e.fileName());
        if (e.isDir()) {
            // The skipped list holds canonical paths, so the entry is compared by its canonical
            // path too.
            if (skipped.contains(e.canonicalFilePath()))
                continue;
            if (!DataFileMode::makeFolder(to, e.fileName())) {
                *error = QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(target));
                return false;
            }
            // The first failure anywhere ends the whole copy with its message; files already
            // written stay in the target.
            if (!copyFolder(e.filePath(), target, skipped, false, error))
                return false;
        } else if (e.isFile()) {
            QFile in(e.filePath());
            QString why;
            if (!in.open(QIODevice::ReadOnly)) {
                *error =
                    QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(e.filePath()), in.errorString());
                return false;
            }
            // Each file is read whole into memory and written in one call, which replaces any file
            // of the same name.
            if (!DataFileMode::writeWhole(target, in.readAll(), &why)) {
                *error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(target), why);
                return false;
            }
        }
    }
    return true;
}

} // namespace

bool copy(const QString& fromDir, const QString& toDir, QString* error) {
    QString ignored;
    // why refers to the caller's string, or to a local one when error is null, so messages can
    // always be assigned.
    QString& why = error ? *error : ignored;
    const DataDirSettings old(fromDir);
    // The backup folder, and the new directory itself should it lie inside the old one, are not copied.
    QStringList skipped{QFileInfo(toDir).canonicalFilePath()};
    const QString backups = old.backupFolder().isEmpty()
                                ? QString()
                                : QFileInfo(QDir(fromDir).absoluteFilePath(old.backupFolder())).canonicalFilePath();
    const QString from = QFileInfo(fromDir).canonicalFilePath();
    // The trailing slash means a sibling such as /data/st2 is not taken as lying inside /data/st.
    const bool backupsInside = !backups.isEmpty() && backups.startsWith(from + QLatin1Char('/'));
    if (backupsInside)
        skipped << backups;
    if (!copyFolder(fromDir, toDir, skipped, true, &why))
        return false;
    // With no settings file in the old directory there is nothing to merge, and the copy is
    // complete.
    if (!QFileInfo::exists(old.filePath()))
        return true;
    DataDirSettings settings(toDir);
    settings.takeSettingsOf(fromDir);
    // Backups kept inside the old directory would go on writing there: the new station chooses its own folder.
    if (backupsInside)
        settings.setBackupFolder(QString());
    QString reason;
    if (!settings.save(&reason)) {
        why = QStringLiteral("Cannot write %1: %2").arg(QString::fromLatin1(DataDirSettings::FileName), reason);
        return false;
    }
    return true;
}

} // namespace StationFiles
