#pragma once

#include "BackupManifest.h"
#include "BackupProgress.h"

#include <QString>

// Reading a backup back: every entry's bytes are hashed as they come, every table is put through integrity_check
// and counted, and all of it is held against the manifest. Used both to check a new backup before it gets its final
// name and to restore one.
namespace BackupArchive {

struct Outcome {
    bool ok = false;
    QString failedFile; // the file that fails the check, when one does
    QString reason;     // Romanian, for the message
    BackupManifest manifest;
};

// Reads `archivePath` and checks it. With `extractTo` (an existing, empty folder) every file and folder is written
// there as it comes; the caller discards that folder when the check fails. Without it, tables are unpacked one at a
// time into a temporary folder to be checked and nothing else is written.
Outcome read(const QString& archivePath, const QString& extractTo = QString(), const BackupProgress& progress = {});

// Only the manifest (the last entry): for the list of backups and their sizes. Nothing when it cannot be read.
std::optional<BackupManifest> manifestOf(const QString& archivePath);

// Whether a path from an archive stays inside the folder it is unpacked into.
bool isSafePath(const QString& path);

} // namespace BackupArchive
