/*
 * Finds, inspects, creates, alters and removes tables that live either as SQLite files in a data
 * directory or as tables on an archive server that the directory names. Each public operation
 * first asks ServerArchive::addressFor for a server address; an empty address means the local
 * file, found with resolve. On the server a catalogue table maps each server name to its file
 * name, field lines and password digest, and every change of structure bumps that name's row in a
 * version table so other connections read it anew. Every change of structure runs in one
 * transaction, so other processes see the old table or the new one.
 */
#include "TableFiles.h"

#include "Connection.h"
#include "PgConnection.h"
#include "ServerArchive.h"
#include "DatabaseError.h"
#include "Statement.h"
#include "TableSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

// Doubles each embedded double quote and wraps the whole in quotes, so `a"b` becomes `"a""b"` and
// any name is usable as an SQL identifier.
QString TableFiles::quote(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Drops the directory and the last extension: "Plover.dbf" gives "Plover" and "a.b.db" gives
// "a.b". Requiring dot > 0 keeps a name that only starts with a dot, such as ".db", whole.
QString TableFiles::baseName(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

QString TableFiles::resolve(const QString& dir, const QString& fileName) {
    // A name with a directory in it would reach a table outside the data directory, or one of its tables under
    // another name ("x/Plover.dbf" found as "Plover.dbf").
    if (fileName.contains(QLatin1Char('/')))
        throw DatabaseError(fileName, QStringLiteral("a table's file name holds no directory"));
    // An exact match is tried first, so two files differing only in case resolve to the one asked
    // for.
    const QDir d(dir);
    const QString exact = d.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    const QString wanted = QFileInfo(fileName).fileName();
    // Hidden and system files are listed too; the first case-insensitive match in listing order
    // wins.
    const QStringList entries = d.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& e : entries)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return d.filePath(e);
    return {};
}

QString TableFiles::resolveOrThrow(const QString& dir, const QString& fileName) {
    const QString path = resolve(dir, fileName);
    if (path.isEmpty())
        throw DatabaseError(fileName, QStringLiteral("table file not found in %1").arg(QDir::toNativeSeparators(dir)));
    return path;
}

namespace {

// The server side of inspect: the table's entry in the catalogue, and the place of its first row.
// A table the connection knows already costs no round trip; its first row is then read when it is needed. A change
// of the table's structure reads its entry `fresh`, inside its transaction.
TableFiles::Contents inspectOnServer(PgConnection& db, const QString& fileName, bool fresh = false) {
    TableFiles::Contents c;
    const QString name = PgConnection::serverName(TableFiles::baseName(fileName));
    PgConnection::CatalogueEntry entry;
    // `fresh` skips the connection's cache, so a change of structure made inside a transaction
    // works on the catalogue as it is now and not on an older copy.
    if (const PgConnection::CatalogueEntry* known = fresh ? nullptr : db.knownEntry(name)) {
        entry = *known;
    } else {
        // One query reads the entry and, through the server's first-row function, the place of the
        // first row. Only this branch sets firstRowRead; a cached entry leaves it false, so the
        // first row is looked up later.
        auto s =
            db.prepare(QStringLiteral("SELECT file_name, fields, digest, %2(server_name) FROM %1 WHERE server_name = ?")
                           .arg(QLatin1String(PgConnection::CatalogueTable),
                                QLatin1String(PgConnection::FirstRowFunction)),
                       fileName);
        s->bind(1, name);
        if (!s->step())
            throw DatabaseError(fileName, QStringLiteral("table not found on the archive server %1").arg(db.path()));
        entry = {s->columnText(0), s->columnText(1), s->columnText(2)};
        const QVariant first = s->column(3);
        c.firstRowRead = true;
        // The function returns NULL for an empty table, which becomes -1.
        c.firstRow = first.isNull() ? -1 : first.toLongLong();
        db.rememberEntry(name, entry);
    }
    c.tableName = TableFiles::baseName(entry.fileName);
    c.fields = TableFiles::fromFieldLines(entry.fields);
    const QString& digest = entry.digest;
    // The digest is checked on every inspect, cached or not, so a session without the password
    // cannot use a description that another open already cached.
    if (!digest.isEmpty()) {
        c.isProtected = true;
        if (!TableSession::hasPasswordDigest(digest))
            throw DatabaseError(fileName, QStringLiteral("the table is protected and no valid password was given"));
    }
    return c;
}

// Maps a field to a server column type. Dates are stored as double precision day numbers. A text
// field of width 30 becomes varchar(30); a width of 0 or less becomes unbounded text.
QString serverType(const FieldDef& f) {
    switch (f.type) {
    case FieldType::Integer:
        return QStringLiteral("bigint");
    case FieldType::Float:
    case FieldType::Date:
        return QStringLiteral("double precision");
    case FieldType::Text:
        break;
    }
    return f.width > 0 ? QStringLiteral("varchar(%1)").arg(f.width) : QStringLiteral("text");
}

// Counts a change of the table's structure as a write, so connections that read it before read it anew.
void countServerChange(PgConnection& db, const QString& name, const QString& fileName) {
    // The first change of a name inserts its row; each later change adds one to that row's
    // version.
    auto version = db.prepare(QStringLiteral("INSERT INTO %1 (name) VALUES (?) ON CONFLICT (name) DO UPDATE "
                                             "SET version = %1.version + 1")
                                  .arg(QLatin1String(PgConnection::VersionTable)),
                              fileName);
    version->bind(1, name);
    version->step();
}

QString createOnServer(const QString& address, const QString& fileName, const FieldList& fields,
                       const std::optional<QString>& password, bool onlyIfEmpty) {
    // Opens a connection of its own, so the create commits on its own and not inside a caller's
    // transaction.
    PgConnection db(address);
    const QString base = TableFiles::baseName(fileName);
    const QString table = db.quote(base);
    // The layout's fields in their order, so "SELECT *" reads them at their places; the row's place comes last.
    QString columns;
    for (const FieldDef& f : fields)
        columns += db.quote(f.name) + QLatin1Char(' ') + serverType(f) + QStringLiteral(", ");
    // The row-number column has no default and is NOT NULL, so every insert must give a row its
    // place. The unique index below keeps each place to one row.
    columns += QString::fromLatin1(PgConnection::RowNumberColumn) + QStringLiteral(" bigint NOT NULL");
    const QString name = PgConnection::serverName(base);
    // One transaction: another station sees the old table or the new one, never none.
    db.inTransaction([&] {
        if (onlyIfEmpty) {
            // Locked first, so no row arrives between the look and the change.
            db.exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
            auto any = db.prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table), fileName);
            if (any->step())
                throw DatabaseError(fileName, QStringLiteral("the table holds rows"));
        }
        // Dropping and recreating discards all old rows. The index and the trigger are recreated
        // because they go with the dropped table.
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(table));
        db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
        db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                    .arg(db.quote(name + QStringLiteral("_place")), table,
                         QLatin1String(PgConnection::RowNumberColumn)));
        // A statement-level trigger that also covers TRUNCATE, so every write statement on the
        // table runs varden_count_write.
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %2 "
                               "FOR EACH STATEMENT EXECUTE FUNCTION varden_count_write()")
                    .arg(db.quote(name + QStringLiteral("_count")), table));
        countServerChange(db, name, fileName);
        // An upsert, so recreating an existing table overwrites its catalogue entry. Without a
        // password the digest column is bound to NULL.
        auto entry = db.prepare(QStringLiteral("INSERT INTO %1 (server_name, file_name, fields, digest) "
                                               "VALUES (?, ?, ?, ?) ON CONFLICT (server_name) DO UPDATE SET "
                                               "file_name = excluded.file_name, fields = excluded.fields, "
                                               "digest = excluded.digest")
                                    .arg(QLatin1String(PgConnection::CatalogueTable)),
                                fileName);
        entry->bind(1, name);
        entry->bind(2, QFileInfo(fileName).fileName());
        entry->bind(3, TableFiles::fieldLines(fields));
        entry->bind(4, password ? QVariant(TableSession::digest(*password)) : QVariant());
        entry->step();
    });
    // The server address stands in for the file path that the local branch returns.
    return address;
}

} // namespace

