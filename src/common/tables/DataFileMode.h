#pragma once

#include <QString>

// The data directory holds names and personal codes: every file a program makes there gets the directory's own
// access (a 0750 directory gives 0640 files), never the process's umask default.
namespace DataFileMode {

// Creates `path` empty with its directory's file mode when it does not exist yet; an existing file is left alone.
// Returns false only when the file could not be made.
bool createEmpty(const QString& path);
// Gives an existing file its directory's file mode.
void apply(const QString& path);
// Makes the folder `name` inside `dir` with dir's own mode when it is missing; true when it exists afterwards.
bool makeFolder(const QString& dir, const QString& name);

} // namespace DataFileMode
