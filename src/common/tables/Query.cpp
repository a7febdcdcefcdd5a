/*
 * Runs SQL written against the archive's tables, either on the archive server or on an in-memory
 * SQLite database to which the station's table files are attached as the statement needs them.
 * setSql turns ":name" parameters into numbered places, the setParam overloads fill their values,
 * and withStatement picks the backend by whether any word of the SQL names a station table. open
 * keeps every row in cells_ with a field list, forEachRow hands rows over without keeping them,
 * and execute runs a write, first trying an INSERT ... SELECT that reads server tables into a
 * station's table file. Each of these calls close first, so a new run drops the previous result.
 */
#include "Query.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "FieldValue.h"
#include "PgConnection.h"
#include "ServerArchive.h"
#include "Statement.h"
#include "TableFiles.h"
#include "TableSession.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

Query::Query(const QString& dir, const QString& sql) : dir_(dir) {
    // The name that every DatabaseError raised by the query itself carries, in place of a table
    // file's name.
    fileName_ = QStringLiteral("query");
    // An empty text leaves the query unparsed until setSql is called.
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QString& sql) {
    // Closing first drops the old statement's buffered rows before the text changes.
    close();
    sql_ = sql;
    parse();
}

// Turns every ":name" outside quotes into a numbered place "?n", remembering the names in order.
void Query::parse() {
    paramNames_.clear();
    prepared_.clear();
    const QString& s = sql_;
    const auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < s.size();) {
        const QChar c = s[i];
        // A quoted string or identifier is copied whole, so a colon inside it is no parameter; a
        // doubled quote stays inside it, and an unclosed one runs to the end, after which i passes
        // the end and the loop stops.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < s.size()) {
                if (s[j] == c) {
                    if (j + 1 < s.size() && s[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            prepared_ += s.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        // A colon starts a parameter only when a letter or underscore follows, so ":1" or ": x"
        // stay as written; a dot is kept in the name only when a name character follows it.
        if (c == QLatin1Char(':') && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < s.size() &&
                   (isNameChar(s[j]) || (s[j] == QLatin1Char('.') && j + 1 < s.size() && isNameChar(s[j + 1]))))
                ++j;
            paramNames_.push_back(s.mid(i + 1, j - i - 1));
            // Every occurrence gets its own number, even a repeated name: "a = :x OR b = :x"
            // becomes "a = ?1 OR b = ?2" with names {x, x}.
            prepared_ += QStringLiteral("?%1").arg(paramNames_.size());
            i = j;
            continue;
        }
        prepared_ += c;
        ++i;
    }
    // Earlier values are dropped: every place starts as a null QVariant.
    params_.assign(paramNames_.size(), QVariant());
}

void Query::setParam(int pos, const QVariant& value) {
    // pos counts from 0 here, while the statement's places count from 1.
    if (pos < 0 || pos >= paramCount())
        throw DatabaseError(fileName_, QStringLiteral("the query has no parameter %1").arg(pos));
    params_[size_t(pos)] = value;
}

void Query::setParam(const QString& name, const QVariant& value) {
    // Matching ignores case and sets every place with that name, so in the example above setting
    // "X" fills both ?1 and ?2.
    bool found = false;
    for (int i = 0; i < paramCount(); ++i)
        if (paramNames_[size_t(i)].compare(name, Qt::CaseInsensitive) == 0) {
            params_[size_t(i)] = value;
            found = true;
        }
    if (!found)
        throw DatabaseError(fileName_, QStringLiteral("the query has no parameter '%1'").arg(name));
}

template <typename Fn> void Query::withStatement(Fn&& fn) {
    // An empty address means the directory has no server, so everything runs locally.
    const QString server = ServerArchive::address(dir_);
    if (!server.isEmpty()) {
        // The station's own tables are files here; every other table is the server's.
        static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
        bool local = false;
        // Scans the raw text word by word, strings and keywords included; one station table name
        // sends the whole statement down the local path.
        for (auto it = word.globalMatch(sql_); it.hasNext() && !local;)
            local = ServerArchive::isStationTable(it.next().captured(0));
        if (!local) {
            withServerStatement(server, std::forward<Fn>(fn));
            return;
        }
    }
    withLocalStatement(std::forward<Fn>(fn));
}

template <typename Fn> void Query::withServerStatement(const QString& address, Fn&& fn) {
    // A kept connection is reused only when it is a server one; otherwise one to `address` is
    // opened in its place.
    if (!db_ || db_->backend() != SqlConnection::Backend::Postgres)
        db_ = std::make_unique<PgConnection>(address);
    // A protected table the statement names must be open to this session, as its file would have to be.
    {
        // Reads every protected table's catalogue entry on each run; a table counts as named when
        // its server name appears as a whole word in the SQL, in any case, and the error names its
        // file.
        auto s = db_->prepare(QStringLiteral("SELECT server_name, file_name, digest FROM %1 WHERE digest IS NOT NULL")
                                  .arg(QLatin1String(PgConnection::CatalogueTable)),
                              fileName_);
        while (s->step()) {
            const QRegularExpression named(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(s->columnText(0))),
                                           QRegularExpression::CaseInsensitiveOption);
            if (named.match(sql_).hasMatch() && !TableSession::hasPasswordDigest(s->columnText(2)))
                throw DatabaseError(s->columnText(1),
                                    QStringLiteral("the table is protected and no valid password was given"));
        }
    }
    std::unique_ptr<SqlStatement> st = db_->prepare(prepared_, fileName_);
    // Values bind to places 1..n in the order parse numbered them.
    for (int i = 0; i < paramCount(); ++i)
        st->bind(i + 1, params_[size_t(i)]);
    fn(*st);
}

