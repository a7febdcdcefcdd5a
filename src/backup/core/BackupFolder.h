#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The folder the backups go to: their names (Salvare-YYYYMMDD-HHMMSS.tar.zst, the time they were taken), the list
// of those present, and the pruning that keeps the newest few. Nothing else in the folder is ever touched, and an
// archive still being written (its name carries ".part-") is not a backup.
namespace BackupFolder {

struct Entry {
    QString path;
    QString fileName;
    QDateTime taken;
    qint64 size = 0;
};

// The name a backup taken at `when` gets; one not yet present in `folder`.
QString newName(const QString& folder, const QDateTime& when);
bool isBackupName(const QString& fileName);
// Newest first.
QList<Entry> list(const QString& folder);
// Deletes all but the `keep` newest backups; returns the names deleted.
QStringList prune(const QString& folder, int keep);

} // namespace BackupFolder
