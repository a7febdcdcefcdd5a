/*
 * Fills each slot's four norm thresholds from its norm table, reading the test's column row by
 * row. Every failure becomes a DatabaseError caught in loadSlot. That error shows one message
 * naming the table and returns false, and loadAll carries on with the next slot.
 */
#include "results/NormLoader.h"

#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"

namespace NormLoader {

bool loadSlot(const QString& dataDir, CoefficientSlot& slot, int normColumn) {
    const QString name = slot.normTable();
    try {
        Table table(dataDir, name);
        table.open();
        // A bad column is thrown as a DatabaseError, so it gets the same message as a table that
        // cannot be read.
        if (normColumn < 0 || normColumn >= table.fieldCount())
            throw DatabaseError(name, QStringLiteral("the table has no column %1").arg(normColumn));
        table.first();
        size_t k = 0;
        // Stops after four thresholds or at the last row, whichever comes first; rows past the
        // fourth are ignored. With 3 rows, k ends at 3 and threshold 3 keeps its earlier value.
        for (; k < slot.thresholds.size() && !table.eof(); ++k, table.next())
            slot.thresholds[k] = table.asFloat(normColumn);
        table.close();
        // A table short of a threshold would class against 0 unnoticed: it is said, as one that cannot be read.
        if (k < slot.thresholds.size())
            throw DatabaseError(name, QStringLiteral("the table holds %1 of its %2 thresholds")
                                          .arg(k)
                                          .arg(slot.thresholds.size()));
        return true;
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu s-a putut extrage etalonul din tabelul ") + name);
        return false;
    }
}

int loadAll(const QString& dataDir, std::vector<CoefficientSlot>& coefficients, int normColumn) {
    int loaded = 0;
    // A failing slot does not stop the later ones; each failure shows its own message.
    for (CoefficientSlot& slot : coefficients)
        if (loadSlot(dataDir, slot, normColumn))
            ++loaded;
    return loaded;
}

} // namespace NormLoader
