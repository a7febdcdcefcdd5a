#pragma once

#include "tables/FieldDef.h"

#include <QString>
#include <QStringList>

// The apparatus tests whose results Heron takes by hand: their names at the 15 positions of DenumireManual.db and
// their results tables "<name>.dbf" (the five columns of the subject, then the test's values). A table that holds
// results is never changed in a way that loses them: columns may be added to it, removed only while it is empty.
class ManualTestCatalog {
public:
    struct Outcome {
        QString problem;   // what to tell the psychologist; empty when it was done
        int position = -1; // the position (0 to 14) a new test took
        bool ok() const { return problem.isEmpty(); }
    };

    explicit ManualTestCatalog(QString dataDir);

    static constexpr int Positions = 15;

    // The names by position, empty for a free one; every position free when DenumireManual.db is not there.
    // Throws DatabaseError when it cannot be read.
    QStringList names() const;

    // Why `name` is taken: a test of that name, a table or file of that name in the data directory (ignoring letter
    // case and the extension), or a clash with another test's entry table ("Temp" + name). Empty when it is free.
    QString takenProblem(const QString& name, const QStringList& names) const;

    // Makes the results table, then writes the name at the first free position; when the name cannot be written,
    // the new table is removed again, so no half-made test is left.
    Outcome create(const QString& name, const FieldList& columns);

    // The test's value columns, after the five of the subject; throws DatabaseError.
    FieldList valueColumns(const QString& name) const;
    // The rows of results the test's table holds; throws DatabaseError.
    int resultRows(const QString& name) const;

    Outcome addColumn(const QString& name, const FieldDef& column);
    Outcome removeColumn(const QString& name, const QString& column);

private:
    QString dataDir_;
};
