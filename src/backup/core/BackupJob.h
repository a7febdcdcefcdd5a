#pragma once

#include "BackupManifest.h"
#include "BackupProgress.h"

#include <QString>
#include <QStringList>

// One backup of a data directory into the backup folder: the tables copied through SQLite's online backup, every
// other file as it stands (lock files, journals and unfinished ".part-" files left out), all in one compressed tar
// archive ending with its manifest. The archive is written under a temporary name, synced, read back and checked
// whole, and only then renamed to its final name; older backups beyond the number kept are deleted after that.
// On any failure the temporary file is removed and the older backups are as they were.
class BackupJob {
public:
    struct Result {
        bool ok = false;
        QString message;     // Romanian: what failed, naming the file or the folder
        QString archivePath; // the verified backup
        qint64 archiveSize = 0;
        qint64 elapsedMs = 0;
        int files = 0;
        QStringList pruned;
        BackupManifest manifest;
    };

    // A test hook: with VARDEN_BACKUP_STOP_AT set to a file's path inside the data directory, the backup says so on
    // the error output and waits there (at most a minute) before writing that file, so a test can kill it midway.
    static constexpr const char* StopAtVariable = "VARDEN_BACKUP_STOP_AT";
    // The entry holding the laboratory's database when its archive is on a server (pg_dump's custom format, for
    // pg_restore); a data directory's own file of that name is left out.
    static constexpr const char* ServerDumpName = "arhiva-server.dump";

    static Result run(const QString& dataDir, const QString& backupFolder, int keep,
                      const BackupProgress& progress = {});

    // Why the folder cannot take a backup (missing, not a folder, not writable); empty when it can.
    static QString folderProblem(const QString& backupFolder);
};
