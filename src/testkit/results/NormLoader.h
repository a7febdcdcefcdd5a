#pragma once

#include "profile/CoefficientSlot.h"

#include <QString>

#include <vector>

// Reads the thresholds of a program's coefficients from the norm tables ("EtB2.db"): row k of the table, in physical
// order, gives threshold k from the test's column. Only the first four rows count; a table with fewer leaves the
// thresholds after its last row at 0 and is said as a table that cannot be read.
namespace NormLoader {

// Fills the slot's thresholds; on a table that cannot be opened or read, or holds fewer rows than thresholds, shows
// "Nu s-a putut extrage etalonul din tabelul " and the table's name, keeps what was read and returns false.
bool loadSlot(const QString& dataDir, CoefficientSlot& slot, int normColumn);

// Every slot in slot order, each failing on its own; returns how many loaded cleanly.
int loadAll(const QString& dataDir, std::vector<CoefficientSlot>& coefficients, int normColumn);

} // namespace NormLoader
