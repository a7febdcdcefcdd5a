/*
 * Fills ListingMatrices from the per-category coefficient and class tables, either for one
 * examination located by its key or for every examination of a code, grouped by date. Both paths
 * store values through copyRow, which maps table fields 2 to 51 onto tests 1 to 50. A
 * DatabaseError is caught per table and turned into a plain message, and that category keeps its
 * zeros. Coefficient tables are always read before class tables.
 */
#include "ListingMatrices.h"

#include "CodeRows.h"
#include "domain/Categories.h"
#include "domain/Rounding.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <functional>

namespace {

// Positions 2 to 51 of the current row, test t at t + 1: classes rounded, values as stored.
template <typename Store> void copyRow(const DataSet& t, std::array<Store, 50>& row) {
    // The loop also stops at the row's last field, so a shorter row leaves the remaining tests
    // untouched. They are 0 after readRow's fill or in a newly created map entry.
    for (int test = 1; test <= ListingMatrices::Tests && test + 1 < t.fieldCount(); ++test) {
        // Classes are stored as int and rounded with halves to even, so 2.5 becomes 2.
        // Coefficients are kept as read.
        if constexpr (std::is_integral_v<Store>)
            row[size_t(test - 1)] = Store(roundHalfEven(t.asFloat(test + 1)));
        else
            row[size_t(test - 1)] = t.asFloat(test + 1);
    }
}

// The examination's row; false when the table cannot be read.
template <typename Store>
bool readRow(const QString& dir, const QString& file, const ExamKey& key, std::array<Store, 50>& row) {
    // Zeroing first means a missing row leaves 0 everywhere.
    row.fill(Store{});
    try {
        Table t(dir, file);
        t.open();
        // A missing row is not a failure: it returns true, so no message is shown.
        if (!t.locate(Layouts::ClassKey, key.values()))
            return true;
        copyRow(t, row);
        return true;
    } catch (const DatabaseError&) {
        // Zeroed again because copyRow may have written part of the row before the throw.
        row.fill(Store{});
        return false;
    }
}

// Every examination of the code in a class or coefficient table, handed over with its date; false when the table
// cannot be read.
bool readRows(const QString& dir, const QString& file, const QString& cnp,
              const std::function<void(const QDate&, const DataSet&)>& row) {
    try {
        // Rows handed over before a DatabaseError stay in the caller's map, even though false is
        // returned.
        eachExaminationRow(dir, file, cnp, row);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

// Gives -1 for a code not in the category list. The accessors reject it with their c >= 0 test.
int categoryIndex(const QString& category) {
    return int(Categories::codes().indexOf(category));
}

} // namespace

void ListingMatrices::load(const QString& dir, const ExamKey& key) {
    const QStringList& codes = Categories::codes();
    // The loop index doubles as the position in Categories::codes() and in the arrays. That relies
    // on the list holding at least Categories codes.
    for (int c = 0; c < Categories; ++c) {
        const QString file = Layouts::coefTable(codes[c]).fileName;
        if (!readRow(dir, file, key, coefficients_[size_t(c)]))
            messages().plain(QStringLiteral("Nu s-a putut extrage coeficientii din tabelul ") + file);
    }
    for (int c = 0; c < Categories; ++c) {
        const QString file = Layouts::classTable(codes[c]).fileName;
        if (!readRow(dir, file, key, classes_[size_t(c)]))
            messages().plain(QStringLiteral("Nu s-a putut extrage clasele din tabelul ") + file);
    }
}

std::map<QDate, ListingMatrices> ListingMatrices::loadAll(const QString& dir, const QString& cnp) {
    std::map<QDate, ListingMatrices> all;
    const QStringList& codes = Categories::codes();
    for (int c = 0; c < Categories; ++c) {
        const QString file = Layouts::coefTable(codes[c]).fileName;
        // all[date] creates a zeroed entry for a date first met in any table. A date found only in
        // class tables therefore keeps coefficients of 0.
        if (!readRows(dir, file, cnp, [&all, c](const QDate& date, const DataSet& row) {
                copyRow(row, all[date].coefficients_[size_t(c)]);
            }))
            messages().plain(QStringLiteral("Nu s-a putut extrage coeficientii din tabelul ") + file);
    }
    for (int c = 0; c < Categories; ++c) {
        const QString file = Layouts::classTable(codes[c]).fileName;
        if (!readRows(dir, file, cnp, [&all, c](const QDate& date, const DataSet& row) {
                copyRow(row, all[date].classes_[size_t(c)]);
            }))
            messages().plain(QStringLiteral("Nu s-a putut extrage clasele din tabelul ") + file);
    }
    return all;
}

double ListingMatrices::coefficient(const QString& category, int test) const {
    const int c = categoryIndex(category);
    // Tests are 1-based and stored at test - 1: test 1 reads index 0, while test 0 or 51 gives
    // 0.0.
    return c >= 0 && c < Categories && test >= 1 && test <= Tests ? coefficients_[size_t(c)][size_t(test - 1)] : 0.0;
}

int ListingMatrices::classOf(const QString& category, int test) const {
    const int c = categoryIndex(category);
    return c >= 0 && c < Categories && test >= 1 && test <= Tests ? classes_[size_t(c)][size_t(test - 1)] : 0;
}
