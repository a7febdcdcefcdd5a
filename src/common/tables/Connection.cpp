/*
 * Wraps one SQLite database handle behind the SqlConnection interface. The constructor opens or
 * creates the file with symbolic links refused and full mutexing, and turns on extended result
 * codes and a busy timeout. It then sets the synchronous level from TableSession and closes the
 * handle again if that step throws. Every failure surfaces as a DatabaseError carrying the file's
 * name, SQLite's message and the result code. Write transactions start with BEGIN IMMEDIATE and
 * are ended by commitWrite or rollbackWrite.
 */
#include "Connection.h"

#include "DataFileMode.h"
#include "DatabaseError.h"
#include "Statement.h"
#include "TableSession.h"
#include "WriteFaults.h"

#include <QFileInfo>
#include <sqlite3.h>

Connection::Connection(const QString& path, Mode mode) : path_(path) {
    // A table file that is a symbolic link could lead out of the data directory: it is refused, never followed.
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX |
                SQLITE_OPEN_NOFOLLOW;
    if (mode == Mode::CreateIfMissing || mode == Mode::InMemory)
        flags |= SQLITE_OPEN_CREATE;
    // A new table file starts with the data directory's mode; SQLite gives its journals the file's own mode.
    // A failure here shows as SQLite's own when it opens the file.
    WriteFaults::install();
    // The empty file is made before SQLite opens it, so SQLite finds a file that already exists
    // and keeps that file's mode.
    if (mode == Mode::CreateIfMissing)
        DataFileMode::createEmpty(path);
    const QByteArray name = mode == Mode::InMemory ? QByteArray(":memory:") : path.toUtf8();
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // When sqlite3_open_v2 could not allocate a handle, db_ stays null and SQLite's message is
        // unavailable.
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("out of memory");
        // SQLite can return a handle even on failure, and it must be freed; closing a null handle
        // does nothing.
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DatabaseError(QFileInfo(path).fileName(), msg, rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // A writer waits for a reader (and the other way round) instead of failing at once.
    sqlite3_busy_timeout(db_, TableSession::busyTimeoutMs());
    // A constructor that throws runs no destructor, so the handle has to be closed here before the
    // exception is passed on.
    try {
        setDurability(QStringLiteral("main"));
    } catch (...) {
        sqlite3_close_v2(db_);
        throw;
    }
}

Connection::~Connection() {
    sqlite3_close_v2(db_);
}

void Connection::setDurability(const QString& schema) {
    // The synchronous level is kept per schema, which is why attach calls this again for each
    // schema it adds.
    exec(QStringLiteral("PRAGMA %1.synchronous=%2")
             .arg(schema, TableSession::durableWrites() ? QStringLiteral("FULL") : QStringLiteral("OFF")));
}

void Connection::attach(const QString& path, const QString& schema) {
    // The path goes in as a bound parameter, while the schema name is spliced into the SQL text.
    Statement s(db_, QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), QFileInfo(path).fileName());
    s.bind(1, path);
    s.step();
    setDurability(schema);
}

void Connection::beginWrite() {
    // IMMEDIATE takes the write lock at once, so waiting for other writers happens here under the
    // busy timeout, not later in the middle of the transaction.
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commitWrite() {
    exec(QStringLiteral("COMMIT"));
}

void Connection::rollbackWrite() {
    // Only rolls back while a transaction is open, and ignores any error, so it can be called on a
    // cleanup path after a failed begin or commit.
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

std::unique_ptr<SqlStatement> Connection::prepare(const QString& sql, const QString& file) {
    return std::make_unique<Statement>(db_, sql, file);
}

QString Connection::quote(const QString& identifier) const {
    // Doubles embedded quotes: my"tab becomes "my""tab".
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString Connection::qualified(const QString& schema, const QString& table) const {
    return quote(schema) + QLatin1Char('.') + quote(table);
}

qint64 Connection::dataVersion(const QString& schema, const QString& /*table*/) {
    // One table per file: the file's version is the table's.
    Statement s(db_, QStringLiteral("PRAGMA %1.data_version").arg(quote(schema)), QFileInfo(path_).fileName());
    return s.step() ? s.column(0).toLongLong() : -1;
}

qint64 Connection::insertRow(const QString& qualifiedTable, const QStringList& columns,
                             const std::vector<QVariant>& values, qint64 rowNumber, const QString& file) {
    // With columns {a, b} the statement becomes INSERT INTO t (rowid, a, b) VALUES (?, ?, ?); a
    // negative rowNumber binds NULL so SQLite chooses the rowid.
    QString names = QStringLiteral("rowid");
    QString marks = QStringLiteral("?");
    for (const QString& c : columns) {
        names += QStringLiteral(", ") + c;
        marks += QStringLiteral(", ?");
    }
    Statement s(db_, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(qualifiedTable, names, marks), file);
    s.bind(1, rowNumber >= 0 ? QVariant(rowNumber) : QVariant());
    int i = 2;
    for (const QVariant& v : values)
        s.bind(i++, v);
    s.step();
    return lastInsertRowid();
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
