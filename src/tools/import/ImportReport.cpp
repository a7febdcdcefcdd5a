/*
 * Adds up the per-table counts into totals and lays the whole report out as fixed-width text. The
 * totals walk every TableResult on each call, so text() reflects the tables as they stand when it
 * is called. A refused import prints only its header and reason. Otherwise there is a column
 * table: each table's row is followed by its own indented failure, note and refusal lines, then a
 * total row and the lists of files left behind.
 */
#include "ImportReport.h"

#include <numeric>

// Starts from an int 0, so a report with no tables totals 0 in every column.
int ImportReport::totalRead() const {
    return std::accumulate(tables.begin(), tables.end(), 0, [](int s, const TableResult& t) { return s + t.read; });
}
int ImportReport::totalWritten() const {
    return std::accumulate(tables.begin(), tables.end(), 0, [](int s, const TableResult& t) { return s + t.written; });
}
int ImportReport::totalPresent() const {
    return std::accumulate(tables.begin(), tables.end(), 0,
                           [](int s, const TableResult& t) { return s + t.alreadyPresent; });
}
// Counts refusal entries, so a whole-table refusal (row 0) counts as one, the same as a single
// refused row.
int ImportReport::totalRefused() const {
    return std::accumulate(tables.begin(), tables.end(), 0,
                           [](int s, const TableResult& t) { return s + t.refused(); });
}
// A table counts as failed when its failure text is set, whatever its row counts say.
int ImportReport::failedTables() const {
    return int(std::count_if(tables.begin(), tables.end(), [](const TableResult& t) { return !t.failure.isEmpty(); }));
}

QString ImportReport::text() const {
    QString s;
    s += QStringLiteral("Import din %1 in %2\n\n").arg(oldDir, newDir);
    // A refused import has no table results worth printing, so only the directories and the reason
    // are shown.
    if (!ok) {
        s += QStringLiteral("IMPORT REFUZAT: %1\n").arg(error);
        return s;
    }
    // A negative width in QString::arg pads on the right: names sit left-aligned in 22 columns and
    // counts right-aligned in 8 or 9. "Aviz.db" is followed by 15 spaces. Header, rows and total
    // use the same widths so the columns line up; a longer name is not cut and shifts its own row.
    s += QStringLiteral("%1 %2 %3 %4 %5\n")
             .arg(QStringLiteral("Tabel"), -22)
             .arg(QStringLiteral("citite"), 8)
             .arg(QStringLiteral("scrise"), 8)
             .arg(QStringLiteral("existau"), 8)
             .arg(QStringLiteral("refuzate"), 9);
    for (const TableResult& t : tables) {
        s += QStringLiteral("%1 %2 %3 %4 %5\n")
                 .arg(t.file, -22)
                 .arg(t.read, 8)
                 .arg(t.written, 8)
                 .arg(t.alreadyPresent, 8)
                 .arg(t.refused(), 9);
        if (!t.failure.isEmpty())
            s += QStringLiteral("    TABEL NEIMPORTAT: %1\n").arg(t.failure);
        if (!t.note.isEmpty())
            s += QStringLiteral("    %1\n").arg(t.note);
        // Each refusal gets its own indented line under its table, with the old table's 1-based
        // row number.
        for (const Refusal& r : t.refusals)
            s += QStringLiteral("    randul %1 refuzat: %2\n").arg(r.row).arg(r.reason);
    }
    s += QStringLiteral("%1 %2 %3 %4 %5\n")
             .arg(QStringLiteral("Total"), -22)
             .arg(totalRead(), 8)
             .arg(totalWritten(), 8)
             .arg(totalPresent(), 8)
             .arg(totalRefused(), 9);
    // The closing sections appear only when they have something in them.
    if (!passwordFile.isEmpty())
        s += QStringLiteral("\nParola de acces: %1\n").arg(passwordFile);
    if (!transientTables.isEmpty())
        s += QStringLiteral("\nTabele temporare, neimportate: %1\n").arg(transientTables.join(QStringLiteral(", ")));
    if (!stationTables.isEmpty())
        s += QStringLiteral("\nTabelele proprii ale statiei, raman in directorul vechi: %1\n")
                 .arg(stationTables.join(QStringLiteral(", ")));
    if (!unknownTables.isEmpty())
        s += QStringLiteral("\nTabele necunoscute, neimportate: %1\n").arg(unknownTables.join(QStringLiteral(", ")));
    if (failedTables() > 0)
        s += QStringLiteral("\n%1 tabele nu au putut fi importate; celelalte au fost importate.\n").arg(failedTables());
    return s;
}
