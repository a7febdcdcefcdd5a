/*
 * Rebuilds the activity table from the activity types table: it opens both tables in the data
 * directory, then, in one transaction, empties the activity table and copies the first two fields
 * of each type row in type order, collecting the codes.
 */
#include "ActivityTable.h"

#include "layouts/Layouts.h"
#include "tables/Table.h"

namespace ActivityTable {

QStringList rebuild(const QString& dir) {
    QStringList codes;
    Table activities(dir, Layouts::activitati().fileName);
    Table types(dir, Layouts::tipActivitate().fileName);
    activities.open();
    types.open();
    activities.inTransaction([&] {
        activities.emptyTable();
        for (types.first(); !types.eof(); types.next()) {
            activities.append();
            activities.setString(0, types.asString(0));
            activities.setString(1, types.asString(1));
            activities.post();
            codes << types.asString(0);
        }
    });
    return codes;
}

} // namespace ActivityTable
