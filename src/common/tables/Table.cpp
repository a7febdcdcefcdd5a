#include "Table.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "FieldValue.h"
#include "PgConnection.h"
#include "ServerArchive.h"
#include "TableFiles.h"

#include <QFileInfo>
#include <algorithm>

Table::Table(const QString& dir, const QString& fileName) : dir_(dir) {
    fileName_ = fileName;
}

Table::~Table() = default;

SqlConnection& Table::connection() const {
    requireOpen();
    return *db_;
}

void Table::requireOpen() const {
    if (state_ == State::Closed)
        throw DatabaseError(fileName_, QStringLiteral("the table is not open"));
}

void Table::requireBrowse(const char* what) const {
    requireOpen();
    if (state_ != State::Browse)
        throw DatabaseError(fileName_,
                            QStringLiteral("cannot %1 while a row is being written").arg(QLatin1String(what)));
}

void Table::open() {
    if (isOpen())
        return;
    const QString server = ServerArchive::addressFor(dir_, fileName_);
    if (server.isEmpty()) {
        path_ = TableFiles::resolveOrThrow(dir_, fileName_);
        ownDb_ = std::make_unique<Connection>(path_, Connection::Mode::OpenExisting);
    } else {
        path_ = server;
        ownDb_ = std::make_unique<PgConnection>(server);
    }
    db_ = ownDb_.get();
    try {
        finishOpen(QStringLiteral("main"));
    } catch (...) {
        db_ = nullptr;
        ownDb_.reset();
        throw;
    }
}

void Table::openOn(SqlConnection& db, const QString& schema) {
    if (isOpen())
        return;
    path_ = db.path();
    db_ = &db;
    try {
        finishOpen(schema);
    } catch (...) {
        db_ = nullptr;
        throw;
    }
}

QString Table::qualified() const {
    return db_->qualified(schema_, tableName_);
}

QString Table::column(int pos) const {
    return db_->quote(field(pos).name);
}

QString Table::columnList() const {
    QString list;
    for (int i = 0; i < fieldCount(); ++i)
        list += (i ? QStringLiteral(", ") : QString()) + column(i);
    return list;
}

void Table::finishOpen(const QString& schema) {
    schema_ = schema;
    const TableFiles::Contents c = TableFiles::inspect(*db_, fileName_, schema_);
    tableName_ = c.tableName;
    fields_ = c.fields;
    protected_ = c.isProtected;
    db_->addWrittenTable(tableName_);
    state_ = State::Browse;
    // The first row is current; the others are learnt when needed.
    rowids_.clear();
    rowidsRead_ = false;
    pinned_ = -1;
    placePending_ = false;
    firstPending_ = false;
    pos_ = 0;
    eof_ = bof_ = true;
    if (c.firstRowRead) {
        if (c.firstRow >= 0)
            pin(c.firstRow);
    } else {
        firstPending_ = true;
        // A table file is read at once, so a damaged one says so when it is opened.
        if (db_->backend() != SqlConnection::Backend::Postgres)
            settle();
    }
    loaded_ = false;
}