// Prepares the statement, attaching the table file of every table name SQLite does not know yet.
template <typename Fn> void Query::withLocalStatement(Fn&& fn) {
    if (!db_ || db_->backend() != SqlConnection::Backend::Sqlite)
        db_ = std::make_unique<Connection>(QString(), Connection::Mode::InMemory);
    auto& db = static_cast<Connection&>(*db_);
    static const QRegularExpression noTable(QStringLiteral("no such table: (?:\\w+\\.)?(.+)$"));
    // Each prepare that fails on a missing table attaches one file and retries; after 64 attempts
    // the loop gives up with "too many tables".
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::unique_ptr<Statement> st;
        try {
            st = std::make_unique<Statement>(db.handle(), prepared_, fileName_);
        } catch (const DatabaseError& e) {
            const auto m = noTable.match(e.message());
            // Any other prepare error is rethrown unchanged.
            if (!m.hasMatch())
                throw;
            // The pattern drops a schema prefix such as "main." from the reported name.
            const QString name = m.captured(1).trimmed();
            QString path;
            // Tries the name as written, then with ".db", then ".dbf"; the first that
            // TableFiles::resolve finds in dir_ wins.
            for (const QString& candidate : {name, name + QStringLiteral(".db"), name + QStringLiteral(".dbf")}) {
                path = TableFiles::resolve(dir_, candidate);
                if (!path.isEmpty())
                    break;
            }
            if (path.isEmpty())
                throw DatabaseError(name, QStringLiteral("table file not found"));
            {
                // The file must be a table of ours, open to this session, before the query may read it.
                Connection check(path, Connection::Mode::OpenExisting);
                TableFiles::inspect(check, QFileInfo(path).fileName());
            }
            // Schemas are named t0, t1, ... by how many files this query has attached so far, so
            // each attach gets a fresh name.
            const QString schema = QStringLiteral("t%1").arg(attached_.size());
            Statement attach(db.handle(), QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), fileName_);
            attach.bind(1, path);
            attach.step();
            attached_ << schema;
            // Retries with the file attached; a further failure names the next missing table.
            continue;
        }
        for (int i = 0; i < paramCount(); ++i)
            st->bind(i + 1, params_[size_t(i)]);
        fn(*st);
        return;
    }
    throw DatabaseError(fileName_, QStringLiteral("too many tables in one query"));
}

void Query::open() {
    close();
    withStatement([this](SqlStatement& st) {
        fields_.clear();
        // The server's row-place column is the engine's own: "SELECT *" shows the layout's fields only.
        std::vector<int> shown;
        for (int c = 0; c < st.columnCount(); ++c) {
            // The skipped column is left out of shown, so shown[c] gives the statement column
            // behind field c.
            if (st.columnName(c).compare(QLatin1String(PgConnection::RowNumberColumn), Qt::CaseInsensitive) == 0)
                continue;
            shown.push_back(c);
            const QString decl = st.columnDeclaredType(c);
            // A column with no declared type, such as an expression, starts as Text with width 0
            // and may be retyped below.
            fields_.push_back(decl.isEmpty() ? FieldDef{st.columnName(c), FieldType::Text, 0}
                                             : FieldDef::fromSqlType(st.columnName(c), decl));
        }
        // The count of shown columns, which is also the stride of one row in cells_.
        const size_t columns = fields_.size();
        while (st.step()) {
            // Cells are kept row after row: with 3 shown columns, row r's field c is at cells_[r*3
            // + c].
            for (int c : shown)
                cells_.push_back(st.column(c));
            ++rowCount_;
        }
        // Expression columns take the kind of number they hold.
        for (size_t c = 0; c < columns; ++c) {
            if (!st.columnDeclaredType(shown[c]).isEmpty())
                continue;
            // Walks column c down the rows (c, c+columns, ...) and lets the first non-null value
            // decide; a column null in every row, or holding text, stays Text.
            for (size_t at = c; at < cells_.size(); at += columns) {
                const QVariant& v = cells_[at];
                if (v.isNull())
                    continue;
                if (v.typeId() == QMetaType::LongLong)
                    fields_[c].type = FieldType::Integer;
                else if (v.typeId() == QMetaType::Double)
                    fields_[c].type = FieldType::Float;
                break;
            }
        }
    });
    // Set only after withStatement returns, so an exception leaves the query closed by the close()
    // above.
    open_ = true;
    resetPosition();
}

