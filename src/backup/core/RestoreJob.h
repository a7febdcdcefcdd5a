#pragma once

#include "BackupManifest.h"
#include "BackupProgress.h"

#include <QString>
#include <QStringList>

// Bringing a backup back into a data directory. The archive is unpacked beside the target and checked whole
// (every hash, every table's integrity and row count) before anything in the target changes; a damaged archive is
// refused naming the file that fails and the target stays as it was. A target that already holds files is replaced
// only when the caller says so, and only after a backup of it has been taken into the backup folder.
class RestoreJob {
public:
    struct Result {
        bool ok = false;
        // The target holds files and replacing them was not allowed: `existing` names them, nothing was done.
        bool needsConfirmation = false;
        QStringList existing;
        QString message;      // Romanian
        QString failedFile;   // the file of the archive that fails the check
        QString safetyBackup; // the backup taken of the target before it was replaced
        BackupManifest manifest;
        qint64 elapsedMs = 0;

        // "PilotSoferi.db: 120 randuri" for every table restored.
        QStringList rowLines() const;
    };

    // `replace` allows replacing a target that holds files; their backup goes to `safetyFolder` (kept alongside the
    // others, which are not pruned for it).
    static Result run(const QString& archivePath, const QString& targetDir, bool replace,
                      const QString& safetyFolder = QString(), const BackupProgress& progress = {});

    // The names at the top of a folder, sorted; empty for a missing or empty folder.
    static QStringList contentsOf(const QString& dir);
};
