#include "PgConnection.h"

#include "DatabaseError.h"
#include "FieldDef.h"
#include "TableSession.h"
#include "domain/DateValue.h"

#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <libpq-fe.h>
#include <poll.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <optional>
#include <unistd.h>

struct PgConnection::Session {
    QByteArray settings; // the session settings applied
    QHash<QString, CatalogueEntry> catalogue;
    QHash<QByteArray, QByteArray> prepared; // the statement's text, its name on the server
    QSet<QByteArray> seen;                  // statements run once, unprepared
    int nextName = 0;
};

namespace {

// Connections given back, by address, ready for the next table: opening one costs the server a process.
class Pool {
public:
    ~Pool() {
        for (const auto& [address, list] : idle_)
            for (const Idle& c : list)
                PQfinish(c.conn);
    }
    // An idle connection and what it has learnt (none when no connection is idle).
    struct Idle {
        PGconn* conn = nullptr;
        std::unique_ptr<PgConnection::Session> session;
    };
    Idle take(const QString& address) {
        QMutexLocker lock(&mutex_);
        forgetAfterFork();
        std::vector<Idle>& list = idle_[address];
        if (list.empty())
            return {};
        Idle last = std::move(list.back());
        list.pop_back();
        return last;
    }
    void give(const QString& address, PGconn* c, std::unique_ptr<PgConnection::Session> session) {
        {
            QMutexLocker lock(&mutex_);
            forgetAfterFork();
            std::vector<Idle>& list = idle_[address];
            if (list.size() < MaxIdle) {
                list.push_back({c, std::move(session)});
                return;
            }
        }
        PQfinish(c);
    }

private:
    // A child process shares its parent's sockets: it leaves the parent's connections alone and makes its own.
    void forgetAfterFork() {
        if (owner_ == ::getpid())
            return;
        idle_.clear();
        owner_ = ::getpid();
    }

    static constexpr size_t MaxIdle = 4;
    pid_t owner_ = ::getpid();
    QMutex mutex_;
    std::map<QString, std::vector<Idle>> idle_;
};

Pool& pool() {
    static Pool p;
    return p;
}

// The address as a message may show it: without a password.
QString shownAddress(const QString& address) {
    QUrl url(address);
    if (url.isValid() && !url.password().isEmpty()) {
        url.setPassword(QString());
        return url.toString();
    }
    return address;
}

// A state code that means "another writer holds it; wait and ask" maps onto the engine's busy code.
int engineCode(const char* sqlState) {
    const QByteArray s(sqlState ? sqlState : "");
    if (s == "55P03" || s == "40P01" || s == "40001")
        return SQLITE_BUSY;
    if (s.startsWith("08") || s.isEmpty())
        return SQLITE_IOERR;
    return SQLITE_ERROR;
}

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The text form of a bound value, as the server reads it: numbers exactly, dates as day values like SQLite's.
std::optional<QByteArray> textOf(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QByteArray(v.toBool() ? "1" : "0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return QByteArray::number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        return QByteArray::number(DateValue::fromDate(v.toDate()), 'g', 17);
    case QMetaType::QDateTime:
        return QByteArray::number(DateValue::fromDateTime(v.toDateTime()), 'g', 17);
    default:
        return v.toString().toUtf8();
    }
}

class PgStatement : public SqlStatement {
public:
    PgStatement(PgConnection& db, const QString& sql, QString file)
        : db_(db), sql_(PgConnection::translate(sql, &places_).toUtf8()), file_(std::move(file)) {}

    void bind(int index, const QVariant& value) override {
        if (index < 1)
            throw DatabaseError(file_, QStringLiteral("no parameter %1").arg(index));
        if (size_t(index) > params_.size())
            params_.resize(size_t(index));
        params_[size_t(index - 1)] = textOf(value);
    }

    bool step() override {
        run();
        ++row_;
        return row_ < rows_;
    }