// On the server only the catalogue is checked, not the table itself.
bool TableFiles::exists(const QString& dir, const QString& fileName) {
    const QString server = ServerArchive::addressFor(dir, fileName);
    if (server.isEmpty())
        return !resolve(dir, fileName).isEmpty();
    PgConnection db(server);
    auto s = db.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE server_name = ?")
                            .arg(QLatin1String(PgConnection::CatalogueTable)),
                        fileName);
    s->bind(1, PgConnection::serverName(baseName(fileName)));
    return s->step();
}

// The server is chosen by the prefix, as it is by a file name elsewhere.
QStringList TableFiles::namesStartingWith(const QString& dir, const QString& prefix) {
    QStringList names;
    const QString server = ServerArchive::addressFor(dir, prefix);
    if (server.isEmpty()) {
        // Local names come back sorted by name. Only .db and .dbf files count, matched by prefix
        // in any case.
        const QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& f : files) {
            const QString suffix = QFileInfo(f).suffix();
            if (f.startsWith(prefix, Qt::CaseInsensitive) &&
                (suffix.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 ||
                 suffix.compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0))
                names << f;
        }
        return names;
    }
    PgConnection db(server);
    auto s = db.prepare(QStringLiteral("SELECT file_name FROM %1 ORDER BY server_name")
                            .arg(QLatin1String(PgConnection::CatalogueTable)),
                        prefix);
    // Server rows are ordered by server name and filtered here by their file name.
    while (s->step())
        if (s->columnText(0).startsWith(prefix, Qt::CaseInsensitive))
            names << s->columnText(0);
    return names;
}