void Table::settle() const {
    if (!firstPending_)
        return;
    firstPending_ = false;
    qint64 first = -1;
    if (rowidsRead_) {
        if (!rowids_.empty())
            first = rowids_.front();
    } else {
        const QString rn = db_->rowNumber();
        auto s = db_->prepare(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2 LIMIT 1").arg(qualified(), rn), fileName_);
        if (s->step())
            first = s->column(0).toLongLong();
    }
    if (first < 0)
        return; // no row: as opened
    pinned_ = first;
    placePending_ = true;
    loaded_ = false;
    eof_ = bof_ = false;
}

void Table::close() {
    // A table of a group leaves the group's transaction to the group.
    if (ownDb_)
        while (ownDb_->inTransaction())
            ownDb_->rollback();
    readRow_.reset();
    db_ = nullptr;
    ownDb_.reset();
    state_ = State::Closed;
    rowids_.clear();
    rowidsRead_ = false;
    pinned_ = -1;
    placePending_ = false;
    firstPending_ = false;
    row_.clear();
    loaded_ = false;
    eof_ = bof_ = true;
}

qint64 Table::dataVersion() const {
    return db_->dataVersion(schema_, tableName_);
}

void Table::loadRowids() const {
    rowids_.clear();
    rowidsRead_ = true;
    // Read before the rows: a write landing in between makes the next comparison fail, never pass wrongly.
    rowidsVersion_ = dataVersion();
    auto s = db_->prepare(QStringLiteral("SELECT %2 FROM %1 ORDER BY %2").arg(qualified(), db_->rowNumber()), fileName_);
    while (s->step())
        rowids_.push_back(s->column(0).toLongLong());
}

// Reads the rowids if still unread and finds the pinned row's place among them (the next row's when another
// program deleted it meanwhile).
void Table::learnRowids() const {
    if (!rowidsRead_)
        loadRowids();
    settle();
    if (placePending_) {
        const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), pinned_);
        pos_ = rowids_.empty() ? 0 : int(std::min<size_t>(size_t(it - rowids_.begin()), rowids_.size() - 1));
        placePending_ = false;
    }
}

int Table::rowCount() const {
    if (state_ != State::Closed)
        learnRowids();
    return int(rowids_.size());
}

bool Table::hasRows() const {
    settle();
    if (state_ != State::Closed && (!rowidsRead_ || placePending_))
        return pinned_ >= 0;
    return !rowids_.empty();
}

// Makes a row current by its rowid, leaving its place to be learnt when asked for.
void Table::pin(qint64 rowid) {
    firstPending_ = false;
    pinned_ = rowid;
    placePending_ = true;
    loaded_ = false;
    eof_ = bof_ = false;
}

void Table::refresh() {
    requireBrowse("refresh");
    learnRowids();
    const qint64 keep = rowids_.empty() ? -1 : rowids_[size_t(pos_)];
    loadRowids();
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), keep);
    eof_ = bof_ = rowids_.empty();
    setPosition(rowids_.empty() ? 0 : int(std::min<size_t>(size_t(it - rowids_.begin()), rowids_.size() - 1)));
}

qint64 Table::currentRowid() const {
    requireRow();
    if (!rowidsRead_ || placePending_)
        return pinned_;
    return rowids_[size_t(pos_)];
}

void Table::loadCurrent() const {
    if (loaded_)
        return;
    row_.assign(fields_.size(), QVariant());
    if (hasRows()) {
        if (!readRow_)
            readRow_ = db_->prepare(
                QStringLiteral("SELECT %2 FROM %1 WHERE %3 = ?").arg(qualified(), columnList(), db_->rowNumber()),
                fileName_);
        SqlStatement& s = *readRow_;
        s.bind(1, currentRowid());
        if (s.step())
            for (int i = 0; i < s.columnCount() && i < int(row_.size()); ++i)
                row_[size_t(i)] = s.column(i);
        s.reset(); // no read lock outlives the read
    }
    loaded_ = true;
}

QVariant Table::storedValue(int pos) const {
    requireOpen();
    if (state_ == State::Insert)
        return row_[size_t(pos)];
    loadCurrent();
    return row_[size_t(pos)];
}

void Table::startNewRow() {
    row_.assign(fields_.size(), QVariant());
    dirty_.assign(fields_.size(), false);
    loaded_ = true;
    state_ = State::Insert;
}

void Table::append() {
    requireBrowse("append");
    insertBefore_ = -1;
    startNewRow();
}

void Table::insert() {
    requireBrowse("insert");
    insertBefore_ = !hasRows() || eof_ ? -1 : currentRowid();
    startNewRow();
}

void Table::edit() {
    requireBrowse("edit");
    requireRow();
    loaded_ = false;
    loadCurrent();
    dirty_.assign(fields_.size(), false);
    state_ = State::Edit;
}

