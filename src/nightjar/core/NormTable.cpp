/*
 * Reads, writes and restores a norm table's threshold rows, and keeps a dated copy of the whole
 * table before any write. apply checks the order and shape first. It then copies all rows into a
 * new file named by the minute and reads the copy back to verify it. Only after that does it
 * change the chosen column. revertTarget picks the newest copy that differs from the table as it
 * is now, and restore replaces every row with that copy's rows in one transaction.
 */
#include "core/NormTable.h"

#include "core/NormProposal.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace NormTable {

namespace {

using Rowset = std::vector<std::vector<QVariant>>;

// Every field of every record, as variants, so that copies and comparisons cover the whole table
// and not only one column.
Rowset rowsOf(Table& t) {
    Rowset rows;
    for (t.first(); !t.eof(); t.next()) {
        std::vector<QVariant> row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row.push_back(t.value(f));
        rows.push_back(std::move(row));
    }
    return rows;
}

void requireFourRows(Table& t, const QString& normTable) {
    // Each threshold is one row, so any other row count would put thresholds in the wrong places.
    if (t.recordCount() != Rows)
        throw DatabaseError(normTable,
                            QStringLiteral("tabelul are %1 randuri in loc de %2").arg(t.recordCount()).arg(Rows));
}

struct Copy {
    QString name;
    QString moment; // yyyyMMddHHmm
    int number = 1;
};

std::vector<Copy> datedCopies(const QString& dir, const QString& normTable) {
    const QString base = TableFiles::baseName(normTable);
    // Only names of the form base-8 digits-4 digits, with an optional -n, count as copies; other
    // files that share the prefix are ignored.
    const QRegularExpression dated(
        QStringLiteral("^%1-(\\d{8})-(\\d{4})(?:-(\\d+))?\\.db$").arg(QRegularExpression::escape(base)),
        QRegularExpression::CaseInsensitiveOption);
    std::vector<Copy> found;
    for (const QString& name : TableFiles::namesStartingWith(dir, base + QLatin1Char('-'))) {
        const QRegularExpressionMatch m = dated.match(name);
        if (m.hasMatch())
            found.push_back({name, m.captured(1) + m.captured(2), m.captured(3).isEmpty() ? 1 : m.captured(3).toInt()});
    }
    std::sort(found.begin(), found.end(), [](const Copy& a, const Copy& b) {
        // Newest first. The moments are fixed-width digit strings, so comparing them as text
        // orders them in time; within one minute the higher number comes first.
        return a.moment != b.moment ? a.moment > b.moment : a.number > b.number;
    });
    return found;
}

bool sameRows(const Rowset& a, const Rowset& b) {
    if (a.size() != b.size())
        return false;
    for (size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (size_t f = 0; f < a[r].size(); ++f)
            if (a[r][f].isNull() != b[r][f].isNull() || a[r][f].toString() != b[r][f].toString())
                return false;
    }
    return true;
}

} // namespace

ClassScale::Thresholds read(const QString& dir, const QString& normTable, int column) {
    Table t(dir, normTable);
    t.open();
    requireFourRows(t, normTable);
    if (column < 0 || column >= t.fieldCount())
        throw DatabaseError(normTable, QStringLiteral("tabelul nu are coloana %1").arg(column));
    ClassScale::Thresholds th{};
    t.first();
    // Row k gives threshold k, in the table's record order.
    for (int k = 0; k < Rows; ++k, t.next())
        th[size_t(k)] = t.asFloat(column);
    return th;
}

QString apply(const QString& dir, const QString& normTable, int column, const ClassScale::Thresholds& thresholds,
              const QDateTime& now) {
    if (!NormProposal::isAscending(thresholds))
        throw DatabaseError(normTable, QStringLiteral("pragurile noi nu sunt in ordine crescatoare"));
    Table norms(dir, normTable);
    norms.open();
    requireFourRows(norms, normTable);
    if (column < 0 || column >= norms.fieldCount())
        throw DatabaseError(normTable, QStringLiteral("tabelul nu are coloana %1").arg(column));

    // The copy first, whole and checked, so the table is never changed without its previous state kept.
    const Rowset before = rowsOf(norms);
    const QString stem = TableFiles::baseName(normTable) + now.toString(QStringLiteral("-yyyyMMdd-HHmm"));
    QString copyName = stem + QStringLiteral(".db");
    // Tries the plain name, then -2, -3 and so on, so two applies in the same minute each keep
    // their own copy.
    for (int n = 2; TableFiles::exists(dir, copyName); ++n)
        copyName = stem + QStringLiteral("-%1.db").arg(n);
    TableFiles::create(dir, copyName, norms.fields());
    {
        Table copy(dir, copyName);
        copy.open();
        copy.inTransaction([&] {
            for (const std::vector<QVariant>& row : before) {
                copy.append();
                for (int f = 0; f < int(row.size()); ++f)
                    copy.setValue(f, row[size_t(f)]);
                copy.post();
            }
        });
        copy.refresh();
        // Read back after refresh; a copy that differs throws before the norm table is touched.
        if (!sameRows(rowsOf(copy), before))
            throw DatabaseError(copyName, QStringLiteral("copia nu are continutul tabelului"));
    }

    // Only the given column is written; the other columns of the four rows stay as they were.
    norms.inTransaction([&] {
        for (int k = 0; k < Rows; ++k) {
            norms.moveTo(k + 1);
            norms.edit();
            norms.setFloat(column, thresholds[size_t(k)]);
            norms.post();
        }
    });
    return copyName;
}

QStringList copies(const QString& dir, const QString& normTable) {
    QStringList names;
    for (const Copy& c : datedCopies(dir, normTable))
        names << c.name;
    return names;
}

QString revertTarget(const QString& dir, const QString& normTable) {
    Table norms(dir, normTable);
    norms.open();
    const Rowset now = rowsOf(norms);
    std::vector<std::pair<QString, Rowset>> kept;
    for (const Copy& c : datedCopies(dir, normTable)) {
        Table copy(dir, c.name);
        copy.open();
        kept.emplace_back(c.name, rowsOf(copy));
    }
    // The table as it is now may be a copy put back: the step back is then from that copy on.
    size_t from = 0;
    // Example: the copies, newest first, are C0, C1, C2 and the table equals C1 (put back
    // earlier). from becomes 2, so the next step back is C2 or an older copy, never C0.
    for (size_t i = 0; i < kept.size(); ++i)
        if (sameRows(kept[i].second, now)) {
            from = i + 1;
            break;
        }
    // Copies equal to the current table are skipped; an empty name means there is nothing to go
    // back to.
    for (size_t i = from; i < kept.size(); ++i)
        if (!sameRows(kept[i].second, now))
            return kept[i].first;
    return {};
}

void restore(const QString& dir, const QString& normTable, const QString& copyName) {
    Table norms(dir, normTable);
    norms.open();
    Table copy(dir, copyName);
    copy.open();
    const Rowset kept = rowsOf(copy);
    // The shape is checked before emptying, so a copy of the wrong form never leaves the table
    // empty or half filled.
    if (int(kept.size()) != Rows || copy.fieldCount() != norms.fieldCount())
        throw DatabaseError(copyName, QStringLiteral("copia nu are forma tabelului de etalonare"));
    norms.inTransaction([&] {
        norms.emptyTable();
        for (const std::vector<QVariant>& row : kept) {
            norms.append();
            for (int f = 0; f < int(row.size()); ++f)
                norms.setValue(f, row[size_t(f)]);
            norms.post();
        }
    });
}

} // namespace NormTable
