#pragma once

#include <QString>
#include <QStringList>

// Activitati.db, the activity codes in force, follows TipActivitate.db: rebuilt from it whenever the activity types
// change (the activity types dialog, an imported archive).
namespace ActivityTable {

// Empties Activitati.db and copies every TipActivitate.db row into it, in one transaction; the codes in order.
// Throws DatabaseError.
QStringList rebuild(const QString& dir);

} // namespace ActivityTable
