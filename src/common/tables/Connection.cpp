#include "Connection.h"

#include "DataFileMode.h"
#include "DatabaseError.h"
#include "TableSession.h"

#include <QFileInfo>
#include <sqlite3.h>

Connection::Connection(const QString& path, Mode mode) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
    if (mode != Mode::OpenExisting)
        flags |= SQLITE_OPEN_CREATE;
    // A new table file starts with the data directory's mode; SQLite gives its journals the file's own mode.
    // A failure here shows as SQLite's own when it opens the file.
    if (mode == Mode::CreateIfMissing)
        DataFileMode::createEmpty(path);
    const QByteArray name = mode == Mode::InMemory ? QByteArray(":memory:") : path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseError(QFileInfo(path).fileName(), msg, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A writer waits for a reader (and the other way round) instead of failing at once.
    sqlite3_busy_timeout(db_, BusyTimeoutMs);
    try {
        exec(TableSession::durableWrites() ? QStringLiteral("PRAGMA synchronous=FULL")
                                           : QStringLiteral("PRAGMA synchronous=OFF"));
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

void Connection::exec(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DatabaseError(QFileInfo(path_).fileName(), msg, rc);
    }
}

qint64 Connection::lastInsertRowid() const {
    return sqlite3_last_insert_rowid(db_);
}

int Connection::changes() const {
    return sqlite3_changes(db_);
}
