#pragma once

#include <QString>
#include <QtGlobal>

// Replaces a table file (found ignoring letter case, else made under its name) by bytes that are no table, so
// every open of it fails. False when the file cannot be written.
bool spoilTable(const QString& dir, const QString& fileName);

// Damages a small table's b-tree the way a torn write can: the rowids of two rows (found by their rowid, on the one
// leaf page of a table of a few rows) are swapped in place, so the page is out of order. A scan still reads every
// row; a lookup by rowid misses one of them. False when the file is not such a table.
bool disorderRowids(const QString& path, qint64 first, qint64 second);
