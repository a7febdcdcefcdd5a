#include "ListingMatrices.h"

#include "domain/Categories.h"
#include "domain/Rounding.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"

namespace {

// Positions 2 to 51 of the examination's row, test t at t + 1; false when the table cannot be read.
template <typename Store>
bool readRow(const QString& dir, const QString& file, const ExamKey& key, std::array<Store, 50>& row) {
    row.fill(Store{});
    try {
        Table t(dir, file);
        t.open();
        if (!t.locate(Layouts::ClassKey, key.values()))
            return true;
        for (int test = 1; test <= ListingMatrices::Tests; ++test) {
            if constexpr (std::is_integral_v<Store>)
                row[size_t(test - 1)] = Store(roundHalfEven(t.asFloat(test + 1)));
            else
                row[size_t(test - 1)] = t.asFloat(test + 1);
        }
        return true;
    } catch (const DatabaseError&) {
        row.fill(Store{});
        return false;
    }
}

int categoryIndex(const QString& category) {
    return int(Categories::codes().indexOf(category));
}

} // namespace

void ListingMatrices::load(const QString& dir, const ExamKey& key) {
    const QStringList& codes = Categories::codes();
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

double ListingMatrices::coefficient(const QString& category, int test) const {
    const int c = categoryIndex(category);
    return c >= 0 && c < Categories && test >= 1 && test <= Tests ? coefficients_[size_t(c)][size_t(test - 1)] : 0.0;
}

int ListingMatrices::classOf(const QString& category, int test) const {
    const int c = categoryIndex(category);
    return c >= 0 && c < Categories && test >= 1 && test <= Tests ? classes_[size_t(c)][size_t(test - 1)] : 0;
}
