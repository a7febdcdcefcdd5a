#pragma once

#include <QString>
#include <QStringList>

// Removes every stored row of one person (one name and code), from the archive, from every table that keeps
// results of the person's examinations and from the activity report's tables, all or nothing; the report's workbook
// is written again without the person. A code examined under another name (a maiden and a married name) keeps that
// name's examinations, their results and their report rows. Deleted means no row of the person is left: a table
// that cannot be read, written or checked stops the run before the archive lets the person go.
class PersonDeletion {
public:
    enum class Outcome { Deleted, ArchiveFailed, TestsFailed };

    // manualTests: the names of the manually entered tests, whose tables are "<name>.dbf".
    static Outcome run(const QString& dir, const QString& name, const QString& cnp, const QStringList& manualTests);
    // The table file that stopped the last failed run, and the whole error with the engine's words.
    static QString failedTable();
    static QString lastError();
};