    void reset() override {
        result_.reset();
        params_.clear();
        row_ = -1;
        rows_ = 0;
    }

    int columnCount() const override {
        // The server describes the result when it runs the statement: asking runs it.
        run();
        return PQnfields(result_.get());
    }

    QString columnText(int column) const override {
        if (!current() || PQgetisnull(result_.get(), row_, column))
            return {};
        return QString::fromUtf8(PQgetvalue(result_.get(), row_, column), PQgetlength(result_.get(), row_, column));
    }

    QString columnName(int column) const override {
        const PgConnection::ColumnInfo info = tableColumn(column);
        return info.name.isEmpty() ? QString::fromUtf8(PQfname(result_.get(), column)) : info.name;
    }

    QString columnDeclaredType(int column) const override { return tableColumn(column).declaredType; }

    QVariant column(int column) const override {
        if (!current() || PQgetisnull(result_.get(), row_, column))
            return {};
        const char* text = PQgetvalue(result_.get(), row_, column);
        switch (PQftype(result_.get(), column)) {
        case 16: // bool
            return QVariant(qint64(text[0] == 't' ? 1 : 0));
        case 20: // int8
        case 21: // int2
        case 23: // int4
        case 26: // oid
            return QVariant(QByteArray(text).toLongLong());
        case 700: // float4
        case 701: // float8
            return QVariant(QByteArray(text).toDouble());
        case 1700: { // numeric: a sum or an average; whole when it has no fraction, as SQLite gives it
            const QByteArray n(text);
            if (!n.contains('.') && !n.contains('e') && !n.contains('E')) {
                bool ok = false;
                const qint64 whole = n.toLongLong(&ok);
                if (ok)
                    return QVariant(whole);
            }
            return QVariant(n.toDouble());
        }
        case 17: // bytea
            return QVariant(QByteArray::fromHex(QByteArray(text).mid(2)));
        default:
            return QVariant(QString::fromUtf8(text, PQgetlength(result_.get(), row_, column)));
        }
    }

private:
    bool current() const { return result_ && row_ >= 0 && row_ < rows_; }

    void run() const {
        if (result_)
            return;
        // A value given for no place of the text is left out (as SQLite leaves it unused).
        std::vector<const char*> values;
        for (int given : places_) {
            const size_t at = size_t(given - 1);
            values.push_back(at < params_.size() && params_[at] ? params_[at]->constData() : nullptr);
        }
        result_.reset(db_.run(sql_, values));
        const ExecStatusType status = result_ ? PQresultStatus(result_.get()) : PGRES_FATAL_ERROR;
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
            const QString message = result_ ? QString::fromUtf8(PQresultErrorMessage(result_.get())).trimmed()
                                            : QString::fromUtf8(PQerrorMessage(db_.handle())).trimmed();
            const QByteArray state =
                result_ ? QByteArray(PQresultErrorField(result_.get(), PG_DIAG_SQLSTATE)) : QByteArray();
            result_.reset();
            db_.fail(file_, message, state.isEmpty() ? nullptr : state.constData());
        }
        db_.noteChanges(QByteArray(PQcmdTuples(result_.get())).toInt());
        rows_ = PQntuples(result_.get());
        row_ = -1;
    }

    PgConnection::ColumnInfo tableColumn(int column) const {
        run();
        const Oid table = PQftable(result_.get(), column);
        if (table == InvalidOid)
            return {};
        return db_.columnInfo(table, PQftablecol(result_.get(), column));
    }

    PgConnection& db_;
    std::vector<int> places_; // the given value's number (from 1) for each of the server's places in turn (before
                              // sql_, which fills it)
    QByteArray sql_;
    QString file_;
    std::vector<std::optional<QByteArray>> params_;
    mutable Result result_{nullptr, PQclear};
    mutable int row_ = -1;
    mutable int rows_ = 0;
};

// Statements one connection keeps prepared (and remembers having run once) at most.
constexpr qsizetype MaxPrepared = 1000;

