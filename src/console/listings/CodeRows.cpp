/*
 * Reads every row of one table for a CNP in rowid order and calls row once per distinct date at
 * field 1, so a repeated date yields only its first row.
 */
#include "CodeRows.h"

#include "tables/Query.h"
#include "tables/TableFiles.h"

#include <QSet>

void eachExaminationRow(const QString& dir, const QString& file, const QString& cnp,
                        const std::function<void(const QDate&, const DataSet&)>& row) {
    Query q(dir, QStringLiteral("SELECT * FROM %1 WHERE CNP = :c ORDER BY rowid")
                     .arg(TableFiles::quote(TableFiles::baseName(file))));
    q.setParam(0, cnp);
    q.open();
    QSet<QDate> seen;
    for (q.first(); !q.eof(); q.next())
        if (const QDate date = q.asDate(1); !seen.contains(date)) {
            seen.insert(date);
            row(date, q);
        }
}
