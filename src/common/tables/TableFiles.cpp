#include "TableFiles.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "Statement.h"
#include "TableSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

QString TableFiles::quote(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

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
    const QDir d(dir);
    const QString exact = d.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    const QString wanted = QFileInfo(fileName).fileName();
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

TableFiles::Contents TableFiles::inspect(Connection& db, const QString& fileName, const QString& schema) {
    Contents c;
    QStringList tables;
    const QString in = quote(schema);
    {
        Statement s(
            db.handle(),
            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'").arg(in),
            fileName);
        while (s.step())
            tables << s.column(0).toString();
    }
    const bool hasProtection = tables.removeAll(QString::fromLatin1(ProtectionTable)) > 0;
    const QString base = baseName(fileName);
    for (const QString& t : tables)
        if (t.compare(base, Qt::CaseInsensitive) == 0)
            c.tableName = t;
    if (c.tableName.isEmpty()) {
        if (tables.size() != 1)
            throw DatabaseError(fileName, QStringLiteral("the file holds no table named %1").arg(base));
        c.tableName = tables.front();
    }
    if (hasProtection) {
        Statement s(db.handle(),
                    QStringLiteral("SELECT digest FROM %1.%2").arg(in, quote(QString::fromLatin1(ProtectionTable))),
                    fileName);
        c.isProtected = true;
        bool granted = false;
        while (s.step())
            granted = granted || TableSession::hasPasswordDigest(s.column(0).toString());
        if (!granted)
            throw DatabaseError(fileName, QStringLiteral("the table is protected and no valid password was given"));
    }
    Statement info(db.handle(), QStringLiteral("PRAGMA %1.table_info(%2)").arg(in, quote(c.tableName)), fileName);
    while (info.step())
        c.fields.push_back(FieldDef::fromSqlType(info.column(1).toString(), info.column(2).toString()));
    return c;
}

QString TableFiles::create(const QString& dir, const QString& fileName, const FieldList& fields,
                           const std::optional<QString>& password) {
    if (fields.empty())
        throw DatabaseError(fileName, QStringLiteral("a table needs at least one field"));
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
            sqlite3_exec(db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    };

    try {
        Connection db(path, Connection::Mode::CreateIfMissing);
        build(db);
    } catch (const DatabaseError& e) {
        // A file that is not a database at all (another program's leftover) is replaced whole.
        if ((e.sqliteCode() & 0xff) != SQLITE_NOTADB)
            throw;
        if (!QFile::remove(path))
            throw DatabaseError(fileName, QStringLiteral("cannot replace a file that is not a table"));
        Connection db(path, Connection::Mode::CreateIfMissing);
        build(db);
    }
    return path;
}
