#pragma once

#include <QString>

// The hand-off row the console leaves in SerieSoferi.db for the test programs.
namespace HandOff {

// Sets the done field `doneField` of the hand-off row to `flag`. Throws DatabaseError, also when the console has
// handed over another subject meanwhile (the row's code or examination date differ).
void setDone(const QString& dataDir, const QString& cnp, double examDate, int doneField, const QString& flag);

} // namespace HandOff
