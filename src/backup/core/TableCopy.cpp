/*
 * Implements the backup's table handling over the SQLite C API, with each connection owned by a Db
 * handle that closes it when it leaves scope. snapshotTogether first copies every source on its
 * own through copyCounted, which records the header change counter read under that copy's read
 * lock. It then holds read locks on all sources at once and copies again only those whose counter
 * moved. check opens a copy read-only, can run integrity_check, and counts the rows of each user
 * table.
 */
#include "TableCopy.h"

#include "tables/TableFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <vector>

namespace TableCopy {

namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;

// Returns null on failure and puts the message in error. The handle is wrapped before rc is
// tested, so a connection that SQLite hands back even on a failed open is still closed.
Db open(const QString& path, int flags, QString* error) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
        return nullptr;
    }
    // The console or a test program may hold the file for a moment.
    sqlite3_busy_timeout(raw, 10000);
    return db;
}

QString lastError(sqlite3* db) {
    return QString::fromUtf8(sqlite3_errmsg(db));
}

} // namespace

bool isTableName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    return suffix.compare(QLatin1String("db"), Qt::CaseInsensitive) == 0 ||
           suffix.compare(QLatin1String("dbf"), Qt::CaseInsensitive) == 0;
}

// Reads at most 16 bytes. A file that cannot be opened is not a database, and an empty one is.
// Otherwise all 16 bytes must match the SQLite header string, including its ending zero byte.
bool looksLikeDatabase(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(16);
    return head.isEmpty() || head == QByteArray("SQLite format 3", 16);
}

namespace {

// Failure text is written only when error is non-null.
bool run(sqlite3* db, const char* sql, QString* error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK)
        return true;
    if (error)
        *error = lastError(db);
    return false;
}

// Starts a read transaction that holds the file's shared lock until it ends.
bool beginRead(sqlite3* db, QString* error) {
    // BEGIN on its own is deferred and takes no lock. Reading sqlite_master is what makes the
    // transaction read, so the shared lock is acquired here and not later.
    return run(db, "BEGIN", error) && run(db, "SELECT count(*) FROM sqlite_master", error);
}

// The file change counter of the header (offset 24, big-endian): every commit that changes the file moves it. Read
// while a read lock is held, it is the counter of what that lock sees.
quint32 changeCounter(const QString& path) {
    QFile f(path);
    // Gives 0 when the file cannot be opened or is shorter than 28 bytes.
    if (!f.open(QIODevice::ReadOnly) || !f.seek(24))
        return 0;
    const QByteArray b = f.read(4);
    if (b.size() < 4)
        return 0;
    // For example, the bytes 00 00 01 02 give 258.
    return (quint32(quint8(b[0])) << 24) | (quint32(quint8(b[1])) << 16) | (quint32(quint8(b[2])) << 8) |
           quint32(quint8(b[3]));
}

// Copies all of src's main database into a new file `target` (replacing an older copy), in one step: the source is
// read under one shared lock, so the copy is one moment of the table.
bool copyFrom(sqlite3* src, const QString& target, QString* error) {
    // Removing the old copy first means the backup writes into a fresh file.
    QFile::remove(target);
    Db dst = open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
    if (!dst)
        return false;
    sqlite3_backup* backup = sqlite3_backup_init(dst.get(), "main", src, "main");
    if (!backup) {
        if (error)
            *error = lastError(dst.get());
        return false;
    }
    int rc = SQLITE_OK;
    // A step of -1 copies every page in one call. While either side is busy or locked it retries
    // up to 100 times, 100 ms apart (about 10 s), then gives up.
    for (int attempt = 0; attempt < 100; ++attempt) {
        rc = sqlite3_backup_step(backup, -1);
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        QThread::msleep(100);
    }
    // Finish runs in every case to free the backup object; the step's result decides success.
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        if (error)
            *error = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("tabela este ocupata de alt program")
                                                              : QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // An error left on the destination connection after finish still fails the copy.
    if (sqlite3_errcode(dst.get()) != SQLITE_OK) {
        if (error)
            *error = lastError(dst.get());
        return false;
    }
    return true;
}

// Copies `source` under a read transaction and returns the change counter of the moment copied.
std::optional<quint32> copyCounted(const QString& source, const QString& target, QString* error) {
    // Read-write, so a journal left by a writer that crashed is rolled back first, as any program opening it would.
    Db src = open(source, SQLITE_OPEN_READWRITE, error);
    if (!src || !beginRead(src.get(), error))
        return std::nullopt;
    // The counter is read only after the lock is held, so it belongs to exactly the state that
    // copyFrom copies.
    const quint32 counter = changeCounter(source);
    if (!copyFrom(src.get(), target, error))
        return std::nullopt;
    // Ends the read transaction; the connection then closes as src leaves scope.
    run(src.get(), "COMMIT", nullptr);
    return counter;
}

} // namespace