// One line per field, "Name<TAB>type<NEWLINE>", in field order; fromFieldLines reverses it.
QString TableFiles::fieldLines(const FieldList& fields) {
    QString lines;
    for (const FieldDef& f : fields)
        lines += f.name + QLatin1Char('\t') + f.sqlType() + QLatin1Char('\n');
    return lines;
}

FieldList TableFiles::fromFieldLines(const QString& lines) {
    FieldList fields;
    // SkipEmptyParts drops the empty piece after the last newline. Section 1 takes everything
    // after the first tab, so a type holding a tab stays whole.
    for (const QString& line : lines.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        fields.push_back(FieldDef::fromSqlType(line.section(QLatin1Char('\t'), 0, 0), line.section(QLatin1Char('\t'), 1)));
    return fields;
}

TableFiles::Contents TableFiles::inspect(SqlConnection& any, const QString& fileName, const QString& schema) {
    // Picks the backend by backend() before the static_cast, so each cast only ever sees its own
    // connection type.
    if (any.backend() == SqlConnection::Backend::Postgres)
        return inspectOnServer(static_cast<PgConnection&>(any), fileName);
    Connection& db = static_cast<Connection&>(any);
    Contents c;
    QStringList tables;
    // The schema is quoted into every query, so a file attached under another schema is inspected
    // in that schema.
    const QString in = quote(schema);
    {
        Statement s(
            db.handle(),
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'").arg(in),
            fileName);
        while (s.step())
            tables << s.column(0).toString();
    }
    // removeAll both takes the protection table out of the candidates and reports whether it was
    // present.
    const bool hasProtection = tables.removeAll(QString::fromLatin1(ProtectionTable)) > 0;
    const QString base = baseName(fileName);
    // Matched in any case; if several tables match, the last one listed wins.
    for (const QString& t : tables)
        if (t.compare(base, Qt::CaseInsensitive) == 0)
            c.tableName = t;
    if (c.tableName.isEmpty()) {
        // When no name matches but the file holds exactly one table, that table is used, so a
        // renamed file still opens. Zero or several tables throw.
        if (tables.size() != 1)
            throw DatabaseError(fileName, QStringLiteral("the file holds no table named %1").arg(base));
        c.tableName = tables.front();
    }
    if (hasProtection) {
        Statement s(db.handle(),
                    QStringLiteral("SELECT digest FROM %1.%2").arg(in, quote(QString::fromLatin1(ProtectionTable))),
                    fileName);
        c.isProtected = true;
        // One matching digest among the rows is enough. An empty protection table grants nothing,
        // so the open throws.
        bool granted = false;
        while (s.step())
            granted = granted || TableSession::hasPasswordDigest(s.column(0).toString());
        if (!granted)
            throw DatabaseError(fileName, QStringLiteral("the table is protected and no valid password was given"));
    }
    // In table_info, column 1 is the column name and column 2 its declared type, listed in column
    // order.
    Statement info(db.handle(), QStringLiteral("PRAGMA %1.table_info(%2)").arg(in, quote(c.tableName)), fileName);
    while (info.step())
        c.fields.push_back(FieldDef::fromSqlType(info.column(1).toString(), info.column(2).toString()));
    return c;
}

QString TableFiles::create(const QString& dir, const QString& fileName, const FieldList& fields,
                           const std::optional<QString>& password) {
    return createTable(dir, fileName, fields, password, false);
}

void TableFiles::replaceEmpty(const QString& dir, const QString& fileName, const FieldList& fields) {
    if (!exists(dir, fileName))
        throw DatabaseError(fileName, QStringLiteral("table not found"));
    // A file keeps its own name: asked in another letter case, it is not renamed on the way to a refusal.
    const QString path = ServerArchive::addressFor(dir, fileName).isEmpty() ? resolve(dir, fileName) : QString();
    createTable(dir, path.isEmpty() ? fileName : QFileInfo(path).fileName(), fields, std::nullopt, true);
}

QString TableFiles::createTable(const QString& dir, const QString& fileName, const FieldList& fields,
                                const std::optional<QString>& password, bool onlyIfEmpty) {
    if (fields.empty())
        throw DatabaseError(fileName, QStringLiteral("a table needs at least one field"));
    // Checked here too, because wanted below is built from fileName without going through resolve.
    if (fileName.contains(QLatin1Char('/')))
        throw DatabaseError(fileName, QStringLiteral("a table's file name holds no directory"));
    const QString server = ServerArchive::addressFor(dir, fileName);
    if (!server.isEmpty())
        return createOnServer(server, fileName, fields, password, onlyIfEmpty);
    // The path under the name as asked, used as the file's name from now on.
    const QString wanted = QDir(dir).filePath(QFileInfo(fileName).fileName());
    QString path = resolve(dir, fileName);
    if (path.isEmpty()) {
        path = wanted;
    } else if (path != wanted) {
        // Same name in another letter case: the table keeps the name it is created with.
        if (QFile::exists(path + QStringLiteral("-journal")) || !QFile::rename(path, wanted))
            throw DatabaseError(fileName, QStringLiteral("cannot rename %1").arg(QFileInfo(path).fileName()));
        path = wanted;
    }

    QString columns;
    for (const FieldDef& f : fields) {
        if (!columns.isEmpty())
            columns += QStringLiteral(", ");
        columns += quote(f.name) + QLatin1Char(' ') + f.sqlType();
    }
    // The table is named after the file as asked, not after any table the file held before.
    const QString table = quote(baseName(fileName));
    const QString protection = quote(QString::fromLatin1(ProtectionTable));

    auto build = [&](Connection& db) {
        // One transaction: another process sees the old table or the new one, never none.
        db.exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            QStringList existing;
            {
                Statement s(
                    db.handle(),
                    QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"),
                    fileName);
                while (s.step())
                    existing << s.column(0).toString();
            }
            // Every table except the protection table is checked; one row anywhere aborts the
            // whole transaction.
            if (onlyIfEmpty)
                for (const QString& t : existing) {
                    if (t == QLatin1String(ProtectionTable))
                        continue;
                    Statement any(db.handle(), QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quote(t)), fileName);
                    if (any.step())
                        throw DatabaseError(fileName, QStringLiteral("the table holds rows"));
                }
            // Drops every table, the protection table included, so a table created without a
            // password is left unprotected.
            for (const QString& t : existing)
                db.exec(QStringLiteral("DROP TABLE %1").arg(quote(t)));
            db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
            if (password) {
                db.exec(QStringLiteral("CREATE TABLE %1 (digest TEXT)").arg(protection));
                Statement ins(db.handle(), QStringLiteral("INSERT INTO %1 VALUES (?)").arg(protection), fileName);
                ins.bind(1, TableSession::digest(*password));
                ins.step();
            }
            db.exec(QStringLiteral("COMMIT"));
        } catch (...) {
            // Called directly with its result ignored, so the exception that caused the rollback
            // is the one rethrown.
            sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    };

    try {
        Connection db(path, Connection::Mode::CreateIfMissing);
        build(db);
    } catch (const DatabaseError& e) {
        // A file that is not a database at all (another program's leftover) is replaced whole.
        if ((e.sqliteCode() & 0xff) != SQLITE_NOTADB || onlyIfEmpty)
            throw;
        if (!QFile::remove(path))
            throw DatabaseError(fileName, QStringLiteral("cannot replace a file that is not a table"));
        Connection db(path, Connection::Mode::CreateIfMissing);
        build(db);
    }
    return path;
}

