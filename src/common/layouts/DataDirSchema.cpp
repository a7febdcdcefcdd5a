#include "DataDirSchema.h"

#include "Layouts.h"
#include "tables/Connection.h"
#include "tables/PgConnection.h"
#include "tables/ServerArchive.h"
#include "tables/DataFileMode.h"
#include "tables/DatabaseError.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sqlite3.h>

namespace DataDirSchema {

namespace {

// The date that, with the person's code, finds an examination's row, by the names the tables' keys give it.
const QStringList DateKeys{Layouts::ArchiveKey.section(QLatin1Char(';'), 1),
                           Layouts::ClassKey.section(QLatin1Char(';'), 1),
                           Layouts::DetailKey.section(QLatin1Char(';'), 1)};

QString fieldNamed(const FieldList& fields, const QString& name) {
    for (const FieldDef& f : fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.name;
    return {};
}

QStringList tableFiles(const QString& dir) {
    QStringList files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        const QString suffix = QFileInfo(name).suffix().toLower();
        if (suffix == QLatin1String("db") || suffix == QLatin1String("dbf"))
            files << name;
    }
    return files;
}

// A file that is no table of ours (another program's, a damaged one, one of a password not ours) gets no index: it
// must not stop the directory's other tables from being brought up to date.
bool notATable(const DatabaseError& e) {
    const int code = e.sqliteCode() & 0xff;
    return code == 0 || code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// The lock two programs starting at once take in turn; a lock left by a program that died goes stale.
constexpr int LockWaitMs = 20000;
constexpr int StaleLockMs = 120000;

// The server's tables brought up to date: the server keeps its version, and its lock lets one program at a time do
// it. Every table the catalogue lists gets its indexes.
Outcome upgradeServer(const QString& address, const std::function<void(int, int)>& progress) {
    Outcome o;
    try {
        PgConnection db(address);
        db.exec(QStringLiteral("SELECT pg_advisory_lock(7314002)"));
        struct Unlock {
            PgConnection& db;
            ~Unlock() {
                try {
                    db.exec(QStringLiteral("SELECT pg_advisory_unlock(7314002)"));
                } catch (const DatabaseError&) {
                    // the session's end releases it as well
                }
            }
        } unlock{db};
        db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS varden_schema (version integer NOT NULL)"));
        {
            auto v = db.prepare(QStringLiteral("SELECT max(version) FROM varden_schema"), address);
            o.from = v->step() && !v->column(0).isNull() ? int(v->column(0).toLongLong()) : 1;
        }
        if (o.from >= Current) {
            o.ok = true;
            return o;
        }
        TableSession::addPassword(Layouts::TablePassword);
        QStringList files;
        {
            auto list = db.prepare(QStringLiteral("SELECT file_name FROM %1 ORDER BY server_name")
                                       .arg(QLatin1String(PgConnection::CatalogueTable)),
                                   address);
            while (list->step())
                files << list->columnText(0);
        }
        for (int i = 0; i < files.size(); ++i) {
            if (progress)
                progress(i, int(files.size()));
            const TableFiles::Contents c = TableFiles::inspect(db, files[i]);
            const QStringList statements = indexStatements(db, QStringLiteral("main"), c.tableName, c.fields);
            db.inTransaction([&] {
                for (const QString& sql : statements)
                    db.exec(sql);
            });
        }
        db.inTransaction([&] {
            db.exec(QStringLiteral("DELETE FROM varden_schema"));
            db.exec(QStringLiteral("INSERT INTO varden_schema VALUES (%1)").arg(Current));
        });
        o.ok = true;
        o.upgraded = true;
    } catch (const DatabaseError& e) {
        o.failedFile = e.file();
        o.reason = e.message();
        o.serverUnreachable = e.message().startsWith(QLatin1String(PgConnection::UnreachableText));
    }
    return o;
}

} // namespace

int version(const QString& dir) {
    QFile f(QDir(dir).filePath(VersionFile));
    if (!f.exists())
        return 1;
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const int v = QString::fromLatin1(f.read(64)).trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

QStringList indexStatements(const SqlConnection& db, const QString& schema, const QString& tableName,
                            const FieldList& fields) {
    QStringList statements;
    const auto index = [&](const QString& suffix, const QString& columns) {
        statements << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                          .arg(db.qualified(schema, tableName + QLatin1Char('_') + suffix), db.quote(tableName),
                               columns);
    };
    const QString cnp = fieldNamed(fields, QStringLiteral("CNP"));
    if (!cnp.isEmpty()) {
        QString date;
        for (const QString& key : DateKeys)
            if (date.isEmpty())
                date = fieldNamed(fields, key);
        index(QStringLiteral("cnp"),
              date.isEmpty() ? db.quote(cnp) : db.quote(cnp) + QStringLiteral(", ") + db.quote(date));
    }
    if (tableName.compare(TableFiles::baseName(Layouts::pilotSoferi().fileName), Qt::CaseInsensitive) == 0) {
        // The archive screen finds a name whatever its letter case; the report takes a period of examinations.
        if (const QString name = fieldNamed(fields, QStringLiteral("NumePrenume")); !name.isEmpty()) {
            index(QStringLiteral("nume"), db.quote(name) + QStringLiteral(" COLLATE NOCASE"));
            // The name list asks for the distinct names: SQLite reads them from the index above, the server only
            // from one in its own exact order (its letter case-blind one may not tell names apart).
            if (db.backend() == SqlConnection::Backend::Postgres)
                index(QStringLiteral("nume_exact"), db.quote(name));
        }
        if (const QString date = fieldNamed(fields, QStringLiteral("Data_examinarii")); !date.isEmpty())
            index(QStringLiteral("data"), db.quote(date));
    }
    return statements;
}

Outcome upgrade(const QString& dir, const std::function<void(int, int)>& progress) {
    if (const QString server = ServerArchive::address(dir); !server.isEmpty()) {
        const Outcome onServer = upgradeServer(server, progress);
        if (!onServer.ok)
            return onServer;
        Outcome here = upgradeFiles(dir, progress);
        here.upgraded = here.upgraded || onServer.upgraded;
        return here;
    }
    return upgradeFiles(dir, progress);
}

Outcome upgradeFiles(const QString& dir, const std::function<void(int, int)>& progress) {
    Outcome o;
    o.from = version(dir);
    if (o.from >= Current) {
        o.ok = true; // a newer build's directory holds what this one needs
        return o;
    }
    QLockFile lock(QDir(dir).filePath(VersionFile + QStringLiteral(".lock")));
    lock.setStaleLockTime(StaleLockMs);
    if (!lock.tryLock(LockWaitMs)) {
        o.failedFile = VersionFile + QStringLiteral(".lock");
        o.reason = lock.error() == QLockFile::LockFailedError ? QStringLiteral("alt program aduce directorul la zi")
                                                              : QStringLiteral("directorul nu poate fi scris");
        return o;
    }
    // Another program may have done it while this one waited.
    o.from = version(dir);
    if (o.from >= Current) {
        o.ok = true;
        return o;
    }
    TableSession::addPassword(Layouts::TablePassword);
    const QStringList files = tableFiles(dir);
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        if (progress)
            progress(i, int(files.size()));
        try {
            Connection db(QDir(dir).filePath(file), Connection::Mode::OpenExisting);
            const TableFiles::Contents c = TableFiles::inspect(db, file);
            const QStringList statements = indexStatements(db, QStringLiteral("main"), c.tableName, c.fields);
            if (!statements.isEmpty())
                db.inTransaction([&] {
                    for (const QString& sql : statements)
                        db.exec(sql);
                });
        } catch (const DatabaseError& e) {
            if (notATable(e))
                continue; // left as it is: whatever reads it meets it as before
            o.failedFile = file;
            o.reason = e.message();
            return o;
        }
    }
    QString error;
    if (!DataFileMode::writeWhole(QDir(dir).filePath(VersionFile), QByteArray::number(Current) + '\n', &error)) {
        o.failedFile = VersionFile;
        o.reason = error;
        return o;
    }
    o.ok = true;
    o.upgraded = true;
    return o;
}

bool serverHoldsArchive(const QString& dir) {
    PgConnection db(ServerArchive::address(dir));
    auto s = db.prepare(QStringLiteral("SELECT to_regclass('varden_schema') IS NOT NULL"), db.path());
    if (!s->step() || !s->column(0).toLongLong())
        return false;
    auto v = db.prepare(QStringLiteral("SELECT 1 FROM varden_schema LIMIT 1"), db.path());
    return v->step();
}

QString failureText(const Outcome& outcome) {
    // The server's own reason (in English, from its client library) is for the log, not the psychologist.
    if (outcome.serverUnreachable)
        return outcome.reason.section(QLatin1Char('\n'), 0, 0);
    return QStringLiteral("Tabelele din directorul de date nu au putut fi aduse la zi (%1: %2). Programul merge mai "
                          "departe, dar cautarile in arhiva vor fi mai lente.")
        .arg(outcome.failedFile, outcome.reason);
}

} // namespace DataDirSchema
