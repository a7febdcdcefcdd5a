#pragma once

#include <QList>
#include <QString>

#include <functional>

// The table files as the backup handles them: a consistent copy taken through SQLite's online backup (another
// program may be writing the table meanwhile; its transaction is in the copy whole or not at all), and the check a
// copy must pass before a backup or a restore counts it.
namespace TableCopy {

// Whether a file is a table file by its name: .db or .dbf, any letter case.
bool isTableName(const QString& fileName);
// Whether the file starts as an SQLite database does (an empty file counts: SQLite reads it as an empty database).
// A file named like a table that is not one (a picture viewer's thumbnail cache) is kept as an ordinary file.
bool looksLikeDatabase(const QString& path);

// Copies every source table into its target so that the copies are of one moment of them all: a transaction that
// spans several attached files is in every copy or in none. Each table is first copied on its own; then, holding a
// read lock on every source at once (a moment no commit can pass), the few that changed meanwhile (by the change
// counter SQLite keeps in the file's header) are copied again. The locks are taken with short waits and given up
// and retried while a writer holds one, so the programs writing meanwhile are held up only for that last pass.
struct Pair {
    QString source;
    QString target;
};
bool snapshotTogether(const QList<Pair>& tables, const std::function<void(int done, const QString& file)>& progress,
                      QString* failedFile, QString* error);

struct TableRows {
    QString name;
    qint64 rows = 0;
};

struct Check {
    bool ok = false;
    QString problem;         // integrity_check's first complaint, or why the file could not be read
    QList<TableRows> tables; // every table of the file but the password's
};
// Runs PRAGMA integrity_check on `path` (unless told not to) and counts the rows of its tables.
enum class Integrity { Check, Skip };
Check check(const QString& path, Integrity integrity = Integrity::Check);

} // namespace TableCopy
