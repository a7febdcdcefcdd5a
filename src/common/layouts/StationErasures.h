#pragma once

#include <QDateTime>
#include <QString>

class PgConnection;

// A person deleted at one station of a server archive leaves nothing at the others either: the trial files and the
// results waiting for the server that each station keeps on its own disk. The server keeps, for KeepDays, a one-way
// digest of each deleted code and the moment of its deletion (no name, no code); every program's start on a station
// removes that station's files of those people made before their deletion. A person examined again afterwards keeps
// what was made since.
namespace StationErasures {

constexpr int KeepDays = 180;

// The digest the server keeps of a deleted code.
QString digest(const QString& cnp);

// Notes on the archive server that the code was deleted now, and lets entries older than KeepDays go: on the
// deletion's own connection, inside its transaction, so the note commits with the deletion or not at all. Throws
// DatabaseError.
void record(PgConnection& db, const QString& cnp);

// Removes this station's own files of the person: trial files and waiting results (with `madeBefore`, only those
// made before it); returns how many went.
int removeLocal(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore = {});

// Removes this station's trial files and waiting results of the people deleted at any station, made before their
// deletion; returns how many went. Nothing for a directory without a server. Throws DatabaseError when the server
// cannot be read.
int apply(const QString& dataDir);

} // namespace StationErasures
