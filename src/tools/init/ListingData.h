#pragma once

#include <QString>

// The detail tables of the tests outside this system that the listings read, and the demonstration's rows in them.
namespace ListingData {

// Creates the outside detail tables, empty.
void createTables(const QString& dir);

// A Harrier.dbf row for every demonstration examination marked with the stress test, so its section and profile
// have something to show.
void writeDemoRows(const QString& dir);

} // namespace ListingData
