#pragma once

#include <QString>

// Replaces a table file (found ignoring letter case, else made under its name) by bytes that are no table, so
// every open of it fails. False when the file cannot be written.
bool spoilTable(const QString& dir, const QString& fileName);
