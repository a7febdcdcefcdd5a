/*
 * Marks a test done in the console's hand-off table after checking that its first row still names
 * this subject.
 */
#include "HandOff.h"

#include "Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"

namespace HandOff {

void setDone(const QString& dataDir, const QString& cnp, double examDate, int doneField, const QString& flag) {
    Table t(dataDir, Layouts::serieSoferi().fileName);
    t.open();
    t.first();
    // Positions 1 and 4 are CNP and DataEx in serieSoferi's layout, and only the first row is
    // checked.
    if (t.eof() || t.asString(1) != cnp || t.asFloat(4) != examDate)
        throw DatabaseError(t.fileName(), QStringLiteral("the hand-off no longer holds this subject"));
    t.edit();
    t.setString(doneField, flag);
    t.post();
    t.close();
}

} // namespace HandOff