void Table::setValue(int pos, const QVariant& value) {
    requireOpen();
    const FieldDef& f = field(pos);
    if (state_ != State::Edit && state_ != State::Insert)
        throw DatabaseError(fileName_, QStringLiteral("the table is not in edit or insert mode"));
    row_[size_t(pos)] = FieldValue::toStored(value, f, fileName_);
    dirty_[size_t(pos)] = true;
}

void Table::cancel() {
    requireOpen();
    state_ = State::Browse;
    loaded_ = false;
}

void Table::post() {
    requireOpen();
    if (state_ == State::Browse)
        return;
    std::vector<int> cols;
    for (int i = 0; i < fieldCount(); ++i)
        if (dirty_[size_t(i)])
            cols.push_back(i);
    const QString table = qualified();

    if (state_ == State::Edit) {
        const qint64 rowid = currentRowid();
        if (!cols.empty()) {
            QString set;
            for (int c : cols)
                set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + column(c) + QStringLiteral(" = ?");
            auto s = db_->prepare(
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, set, db_->rowNumber()), fileName_);
            int i = 1;
            for (int c : cols)
                s->bind(i++, row_[size_t(c)]);
            s->bind(i, rowid);
            s->step();
            requireOneChange("write");
        }
        state_ = State::Browse;
        loaded_ = false;
        return;
    }

    // A new row: at the end, or before a given row, shifting the later rows one place on.
    bool rowidsKnown = false;
    const qint64 before = insertBefore_;
    inTransaction([&] {
        rowidsKnown = rowidsRead_ && dataVersion() == rowidsVersion_;
        qint64 rowid = -1;
        const QString rn = db_->rowNumber();
        if (insertBefore_ >= 0) {
            auto shift1 = db_->prepare(
                QStringLiteral("UPDATE %1 SET %2 = -(%2 + 1) WHERE %2 >= ?").arg(table, rn), fileName_);
            shift1->bind(1, insertBefore_);
            shift1->step();
            db_->exec(QStringLiteral("UPDATE %1 SET %2 = -%2 WHERE %2 < 0").arg(table, rn));
            rowid = insertBefore_;
        }
        QStringList names;
        std::vector<QVariant> values;
        for (int c : cols) {
            names << column(c);
            values.push_back(row_[size_t(c)]);
        }
        rowid = db_->insertRow(table, names, values, rowid, fileName_);
        insertBefore_ = rowid;
        // The server counts this connection's own writes too: the rows known before it are known after it, since
        // the transaction keeps every other writer of the table out.
        if (rowidsKnown && db_->backend() == SqlConnection::Backend::Postgres)
            rowidsVersion_ = dataVersion();
    });
    const qint64 rowid = insertBefore_;
    insertBefore_ = -1;
    state_ = State::Browse;
    if (!rowidsRead_) {
        pin(rowid); // the rowids are read when needed, this one among them
        return;
    }
    if (!rowidsKnown) {
        loadRowids();
    } else if (before >= 0) {
        // The rows from `before` on moved one place on; the new row took its rowid.
        const auto from = std::lower_bound(rowids_.begin(), rowids_.end(), before);
        for (auto i = from; i != rowids_.end(); ++i)
            ++*i;
        rowids_.insert(from, rowid);
    } else if (rowids_.empty() || rowid > rowids_.back()) {
        rowids_.push_back(rowid);
    } else {
        loadRowids(); // SQLite reused a lower rowid (the highest possible one is taken)
    }
    const auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    eof_ = bof_ = false;
    setPosition(int(it - rowids_.begin()));
}

void Table::remove() {
    requireBrowse("delete");
    const qint64 rowid = currentRowid();
    learnRowids();
    const QString rn = db_->rowNumber();
    auto s = db_->prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(qualified(), rn), fileName_);
    s->bind(1, rowid);
    s->step();
    if (db_->changes() != 1) {
        // Gone already (another program deleted it since it was located), or still there where a rowid lookup does
        // not reach it: a scan tells which.
        auto scan = db_->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 + 0 = ?").arg(qualified(), rn), fileName_);
        scan->bind(1, rowid);
        if (scan->step())
            requireOneChange("delete");
    }
    // A row another program deleted since it was located is not in the list: the next one is already in its place.
    if (!rowids_.empty() && rowids_[size_t(pos_)] == rowid)
        rowids_.erase(rowids_.begin() + pos_);
    if (rowids_.empty()) {
        eof_ = bof_ = true;
        setPosition(0);
    } else {
        eof_ = pos_ >= int(rowids_.size());
        setPosition(std::min(pos_, int(rowids_.size()) - 1));
    }
}

