#pragma once

#include <QString>

// The files a station keeps beside its tables: pictures, instruction and documentation texts, the letterhead, the
// access-password file, folders of trial files, the settings. A station made from another data directory of this
// system (one whose archive moves onto the laboratory's server) takes them from it, so it looks and works as the old
// one did.
namespace StationFiles {

// Copies every file and folder of `fromDir` into `toDir` (replacing files of the same name) except what is no
// station file: the table files and their journals, the schema version, locks, an import report, unfinished
// writes, hidden files, symbolic links (never followed), the backup folder when it lies inside `fromDir` and `toDir`
// itself should it lie there. The settings (varden.ini) are merged: `toDir` keeps its own server address and takes
// every other setting. `fromDir` is only read. False, with the reason, when something could not be copied.
bool copy(const QString& fromDir, const QString& toDir, QString* error);

} // namespace StationFiles