void Query::forEachRow(const std::function<void(const SqlStatement&)>& row) {
    close();
    withStatement([&row](SqlStatement& st) {
        // Rows are not kept; `row` must read what it needs from the statement during the call.
        while (st.step())
            row(st);
    });
}

bool Query::copyFromServer(int* changed) {
    const QString server = ServerArchive::address(dir_);
    if (server.isEmpty())
        return false;
    // Group 1 is the target, plain or double-quoted, group 2 the optional column list with its
    // parentheses, group 3 the SELECT to the end; it matches prepared_, so parameters are already
    // numbered places.
    static const QRegularExpression copy(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\"[^\"]+\"|[A-Za-z_][A-Za-z0-9_]*)\\s*(\\([^)]*\\))?\\s*(SELECT\\b.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = copy.match(prepared_);
    if (!m.hasMatch())
        return false;
    QString target = m.captured(1);
    if (target.startsWith(QLatin1Char('"')))
        target = target.mid(1, target.size() - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    const QString select = m.captured(3);
    for (auto it = word.globalMatch(select); it.hasNext();)
        if (ServerArchive::isStationTable(it.next().captured(0)))
            return false; // reads a station's table too: not a copy from the server
    // Only a station target needs this path; any other target is left to the ordinary statement.
    if (!ServerArchive::isStationTable(target))
        return false;

    QString path;
    for (const QString& candidate : {target, target + QStringLiteral(".db"), target + QStringLiteral(".dbf")}) {
        path = TableFiles::resolve(dir_, candidate);
        if (!path.isEmpty())
            break;
    }
    if (path.isEmpty())
        throw DatabaseError(target, QStringLiteral("table file not found"));
    Connection file(path, Connection::Mode::OpenExisting);
    // Checks the file as a query would and yields the table name inside it, which the INSERT
    // writes to.
    const TableFiles::Contents c = TableFiles::inspect(file, QFileInfo(path).fileName());
    const QString columns = m.captured(2);

    PgConnection db(server);
    auto read = db.prepare(select, fileName_);
    for (int i = 0; i < paramCount(); ++i)
        read->bind(i + 1, params_[size_t(i)]);
    // The SELECT's column count sets the number of marks: 3 gives "?, ?, ?"; the INSERT's column
    // list, if given, must name as many.
    const int width = read->columnCount();
    QString marks;
    for (int i = 0; i < width; ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    int rows = 0;
    // All rows go in within one transaction of the file; an error thrown inside escapes before
    // *changed is written.
    file.inTransaction([&] {
        Statement write(file.handle(),
                        QStringLiteral("INSERT INTO %1 %2 VALUES (%3)")
                            .arg(file.qualified(QStringLiteral("main"), c.tableName), columns, marks),
                        QFileInfo(path).fileName());
        while (read->step()) {
            for (int i = 0; i < width; ++i)
                write.bind(i + 1, read->column(i));
            write.step();
            // Resetting lets the same prepared INSERT take the next row's values.
            write.reset();
            ++rows;
        }
    });
    *changed = rows;
    return true;
}

int Query::execute() {
    close();
    int changed = 0;
    // A false return means nothing was written and the statement runs the ordinary way.
    if (copyFromServer(&changed))
        return changed;
    withStatement([&](SqlStatement& st) {
        // Steps to the end, discarding any rows, so the statement's writes are all done before the
        // count is read.
        while (st.step()) {
        }
        // The count comes from the connection that ran the statement; for the server it is what
        // noteChanges last recorded.
        changed = db_->changes();
    });
    return changed;
}

void Query::close() {
    cells_.clear();
    // Returns the memory of a large result, not only its elements.
    cells_.shrink_to_fit();
    rowCount_ = 0;
    open_ = false;
    // Both flags true mark a closed query as having no current row.
    eof_ = bof_ = true;
    pos_ = 0;
}
