#pragma once

#include <QString>
#include <QStringList>

// Removes every stored row of one person (one name and code), from the archive and from every table that keeps
// results of the person's examinations, all or nothing. A code examined under another name (a maiden and a married
// name) keeps that name's examinations and their results.
class PersonDeletion {
public:
    enum class Outcome { Deleted, ArchiveFailed, TestsFailed };

    // manualTests: the names of the manually entered tests, whose tables are "<name>.dbf".
    static Outcome run(const QString& dir, const QString& name, const QString& cnp, const QStringList& manualTests);
    // The table file that stopped the last failed run, for the log.
    static QString lastError();
};
