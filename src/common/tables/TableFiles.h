#pragma once

#include "FieldDef.h"

#include <QString>
#include <optional>

class Connection;

// Where table files are and what they hold. Each table file is an SQLite database with one table; a protected
// table also holds the digest of its password.
class TableFiles {
public:
    struct Contents {
        QString tableName;
        FieldList fields;
        bool isProtected = false;
    };

    // The existing file in dir whose name equals fileName regardless of letter case ("SerieSoferi.DB" finds
    // "SerieSoferi.db"); an exact match wins. Empty when there is none.
    static QString resolve(const QString& dir, const QString& fileName);
    static QString resolveOrThrow(const QString& dir, const QString& fileName);
    // Reads the table's name and fields; throws DatabaseError when the file is not a table of ours, or when it is
    // protected and the session lacks its password.
    static Contents inspect(Connection& db, const QString& fileName, const QString& schema = QStringLiteral("main"));
    // Creates the table anew from its fields, replacing one of that name (whatever its letter case). With a password
    // the table is protected by it. Returns the path of the file.
    static QString create(const QString& dir, const QString& fileName, const FieldList& fields,
                          const std::optional<QString>& password = std::nullopt);
    static bool exists(const QString& dir, const QString& fileName) { return !resolve(dir, fileName).isEmpty(); }

    static QString quote(const QString& identifier);
    static QString baseName(const QString& fileName);
    static constexpr const char* ProtectionTable = "varden_protection";
};
