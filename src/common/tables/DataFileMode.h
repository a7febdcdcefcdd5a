#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The data directory holds names and personal codes: every file a program makes there gets the directory's own
// access (a 0750 directory gives 0640 files), never the process's umask default. Files and folders are made with
// that mode from the start (the umask can only narrow it, and what it took away is then given back), so a crash
// at any point leaves them narrower than the directory, never wider.
namespace DataFileMode {

// Creates `path` empty with its directory's file mode when it does not exist yet; an existing file is left alone.
// Returns false only when the file could not be made.
bool createEmpty(const QString& path);
// Makes the folder `name` inside `dir` with dir's own mode when it is missing; true when it exists afterwards.
bool makeFolder(const QString& dir, const QString& name);

// The mode of an existing directory: its permission bits with set-group-ID and sticky; nothing when it cannot be
// read.
std::optional<unsigned> directoryMode(const QString& dir);
// Makes the directory `path` (its parent exists) with exactly `mode`, whatever the umask (narrower only on a file
// system that refuses modes). False, with the system's reason in `error`, when it cannot be made or already exists.
bool makeDirectory(const QString& path, unsigned mode, QString* error = nullptr);
// Writes `bytes` as the whole file `path` with its directory's file mode: the old file, if any, is replaced only
// by a complete new one. False, with the system's reason in `error`, when it cannot. The new file is written
// beside it as `path` + PartMark + a random suffix; a crash can leave that behind.
inline constexpr char PartMark[] = ".part-";
bool writeWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr);

} // namespace DataFileMode
