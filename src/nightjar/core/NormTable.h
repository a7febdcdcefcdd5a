#pragma once

#include "domain/ClassScale.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// A norm table Et<code>.db: four rows, row k holding the k-th threshold of every test column, ascending. Changing
// one column first keeps the whole table as it was in a dated copy "Et<code>-yyyyMMdd-HHmm.db" beside it (on the
// archive server when the norms are there), so REVENIRE can put it back. Every failure throws DatabaseError.
namespace NormTable {

constexpr int Rows = 4;

// The four thresholds of a column (0-based field index). A table without exactly four rows is refused.
ClassScale::Thresholds read(const QString& dir, const QString& normTable, int column);

// Keeps the table in a dated copy named after `now` (with "-2", "-3" ... when that name is taken), then writes the
// thresholds into the column, the other columns unchanged, in one transaction. Thresholds out of ascending order and
// tables without four rows are refused before anything is written. Returns the copy's file name.
QString apply(const QString& dir, const QString& normTable, int column, const ClassScale::Thresholds& thresholds,
              const QDateTime& now);

// The dated copies of the table, the most recent first (by the moment in their names).
QStringList copies(const QString& dir, const QString& normTable);

// The copy REVENIRE puts back: the most recent one, or, when the table holds what a copy holds (that copy was put
// back), the next older one, so each REVENIRE goes one change further back. Copies that hold what the table holds
// are passed over. Empty when there is none.
QString revertTarget(const QString& dir, const QString& normTable);

// Puts the copy back, whole, in one transaction; the copies stay. A copy that is not four rows of the table's
// fields is refused.
void restore(const QString& dir, const QString& normTable, const QString& copyName);

} // namespace NormTable