void TableFiles::addFields(const QString& dir, const QString& fileName, const FieldList& fields) {
    // An empty list returns before any connection is opened.
    if (fields.empty())
        return;
    const QString server = ServerArchive::addressFor(dir, fileName);
    if (!server.isEmpty()) {
        PgConnection db(server);
        const QString name = PgConnection::serverName(baseName(fileName));
        db.inTransaction([&] {
            // The catalogue keeps the fields in their order: the old ones, then the new.
            Contents c = inspectOnServer(db, fileName, true);
            for (const FieldDef& f : fields) {
                db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(db.quote(c.tableName), db.quote(f.name), serverType(f)));
                c.fields.push_back(f);
            }
            auto entry = db.prepare(QStringLiteral("UPDATE %1 SET fields = ? WHERE server_name = ?")
                                        .arg(QLatin1String(PgConnection::CatalogueTable)),
                                    fileName);
            entry->bind(1, fieldLines(c.fields));
            entry->bind(2, name);
            entry->step();
            // Bumps the version so connections that cached the old field list read it anew.
            countServerChange(db, name, fileName);
        });
        return;
    }
    // OpenExisting with resolveOrThrow, so a missing table throws instead of being created.
    Connection db(resolveOrThrow(dir, fileName), Connection::Mode::OpenExisting);
    db.inTransaction([&] {
        // inspect runs inside the transaction, so the protection check applies, and all the ALTERs
        // commit together or not at all.
        const Contents c = inspect(db, fileName);
        for (const FieldDef& f : fields)
            db.exec(
                QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(quote(c.tableName), quote(f.name), f.sqlType()));
    });
}

void TableFiles::remove(const QString& dir, const QString& fileName) {
    const QString server = ServerArchive::addressFor(dir, fileName);
    if (!server.isEmpty()) {
        PgConnection db(server);
        const QString name = PgConnection::serverName(baseName(fileName));
        db.inTransaction([&] {
            // Dropping the table, deleting its catalogue row and counting the change happen in one
            // transaction.
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(db.quote(baseName(fileName))));
            auto entry = db.prepare(QStringLiteral("DELETE FROM %1 WHERE server_name = ?")
                                        .arg(QLatin1String(PgConnection::CatalogueTable)),
                                    fileName);
            entry->bind(1, name);
            entry->step();
            countServerChange(db, name, fileName);
        });
        return;
    }
    const QString path = resolve(dir, fileName);
    // A missing local file returns quietly, matching the server branch's DROP TABLE IF EXISTS.
    if (path.isEmpty())
        return;
    if (!QFile::remove(path))
        throw DatabaseError(fileName, QStringLiteral("cannot remove %1").arg(QDir::toNativeSeparators(path)));
}
