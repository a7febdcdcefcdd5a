#pragma once

#include "tables/FieldDef.h"

class SqlConnection;

#include <QString>
#include <QStringList>

#include <functional>

// What a data directory holds beyond its tables' fields, by version: version 2 adds the indexes the archive's
// look-ups use (a person's code with the examination date in every table that has both, the name and the
// examination date in the archive); version 3 the archive server's index of the names in its exact order. The version is the file VersionFile of the directory; a directory without it
// is of version 1, as every directory made before versions were kept.
//
// Every program and the initializer bring an older directory up to Current at start (upgrade): idempotently,
// one table file at a time, each in its own transaction, under a lock so that two programs starting together do it
// once; the version is written last, so an upgrade cut short is simply done again. Indexes change no row and no
// row's place: every read that needs the tables' physical order asks for it (ORDER BY rowid).
//
// A directory whose archive is on a server (DataDirSettings::serverAddress) has the server's tables brought up to
// date as well, the server keeping its own version (table varden_schema) under the server's lock.
namespace DataDirSchema {

inline constexpr int Current = 3;
inline const QString VersionFile = QStringLiteral("schema-version");

// The directory's version: 1 when the file is missing, 0 when it cannot be read or holds no version.
int version(const QString& dir);

struct Outcome {
    bool ok = false;
    bool upgraded = false; // something was done (false when the directory was current already)
    int from = 0;
    QString failedFile; // the table file (or the version file) that could not be brought up to date
    QString reason;
    // The archive server the directory names did not answer: the program cannot work (reason says so).
    bool serverUnreachable = false;
};
// `progress` hears of each table file done out of all (done, total) while the upgrade runs.
Outcome upgrade(const QString& dir, const std::function<void(int, int)>& progress = {});
// The directory's own files only (the station's tables when the archive is on a server).
Outcome upgradeFiles(const QString& dir, const std::function<void(int, int)>& progress = {});
// Whether the archive server the directory names holds a laboratory's archive made whole: its schema version is
// written last when the archive is made, so an archive whose making was cut short does not count.
bool serverHoldsArchive(const QString& dir);
// What a program tells the psychologist when the upgrade failed; it goes on working, only slower.
QString failureText(const Outcome& outcome);

// The statements creating the indexes a table with these fields gets, for the table `tableName` in `schema` of the
// connection `db` (its spelling of names).
QStringList indexStatements(const SqlConnection& db, const QString& schema, const QString& tableName,
                            const FieldList& fields);

} // namespace DataDirSchema
