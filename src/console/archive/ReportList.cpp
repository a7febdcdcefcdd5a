/*
 * Reads the RaportDecriptat rows, ordered by examination date, psychologist code and name, into
 * ReportListRow values. read throws on a database error, while load turns that error and an empty
 * result into a message and returns nothing.
 */
#include "ReportList.h"

#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "ui/Messages.h"

QList<ReportListRow> ReportList::read(const QString& dir) {
    Query q(dir, QStringLiteral("SELECT  CNP, Numeprenume, TipActivitate, CodPsihologi, Aviz, data_examinarii   "
                                "FROM RaportDecriptat  ORDER BY data_examinarii,CodPsihologi,numeprenume"));
    q.open();
    QList<ReportListRow> rows;
    rows.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        rows.append({q.asString(0), q.asString(1), q.asString(2), q.asString(3), q.asString(4),
                     q.value(5).isNull() ? QDate() : q.asDate(5)});
    return rows;
}

std::optional<QList<ReportListRow>> ReportList::load(const QString& dir) {
    QList<ReportListRow> rows;
    try {
        rows = read(dir);
    } catch (const DatabaseError&) {
        messages().error(CannotOpenText);
        return std::nullopt;
    }
    if (rows.isEmpty()) {
        messages().information(NoRowsText);
        return std::nullopt;
    }
    return rows;
}