bool hasInputWaiting(PGconn* c) {
    pollfd p{PQsocket(c), POLLIN, 0};
    return p.fd < 0 || ::poll(&p, 1, 0) != 0;
}

} // namespace

PgConnection::PgConnection(const QString& address) : address_(address) {
    Pool::Idle idle = pool().take(address);
    conn_ = idle.conn;
    session_ = std::move(idle.session);
    // An idle connection has nothing to say but the catalogue's notifications: one with anything else waiting was
    // most likely closed by the server while it lay idle (a restart, the session ended) and is left for a new one
    // rather than taken for the server lost.
    if (conn_ && hasInputWaiting(conn_) && PQstatus(conn_) == CONNECTION_OK)
        takeNotifications();
    if (conn_ && (PQstatus(conn_) != CONNECTION_OK || hasInputWaiting(conn_))) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    const bool reused = conn_ != nullptr;
    if (!reused)
        session_ = std::make_unique<Session>();
    if (!conn_) {
        const QByteArray info = address.toUtf8();
        // A server that does not answer is said so within seconds, not after the system's long TCP timeout; one
        // that stops answering mid-store (a cable pulled) likewise, so the store's rows can wait on the station.
        const char* keys[] = {"dbname",
                              "connect_timeout",
                              "application_name",
                              "keepalives_idle",
                              "keepalives_interval",
                              "keepalives_count",
                              "tcp_user_timeout",
                              nullptr};
        const char* values[] = {info.constData(), "5", "varden", "10", "2", "3", "15000", nullptr};
        conn_ = PQconnectdbParams(keys, values, 1);
        if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
            const QString why = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QString();
            PQfinish(conn_);
            conn_ = nullptr;
            throw DatabaseError(shownAddress(address),
                                QLatin1String(UnreachableText) + shownAddress(address) + QLatin1Char('\n') + why,
                                SQLITE_CANTOPEN);
        }
    }
    try {
        // The session takes this process's settings when they are not its own already: a bulk writer may have
        // changed them since it was last used. (A round trip saved on every table opened.)
        const QByteArray settings =
            QStringLiteral("SET client_min_messages = warning; SET lock_timeout = %1; SET synchronous_commit = %2")
                .arg(TableSession::busyTimeoutMs())
                .arg(TableSession::durableWrites() ? QStringLiteral("on") : QStringLiteral("off"))
                .toUtf8();
        if (!reused || settings != session_->settings)
            exec(QString::fromUtf8(settings));
        session_->settings = settings;
        prepareDatabase();
        if (!reused)
            exec(QStringLiteral("LISTEN %1").arg(QLatin1String(CatalogueChannel)));
    } catch (...) {
        // No destructor runs for an object whose constructor failed: the connection (lost, or refused its set-up)
        // is closed here.
        PQfinish(conn_);
        conn_ = nullptr;
        throw;
    }
}

PgConnection::~PgConnection() {
    if (!conn_)
        return;
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        Result r(PQexec(conn_, "ROLLBACK"), PQclear);
    }
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) == PQTRANS_IDLE)
        pool().give(address_, conn_, std::move(session_));
    else
        PQfinish(conn_);
}

void PgConnection::fail(const QString& file, const QString& message, const char* sqlState) const {
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DatabaseError(file, QLatin1String(UnreachableText) + shownAddress(address_) + QLatin1Char('\n') + message,
                            SQLITE_IOERR);
    throw DatabaseError(file, message, engineCode(sqlState));
}

std::unique_ptr<SqlStatement> PgConnection::prepare(const QString& sql, const QString& file) {
    return std::make_unique<PgStatement>(*this, sql, file);
}

void PgConnection::exec(const QString& sql) {
    const QByteArray text = translate(sql).toUtf8();
    noteCatalogueWrite(text);
    Result r(PQexec(conn_, text.constData()), PQclear);
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(shownAddress(address_),
             QString::fromUtf8(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_)).trimmed(),
             r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr);
    changes_ = QByteArray(PQcmdTuples(r.get())).toInt();
}

