#pragma once

#include "FieldDef.h"

#include <QString>
#include <QStringList>
#include <optional>

class Connection;
class PgConnection;
class SqlConnection;

// Where table files are and what they hold. Each table file is an SQLite database with one table; a protected
// table also holds the digest of its password.
class TableFiles {
public:
    struct Contents {
        QString tableName;
        FieldList fields;
        bool isProtected = false;
        // On the server the place of the table's first row is read with its description, in the same round trip:
        // firstRowRead says so, firstRow is -1 for an empty table.
        bool firstRowRead = false;
        qint64 firstRow = -1;
    };

    // The existing file in dir whose name equals fileName regardless of letter case ("SerieSoferi.DB" finds
    // "SerieSoferi.db"); an exact match wins. Empty when there is none.
    static QString resolve(const QString& dir, const QString& fileName);
    static QString resolveOrThrow(const QString& dir, const QString& fileName);
    // Reads the table's name and fields; throws DatabaseError when the file is not a table of ours, or when it is
    // protected and the session lacks its password.
    static Contents inspect(SqlConnection& db, const QString& fileName, const QString& schema = QStringLiteral("main"));
    // Creates the table anew from its fields, replacing one of that name (whatever its letter case). With a password
    // the table is protected by it. Returns the path of the file (the server's address for a table kept there).
    static QString create(const QString& dir, const QString& fileName, const FieldList& fields,
                          const std::optional<QString>& password = std::nullopt);
    // Gives an existing table these fields in place of its own, only while it holds no row: the check and the change
    // are one transaction, so a row written meanwhile is never dropped. Throws DatabaseError when the table has rows
    // or is not there.
    static void replaceEmpty(const QString& dir, const QString& fileName, const FieldList& fields);
    // Adds fields after the table's last one, all or none; the rows keep their values and read the new fields empty.
    static void addFields(const QString& dir, const QString& fileName, const FieldList& fields);
    // Removes the table: its file, or its table on the archive server. A table that is not there is no error.
    static void remove(const QString& dir, const QString& fileName);
    // Whether the table is there: a file of the directory, or a table on the archive server the directory names.
    static bool exists(const QString& dir, const QString& fileName);
    // The file names of the tables whose names start with `prefix` (any letter case), where a table of that name
    // would be kept: the directory's .db/.dbf files, or the archive server's catalogue when the directory names one.
    static QStringList namesStartingWith(const QString& dir, const QString& prefix);

    // A table's fields as the server's catalogue keeps them ("Name<TAB>TYPE" lines) and back.
    static QString fieldLines(const FieldList& fields);
    static FieldList fromFieldLines(const QString& lines);

    static QString quote(const QString& identifier);
    static QString baseName(const QString& fileName);
    static constexpr const char* ProtectionTable = "varden_protection";

private:
    static QString createTable(const QString& dir, const QString& fileName, const FieldList& fields,
                               const std::optional<QString>& password, bool onlyIfEmpty);
};