void Table::emptyTable() {
    requireBrowse("empty the table");
    db_->exec(QStringLiteral("DELETE FROM %1").arg(qualified()));
    rowids_.clear();
    rowidsRead_ = true;
    placePending_ = false;
    firstPending_ = false;
    pinned_ = -1;
    resetPosition();
}

bool Table::locate(const QString& keyFields, const QVariantList& values) {
    requireBrowse("locate");
    const std::vector<int> idx = keyFieldIndexes(keyFields, int(values.size()));
    QString where;
    std::vector<QVariant> binds;
    for (size_t k = 0; k < idx.size(); ++k) {
        const FieldDef& f = field(idx[k]);
        const QString col = db_->quote(f.name);
        const QVariant v = FieldValue::toStored(values[int(k)], f, fileName_);
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        if (v.isNull() || (f.type == FieldType::Text && v.toString().isEmpty())) {
            where += QStringLiteral("(%1 IS NULL OR %1 = '')").arg(col);
        } else if (f.type == FieldType::Text) {
            // Compared as text whatever the stored type, byte for byte (case-sensitive); a column of text affinity
            // holds only text, and compared as it stands its index finds the row.
            where += (f.textAffinity ? QStringLiteral("%1 = ?") : QStringLiteral("CAST(%1 AS TEXT) = ?")).arg(col);
            binds.push_back(v.toString());
        } else {
            where += QStringLiteral("%1 = ?").arg(col);
            binds.push_back(v);
        }
    }
    // The row's fields come with its place: the row found is read in the same statement (a round trip less on
    // the server), as it stood when it was found.
    auto s = db_->prepare(QStringLiteral("SELECT %3, %4 FROM %1 WHERE %2 ORDER BY %3 LIMIT 1")
                              .arg(qualified(), where, db_->rowNumber(), columnList()),
                          fileName_);
    for (size_t i = 0; i < binds.size(); ++i)
        s->bind(int(i) + 1, binds[i]);
    if (!s->step())
        return false;
    const qint64 rowid = s->column(0).toLongLong();
    std::vector<QVariant> found(fields_.size());
    for (int i = 1; i < s->columnCount() && i <= int(found.size()); ++i)
        found[size_t(i - 1)] = s->column(i);
    s->reset();
    const auto current = [&] {
        row_ = std::move(found);
        loaded_ = true;
    };
    if (!rowidsRead_) {
        pin(rowid);
        current();
        return true;
    }
    auto it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
    if (it == rowids_.end() || *it != rowid) {
        // Written by another program since we opened: learn the rows anew.
        loadRowids();
        it = std::lower_bound(rowids_.begin(), rowids_.end(), rowid);
        if (it == rowids_.end() || *it != rowid)
            return false;
    }
    eof_ = bof_ = false;
    setPosition(int(it - rowids_.begin()));
    current();
    return true;
}

void Table::editOrAppend(const QString& keyFields, const QVariantList& values) {
    if (locate(keyFields, values)) {
        edit();
        return;
    }
    append();
    const std::vector<int> idx = keyFieldIndexes(keyFields, int(values.size()));
    for (size_t k = 0; k < idx.size(); ++k)
        setValue(idx[k], values[int(k)]);
}

void Table::requireOneChange(const char* what) const {
    // A damaged file can show a row to a scan that its rowid lookup then misses: the statement succeeds and
    // changes nothing.
    if (db_->changes() != 1)
        throw DatabaseError(
            fileName_,
            QStringLiteral("the row to %1 was not found; the table file may be damaged").arg(QLatin1String(what)));
}
