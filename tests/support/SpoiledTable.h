#pragma once

#include <QString>

// Replaces a table file (found ignoring letter case, else made under its name) by bytes that are no table, so
// every open of it fails. False when the file cannot be written.
bool spoilTable(const QString& dir, const QString& fileName);

// Damages the b-tree of a table file's table: its root page no longer reads as a b-tree page, so the file opens and
// names its fields, but every statement that reads or writes the table's rows fails with SQLITE_CORRUPT. False when
// the file cannot be found or written.
bool damageTableTree(const QString& dir, const QString& fileName);

// Gives a table an index on `field` that lacks the rows whose field holds `value`, as the index of a damaged file
// may: a statement that finds rows by that field through the index passes over them without an error, while a read
// of the table itself still sees them. False when the file cannot be changed so.
bool hideRowsFromIndex(const QString& dir, const QString& fileName, const QString& field, const QString& value);
