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

// Damages the b-tree of a table file's table: its root page no longer reads as a b-tree page, so the file opens and
// names its fields, but every statement that reads or writes the table's rows fails with SQLITE_CORRUPT. False when
// the file cannot be found or written.
bool damageTableTree(const QString& dir, const QString& fileName);

// Gives a table an index on `field` that lacks the rows whose field holds `value`, as the index of a damaged file
// may: a statement that finds rows by that field through the index passes over them without an error, while a read
// of the table itself still sees them. False when the file cannot be changed so.
bool hideRowsFromIndex(const QString& dir, const QString& fileName, const QString& field, const QString& value);