bool snapshotTogether(const QList<Pair>& tables, const std::function<void(int done, const QString& file)>& progress,
                      QString* failedFile, QString* error) {
    std::vector<quint32> counters;
    for (const Pair& t : tables) {
        // done is the number of tables already copied, so the first call gets 0.
        if (progress)
            progress(static_cast<int>(counters.size()), t.source);
        const std::optional<quint32> c = copyCounted(t.source, t.target, error);
        if (!c) {
            *failedFile = t.source;
            return false;
        }
        counters.push_back(*c);
    }
    // Makes up to 100 tries at holding every lock at once. A failed try drops all locks taken so
    // far and waits 20 ms plus 5 ms per try (20, 25, … 515), so a writer waiting on one of them
    // can commit.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<Db> held;
        bool all = true;
        for (const Pair& t : tables) {
            Db db = open(t.source, SQLITE_OPEN_READWRITE, error);
            if (!db) {
                *failedFile = t.source;
                return false;
            }
            // A short wait: a writer committing across files may be waiting for a lock held here.
            sqlite3_busy_timeout(db.get(), 50);
            // No error is passed, because a busy source here only leads to another try.
            if (!beginRead(db.get(), nullptr)) {
                all = false;
                break;
            }
            held.push_back(std::move(db));
        }
        if (!all) {
            held.clear();
            QThread::msleep(20 + attempt * 5);
            continue;
        }
        for (qsizetype i = 0; i < tables.size(); ++i) {
            // counters, held and tables share one order. An unchanged counter means the first copy
            // already matches this moment; a moved one is copied again through the connection
            // whose lock is held.
            if (changeCounter(tables[i].source) == counters[i])
                continue;
            if (!copyFrom(held[i].get(), tables[i].target, error)) {
                *failedFile = tables[i].source;
                return false;
            }
        }
        // The locks are released only after every copy is redone, so all copies show the same
        // moment.
        for (const Db& db : held)
            run(db.get(), "COMMIT", nullptr);
        return true;
    }
    *failedFile = QString();
    *error = QStringLiteral("tabelele sunt ocupate continuu de alt program");
    return false;
}

// Stops at the first failure with ok false and problem set; tables listed before that stay in the
// result.
Check check(const QString& path, Integrity integrity) {
    Check result;
    Db db = open(path, SQLITE_OPEN_READONLY, &result.problem);
    if (!db)
        return result;
    sqlite3_stmt* raw = nullptr;
    if (integrity == Integrity::Check) {
        // integrity_check(1) reports at most one problem, so its single row is either "ok" or the
        // first complaint.
        if (sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
            result.problem = lastError(db.get());
            return result;
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> verdictRow(raw, sqlite3_finalize);
        if (sqlite3_step(raw) != SQLITE_ROW) {
            result.problem = lastError(db.get());
            return result;
        }
        const QString verdict = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0)));
        if (verdict != QLatin1String("ok")) {
            result.problem = verdict;
            return result;
        }
        // The statement is finalized before raw is reused for the next query.
        verdictRow.reset();
    }

    // Lists tables in creation order (rowid). It leaves out SQLite's own sqlite_ tables, where the
    // ESCAPE makes the underscore literal, and it leaves out the protection table.
    const QByteArray listSql = "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
                               "ESCAPE '\\' AND name <> '" +
                               QByteArray(TableFiles::ProtectionTable) + "' ORDER BY rowid";
    if (sqlite3_prepare_v2(db.get(), listSql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
        result.problem = lastError(db.get());
        return result;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> list(raw, sqlite3_finalize);
    while (sqlite3_step(raw) == SQLITE_ROW)
        result.tables.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(raw, 0))), 0});
    list.reset();

    for (TableRows& t : result.tables) {
        // Each table is counted by its own statement, because a table name cannot be bound as a
        // parameter.
        const QByteArray sql = ("SELECT count(*) FROM " + TableFiles::quote(t.name)).toUtf8();
        if (sqlite3_prepare_v2(db.get(), sql.constData(), -1, &raw, nullptr) != SQLITE_OK) {
            result.problem = lastError(db.get());
            return result;
        }
        std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> count(raw, sqlite3_finalize);
        if (sqlite3_step(raw) != SQLITE_ROW) {
            result.problem = lastError(db.get());
            return result;
        }
        t.rows = sqlite3_column_int64(raw, 0);
    }
    result.ok = true;
    return result;
}

} // namespace TableCopy
