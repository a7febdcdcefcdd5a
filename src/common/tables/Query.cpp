#include "Query.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "FieldValue.h"
#include "Statement.h"
#include "TableFiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sqlite3.h>

Query::Query(const QString& dir, const QString& sql) : dir_(dir) {
    fileName_ = QStringLiteral("query");
    if (!sql.isEmpty())
        setSql(sql);
}

Query::~Query() = default;

void Query::setSql(const QString& sql) {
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
        if (c == QLatin1Char(':') && i + 1 < s.size() && (s[i + 1].isLetter() || s[i + 1] == QLatin1Char('_'))) {
            int j = i + 1;
            while (j < s.size() &&
                   (isNameChar(s[j]) || (s[j] == QLatin1Char('.') && j + 1 < s.size() && isNameChar(s[j + 1]))))
                ++j;
            paramNames_.push_back(s.mid(i + 1, j - i - 1));
            prepared_ += QStringLiteral("?%1").arg(paramNames_.size());
            i = j;
            continue;
        }
        prepared_ += c;
        ++i;
    }
    params_.assign(paramNames_.size(), QVariant());
}

void Query::setParam(int pos, const QVariant& value) {
    if (pos < 0 || pos >= paramCount())
        throw DatabaseError(fileName_, QStringLiteral("the query has no parameter %1").arg(pos));
    params_[size_t(pos)] = value;
}

void Query::setParam(const QString& name, const QVariant& value) {
    bool found = false;
    for (int i = 0; i < paramCount(); ++i)
        if (paramNames_[size_t(i)].compare(name, Qt::CaseInsensitive) == 0) {
            params_[size_t(i)] = value;
            found = true;
        }
    if (!found)
        throw DatabaseError(fileName_, QStringLiteral("the query has no parameter '%1'").arg(name));
}

// Prepares the statement, attaching the table file of every table name SQLite does not know yet.
template <typename Fn> void Query::withStatement(Fn&& fn) {
    if (!db_)
        db_ = std::make_unique<Connection>(QString(), Connection::Mode::InMemory);
    static const QRegularExpression noTable(QStringLiteral("no such table: (?:\\w+\\.)?(.+)$"));
    for (int attempt = 0; attempt < 64; ++attempt) {
        std::unique_ptr<Statement> st;
        try {
            st = std::make_unique<Statement>(db_->handle(), prepared_, fileName_);
        } catch (const DatabaseError& e) {
            const auto m = noTable.match(e.message());
            if (!m.hasMatch())
                throw;
            const QString name = m.captured(1).trimmed();
            QString path;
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
            const QString schema = QStringLiteral("t%1").arg(attached_.size());
            Statement attach(db_->handle(), QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema), fileName_);
            attach.bind(1, path);
            attach.step();
            attached_ << schema;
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
    withStatement([this](Statement& st) {
        fields_.clear();
        for (int c = 0; c < st.columnCount(); ++c) {
            const QString decl = st.columnDeclaredType(c);
            fields_.push_back(decl.isEmpty() ? FieldDef{st.columnName(c), FieldType::Text, 0}
                                             : FieldDef::fromSqlType(st.columnName(c), decl));
        }
        const size_t columns = fields_.size();
        while (st.step()) {
            for (size_t c = 0; c < columns; ++c)
                cells_.push_back(st.column(int(c)));
            ++rowCount_;
        }
        // Expression columns take the kind of number they hold.
        for (size_t c = 0; c < columns; ++c) {
            if (!st.columnDeclaredType(int(c)).isEmpty())
                continue;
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
    open_ = true;
    resetPosition();
}

void Query::forEachRow(const std::function<void(const Statement&)>& row) {
    close();
    withStatement([&row](Statement& st) {
        while (st.step())
            row(st);
    });
}

int Query::execute() {
    close();
    int changed = 0;
    withStatement([&](Statement& st) {
        while (st.step()) {
        }
        changed = db_->changes();
    });
    return changed;
}

void Query::close() {
    cells_.clear();
    cells_.shrink_to_fit();
    rowCount_ = 0;
    open_ = false;
    eof_ = bof_ = true;
    pos_ = 0;
}