QString PgConnection::quote(const QString& identifier) const {
    QString q = serverName(identifier);
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString PgConnection::qualified(const QString& /*schema*/, const QString& table) const {
    return quote(table);
}

qint64 PgConnection::dataVersion(const QString& /*schema*/, const QString& table) {
    auto s = prepare(QStringLiteral("SELECT version FROM %1 WHERE name = ?").arg(QLatin1String(VersionTable)), table);
    s->bind(1, serverName(table));
    return s->step() ? s->column(0).toLongLong() : -1;
}

qint64 PgConnection::insertRow(const QString& qualifiedTable, const QStringList& columns,
                               const std::vector<QVariant>& values, qint64 rowNumber, const QString& file) {
    // The writer holds the table (its transaction locked it), so the next place is its own.
    QString names = QString::fromLatin1(RowNumberColumn);
    QString marks = QStringLiteral("COALESCE(?::bigint, (SELECT COALESCE(MAX(%1), 0) + 1 FROM %2))")
                        .arg(QLatin1String(RowNumberColumn), qualifiedTable);
    for (const QString& c : columns) {
        names += QStringLiteral(", ") + c;
        marks += QStringLiteral(", ?");
    }
    auto s = prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                         .arg(qualifiedTable, names, marks, QLatin1String(RowNumberColumn)),
                     file);
    s->bind(1, rowNumber >= 0 ? QVariant(rowNumber) : QVariant());
    int i = 2;
    for (const QVariant& v : values)
        s->bind(i++, v);
    if (!s->step())
        throw DatabaseError(file, QStringLiteral("the row was not written"));
    return s->column(0).toLongLong();
}

qint64 PgConnection::copyRows(const QString& qualifiedTable, const QStringList& columns,
                              const std::function<bool(std::vector<QVariant>&)>& next, const QString& file) {
    const QString sql =
        QStringLiteral("COPY %1 (%2) FROM STDIN").arg(qualifiedTable, columns.join(QStringLiteral(", ")));
    Result start(PQexec(conn_, sql.toUtf8().constData()), PQclear);
    if (!start || PQresultStatus(start.get()) != PGRES_COPY_IN)
        fail(file, QString::fromUtf8(start ? PQresultErrorMessage(start.get()) : PQerrorMessage(conn_)).trimmed(),
             start ? PQresultErrorField(start.get(), PG_DIAG_SQLSTATE) : nullptr);
    // COPY's text form: a tab between values, a line per row, \N for NULL, the separators escaped.
    QByteArray buffer;
    const auto send = [&](bool last) {
        if (!buffer.isEmpty() && PQputCopyData(conn_, buffer.constData(), int(buffer.size())) != 1)
            return false;
        buffer.clear();
        return !last || PQputCopyEnd(conn_, nullptr) == 1;
    };
    qint64 rows = 0;
    std::vector<QVariant> values;
    bool sent = true;
    try {
        while (sent) {
            values.assign(size_t(columns.size()), QVariant());
            if (!next(values))
                break;
            for (size_t i = 0; i < values.size(); ++i) {
                if (i > 0)
                    buffer += '\t';
                const std::optional<QByteArray> text = textOf(values[i]);
                if (!text) {
                    buffer += "\\N";
                    continue;
                }
                for (const char c : *text) {
                    switch (c) {
                    case '\\':
                        buffer += "\\\\";
                        break;
                    case '\t':
                        buffer += "\\t";
                        break;
                    case '\n':
                        buffer += "\\n";
                        break;
                    case '\r':
                        buffer += "\\r";
                        break;
                    default:
                        buffer += c;
                    }
                }
            }
            buffer += '\n';
            ++rows;
            if (buffer.size() >= (1 << 20))
                sent = send(false);
        }
    } catch (...) {
        // The rows read so far are not written.
        PQputCopyEnd(conn_, "the rows could not be read");
        Result(PQgetResult(conn_), PQclear);
        while (PGresult* more = PQgetResult(conn_))
            PQclear(more);
        throw;
    }
    sent = sent && send(true);
    Result done(PQgetResult(conn_), PQclear);
    while (PGresult* more = PQgetResult(conn_))
        PQclear(more);
    if (!sent || !done || PQresultStatus(done.get()) != PGRES_COMMAND_OK)
        fail(file, QString::fromUtf8(done ? PQresultErrorMessage(done.get()) : PQerrorMessage(conn_)).trimmed(),
             done ? PQresultErrorField(done.get(), PG_DIAG_SQLSTATE) : nullptr);
    changes_ = int(rows);
    return rows;
}

void PgConnection::addWrittenTable(const QString& table) {
    const QString name = serverName(table);
    if (writtenTables_.contains(name))
        return;
    writtenTables_.append(name);
    // Joining a write transaction under way: held from now on, as the others since its start.
    if (inTransaction())
        exec(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quote(name)));
}

void PgConnection::beginWrite() {
    // As a writer of a table file keeps the other writers out until it commits, so here: readers go on.
    // Always in the same order, so two writers of the same tables wait for each other rather than deadlock.
    QStringList tables = writtenTables_;
    std::sort(tables.begin(), tables.end());
    QString sql = QStringLiteral("BEGIN");
    if (!tables.isEmpty()) {
        QStringList quoted;
        for (const QString& t : tables)
            quoted << quote(t);
        sql += QStringLiteral("; LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(quoted.join(QStringLiteral(", ")));
    }
    try {
        exec(sql);
    } catch (...) {
        rollbackWrite();
        throw;
    }
}

void PgConnection::commitWrite() {
    exec(QStringLiteral("COMMIT"));
}

void PgConnection::rollbackWrite() {
    if (conn_ && PQtransactionStatus(conn_) != PQTRANS_IDLE) {
        Result r(PQexec(conn_, "ROLLBACK"), PQclear);
    }
}

QString PgConnection::withDatabase(const QString& address, const QString& name) {
    const int options = address.indexOf(QLatin1Char('?'));
    const QString left = options < 0 ? address : address.left(options);
    const QString right = options < 0 ? QString() : address.mid(options);
    return left.left(left.lastIndexOf(QLatin1Char('/')) + 1) + name + right;
}

QString PgConnection::translate(const QString& sql, std::vector<int>* places) {
    static const QRegularExpression nocase(QStringLiteral("\\bCOLLATE\\s+NOCASE\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression rowid(QStringLiteral("\\browid\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression like(QStringLiteral("\\bLIKE\\b"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    out.reserve(sql.size() + 16);
    int place = 0;
    std::vector<int> used;
    QString plain;
    const auto flush = [&] {
        plain.replace(nocase, QStringLiteral("COLLATE varden_nocase"));
        plain.replace(rowid, QLatin1String(RowNumberColumn));
        // SQLite's LIKE ignores letter case.
        plain.replace(like, QStringLiteral("ILIKE"));
        // "?" and "?N" become "$N".
        for (int i = 0; i < plain.size(); ++i) {
            if (plain[i] != QLatin1Char('?')) {
                out += plain[i];
                continue;
            }
            int j = i + 1;
            while (j < plain.size() && plain[j].isDigit())
                ++j;
            // "LIKE$2" would be one name to the server.
            const QChar before = out.isEmpty() ? QChar() : out.back();
            if (before.isLetterOrNumber() || before == QLatin1Char('_') || before == QLatin1Char('$'))
                out += QLatin1Char(' ');
            int n = 0;
            if (j > i + 1) {
                n = plain.mid(i + 1, j - i - 1).toInt();
                place = std::max(place, n);
            } else {
                n = ++place;
            }
            // The server wants every place it is given a value for to be used: places are numbered anew in the
            // order they first appear, and `places` says which given value each takes.
            auto known = std::find(used.begin(), used.end(), n);
            if (known == used.end()) {
                used.push_back(n);
                known = used.end() - 1;
            }
            out += QLatin1Char('$') + QString::number(known - used.begin() + 1);
            i = j - 1;
        }
        plain.clear();
    };
    for (int i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < sql.size()) {
                if (sql[j] == c) {
                    if (j + 1 < sql.size() && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            flush();
            const QString quoted = sql.mid(i, j - i + 1);
            // Names are the server's in small letters; text stays as written.
            out += c == QLatin1Char('"') ? quoted.toLower() : quoted;
            i = j + 1;
            continue;
        }
        plain += c;
        ++i;
    }
    flush();
    if (places)
        *places = used;
    return out;
}

void PgConnection::prepareDatabase() {
    static QMutex mutex;
    static QSet<QString> prepared;
    {
        QMutexLocker lock(&mutex);
        if (prepared.contains(address_))
            return;
    }
    // Run by whoever comes first; the server serialises concurrent first runs through the advisory lock.
    exec(QStringLiteral(
             "SELECT pg_advisory_lock(7314001);"
             "CREATE TABLE IF NOT EXISTS %1 (server_name text PRIMARY KEY, file_name text NOT NULL, "
             "fields text NOT NULL, digest text);"
             "CREATE TABLE IF NOT EXISTS %2 (name text PRIMARY KEY, version bigint NOT NULL DEFAULT 0);"
             // The people deleted lately, by a digest of their code, for the stations' own files of them.
             "CREATE TABLE IF NOT EXISTS varden_erasures (digest text PRIMARY KEY, erased_at timestamptz NOT NULL);"
             "CREATE OR REPLACE FUNCTION varden_count_write() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "UPDATE %2 SET version = version + 1 WHERE name = TG_TABLE_NAME; RETURN NULL; END $$;"
             // A table's first row read with its description when it is opened: a round trip less.
             "CREATE OR REPLACE FUNCTION %3(t text) RETURNS bigint LANGUAGE plpgsql STABLE AS $$ "
             "DECLARE r bigint; BEGIN EXECUTE format('SELECT %4 FROM %I ORDER BY %4 LIMIT 1', t) INTO r; RETURN r; "
             "END $$;"
             // Every connection hears of a change of the catalogue, so the entries it knows are read anew.
             "CREATE OR REPLACE FUNCTION varden_catalogue_changed() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
             "PERFORM pg_notify('%5', ''); RETURN NULL; END $$;"
             "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'varden_catalogue_changed') THEN "
             "CREATE TRIGGER varden_catalogue_changed AFTER INSERT OR UPDATE OR DELETE OR TRUNCATE ON %1 "
             "FOR EACH STATEMENT EXECUTE FUNCTION varden_catalogue_changed(); END IF; END $$;"
             "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'varden_nocase') THEN "
             "CREATE COLLATION varden_nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false); "
             "END IF; END $$;"
             "SELECT pg_advisory_unlock(7314001)")
             .arg(QLatin1String(CatalogueTable), QLatin1String(VersionTable), QLatin1String(FirstRowFunction),
                  QLatin1String(RowNumberColumn), QLatin1String(CatalogueChannel)));
    QMutexLocker lock(&mutex);
    prepared.insert(address_);
}

void PgConnection::loadColumns(unsigned tableOid) {
    std::vector<ColumnInfo>& list = columns_[tableOid];
    auto s = prepare(QStringLiteral("SELECT a.attnum, a.attname, t.fields FROM pg_attribute a "
                                    "JOIN pg_class c ON c.oid = a.attrelid "
                                    "LEFT JOIN %1 t ON t.server_name = c.relname "
                                    "WHERE a.attrelid = ?::oid AND a.attnum > 0 AND NOT a.attisdropped")
                         .arg(QLatin1String(CatalogueTable)),
                     address_);
    s->bind(1, qint64(tableOid));
    while (s->step()) {
        const int number = int(s->column(0).toLongLong());
        const QString name = s->columnText(1);
        if (number > int(list.size()))
            list.resize(size_t(number));
        ColumnInfo& info = list[size_t(number - 1)];
        info.name = name;
        // The layout's own spelling and type, from the catalogue; a column it does not describe keeps the server's.
        for (const QString& line : s->columnText(2).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString fieldName = line.section(QLatin1Char('\t'), 0, 0);
            if (serverName(fieldName) == name) {
                info.name = fieldName;
                info.declaredType = line.section(QLatin1Char('\t'), 1);
            }
        }
    }
}

PgConnection::ColumnInfo PgConnection::columnInfo(unsigned tableOid, int column) {
    if (!columns_.contains(tableOid))
        loadColumns(tableOid);
    const std::vector<ColumnInfo>& list = columns_[tableOid];
    return column >= 1 && size_t(column) <= list.size() ? list[size_t(column - 1)] : ColumnInfo{};
}

void PgConnection::takeNotifications() {
    if (!PQconsumeInput(conn_))
        return; // the connection is lost: the next command says so
    while (PGnotify* n = PQnotifies(conn_)) {
        if (qstrcmp(n->relname, CatalogueChannel) == 0)
            session_->catalogue.clear();
        PQfreemem(n);
    }
}

void PgConnection::noteCatalogueWrite(const QByteArray& sql) {
    if (session_->catalogue.isEmpty() || !sql.contains(CatalogueTable))
        return;
    static const QRegularExpression write(QStringLiteral("\\b(INSERT|UPDATE|DELETE|DROP|TRUNCATE|ALTER)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (QString::fromUtf8(sql).contains(write))
        session_->catalogue.clear();
}

const PgConnection::CatalogueEntry* PgConnection::knownEntry(const QString& serverName) {
    takeNotifications();
    const auto it = session_->catalogue.constFind(serverName);
    return it == session_->catalogue.constEnd() ? nullptr : &*it;
}

void PgConnection::rememberEntry(const QString& serverName, const CatalogueEntry& entry) {
    session_->catalogue.insert(serverName, entry);
}

PGresult* PgConnection::run(const QByteArray& sql, const std::vector<const char*>& values) {
    noteCatalogueWrite(sql);
    // One statement whose result's columns cannot change with a table's structure ("SELECT *" could: the server
    // refuses to run such a prepared statement once a column is added), of a kind the server prepares.
    static const QRegularExpression preparable(QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    const bool prepare = !sql.contains('*') && !sql.contains(';') && QString::fromUtf8(sql).contains(preparable);
    if (!prepare)
        return PQexecParams(conn_, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    QByteArray name = session_->prepared.value(sql);
    if (name.isEmpty()) {
        // Preparing costs a round trip of its own: a statement is prepared when it comes a second time.
        if (!session_->seen.contains(sql)) {
            if (session_->seen.size() >= MaxPrepared)
                session_->seen.clear();
            session_->seen.insert(sql);
            return PQexecParams(conn_, sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr,
                                0);
        }
        session_->seen.remove(sql);
        // Statements are kept for the connection's life; a connection that has gathered very many lets them go.
        if (session_->prepared.size() >= MaxPrepared) {
            Result drop(PQexec(conn_, "DEALLOCATE ALL"), PQclear);
            if (!drop || PQresultStatus(drop.get()) != PGRES_COMMAND_OK)
                return drop.release();
            session_->prepared.clear();
        }
        const QByteArray candidate = "varden_s" + QByteArray::number(session_->nextName++);
        Result made(PQprepare(conn_, candidate.constData(), sql.constData(), 0, nullptr), PQclear);
        if (!made || PQresultStatus(made.get()) != PGRES_COMMAND_OK)
            return made.release();
        session_->prepared.insert(sql, candidate);
        name = candidate;
    }
    return PQexecPrepared(conn_, name.constData(), int(values.size()), values.data(), nullptr, nullptr, 0);
}
