/*
 * Exposes one dictionary table as a single-column Qt model and as a cursor with staged editing.
 * run() copies the list or search query's result into rows_, keeping every field of each row,
 * while the model shows only the name field. edit() and insert() take a snapshot in original_ and
 * switch the state; setValue() changes the staged row. post(), postNumbered() or cancel() then end
 * the write: the posts write through the definition's SQL or through Table and re-read the data
 * with reopen(). current_ is kept by this class rather than by the views, and reshaping_ stops
 * view-driven moves while rows are being inserted or removed.
 */
#include "DictionaryDataSet.h"

#include "tables/DatabaseError.h"
#include "tables/FieldValue.h"
#include "tables/Query.h"
#include "tables/Table.h"

#include <algorithm>

DictionaryDataSet::DictionaryDataSet(DictionaryDefinition definition, QObject* parent)
    : QAbstractTableModel(parent), def_(std::move(definition)) {}

void DictionaryDataSet::openList() {
    run(false, QString());
}

void DictionaryDataSet::openSearch(const QString& fragment) {
    run(true, fragment);
}

void DictionaryDataSet::reopen() {
    run(searching_, fragment_);
}

// The list statement takes no parameter; the search statement gets the fragment as fragm.
void DictionaryDataSet::run(bool search, const QString& fragment) {
    Query q(dir_, search ? def_.searchSql : def_.listSql);
    if (search)
        q.setParam(QStringLiteral("fragm"), fragment);
    q.open();
    beginResetModel();
    fields_ = q.fields();
    rows_.clear();
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << q.value(i);
        rows_.push_back(std::move(row));
    }
    // Remembered so that reopen() repeats the same list or search after a post.
    searching_ = search;
    fragment_ = fragment;
    original_.clear();
    // The first row becomes current, or -1 when the result is empty, and any staged write is
    // dropped.
    current_ = rows_.empty() ? -1 : 0;
    state_ = State::Browse;
    endResetModel();
    emit currentRowChanged(current_);
    emit stateChanged();
}

void DictionaryDataSet::close() {
    beginResetModel();
    rows_.clear();
    original_.clear();
    current_ = -1;
    state_ = State::Inactive;
    endResetModel();
    emit currentRowChanged(current_);
    emit stateChanged();
}

void DictionaryDataSet::setState(State s) {
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void DictionaryDataSet::setCurrent(int row) {
    // Ignored during row reshaping and while a write is staged, so the staged row stays current.
    // Out-of-range and unchanged rows emit nothing.
    if (reshaping_ || isWriting() || row < 0 || row >= count() || row == current_)
        return;
    current_ = row;
    emit currentRowChanged(current_);
}

// Case-insensitive and linear; fieldPos() is the variant that throws when the name is missing.
int DictionaryDataSet::findField(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int DictionaryDataSet::fieldPos(const QString& name) const {
    const int pos = findField(name);
    if (pos >= 0)
        return pos;
    throw DatabaseError(def_.fileName(), QStringLiteral("field '%1' not found").arg(name));
}

bool DictionaryDataSet::locate(const QString& field, const QVariant& value) {
    const int pos = fieldPos(field);
    const FieldDef& f = fields_[size_t(pos)];
    // The wanted value is first converted to its stored form for this field, then both sides are
    // compared as FieldValue text.
    const QString wanted = FieldValue::asString(FieldValue::toStored(value, f, def_.fileName()), f);
    for (int r = 0; r < count(); ++r)
        if (FieldValue::asString(rows_[size_t(r)][pos], f) == wanted) {
            // The first matching row wins. While a write is staged setCurrent() refuses, so true
            // can come back with the current row unchanged.
            setCurrent(r);
            return true;
        }
    return false;
}

QVariant DictionaryDataSet::value(const QString& field) const {
    const int pos = findField(field);
    if (current_ < 0 || pos < 0)
        return QVariant();
    return rows_[size_t(current_)][pos];
}

QString DictionaryDataSet::text(const QString& field) const {
    const int pos = findField(field);
    if (current_ < 0 || pos < 0)
        return QString();
    return FieldValue::asString(rows_[size_t(current_)][pos], fields_[size_t(pos)]);
}

void DictionaryDataSet::setValue(const QString& field, const QVariant& value) {
    const int pos = findField(field);
    // Ignored unless isWriting() holds, so a browsing row is never changed in memory.
    if (!isWriting() || pos < 0)
        return;
    rows_[size_t(current_)][pos] = value;
    const QModelIndex i = index(current_, 0);
    emit dataChanged(i, i);
}

QVariant DictionaryDataSet::originalValue(const QString& field) const {
    const int pos = findField(field);
    // Empty once a post or cancel has cleared the snapshot.
    return pos >= 0 && pos < original_.size() ? original_[pos] : QVariant();
}

void DictionaryDataSet::edit() {
    if (state_ != State::Browse)
        return;
    // With no current row, as in an empty result, an edit becomes an insert.
    if (current_ < 0) {
        insert();
        return;
    }
    original_ = rows_[size_t(current_)];
    setState(State::Edit);
}

void DictionaryDataSet::insert() {
    if (state_ != State::Browse)
        return;
    // The blank row goes in at the current position: with current_ at 3, the old row 3 becomes row
    // 4; with current_ at -1, it goes in at 0.
    const int pos = std::max(current_, 0);
    QVariantList blank;
    for (size_t i = 0; i < fields_.size(); ++i)
        blank << QVariant();
    reshaping_ = true;
    beginInsertRows(QModelIndex(), pos, pos);
    rows_.insert(rows_.begin() + pos, blank);
    endInsertRows();
    reshaping_ = false;
    // A blank snapshot means OLD_ parameters and cancel() both see null values for a new row.
    original_ = blank;
    current_ = pos;
    emit currentRowChanged(current_);
    setState(State::Insert);
}

void DictionaryDataSet::cancel() {
    if (state_ == State::Edit) {
        rows_[size_t(current_)] = original_;
        const QModelIndex i = index(current_, 0);
        emit dataChanged(i, i);
    } else if (state_ == State::Insert) {
        // Dropping the blank row leaves the current row at the same index, or on the last row when
        // the blank one was last.
        dropRow(current_);
    } else {
        return;
    }
    original_.clear();
    setState(State::Browse);
    emit currentRowChanged(current_);
}

void DictionaryDataSet::post(const QVariant& key) {
    if (!isWriting())
        return;
    QVariantList row = rows_[size_t(current_)];
    // The key passed by the caller replaces whatever the staged row held in the key field.
    row[fieldPos(def_.keyField)] = key;
    // The insert statement runs while the state is Insert, the modify statement otherwise; OLD_
    // parameters take their values from the snapshot.
    apply(state_ == State::Insert ? def_.insertSql : def_.modifySql, row, original_);
    rows_[size_t(current_)] = row;
    original_.clear();
    setState(State::Browse);
    // Re-running the query puts the rows back in query order and makes the first row current
    // again.
    reopen();
}

qint64 DictionaryDataSet::postNumbered() {
    if (state_ != State::Insert)
        throw DatabaseError(def_.fileName(), QStringLiteral("no new row is being written"));
    QVariantList row = rows_[size_t(current_)];
    const int keyPos = fieldPos(def_.keyField);
    qint64 key = 0;
    Table t(dir_, def_.fileName());
    t.open();
    t.inTransaction([&] {
        t.last();
        // The new key is the last row's key plus one, or 1 in an empty table: a last key of 7
        // gives 8.
        key = (t.isEmpty() ? 0 : t.asInteger(def_.keyField)) + 1;
        row[keyPos] = key;
        t.append();
        for (size_t i = 0; i < fields_.size(); ++i)
            if (!row[int(i)].isNull() && t.hasField(fields_[i].name))
                t.setValue(fields_[i].name, row[int(i)]);
        t.post();
    });
    rows_[size_t(current_)] = row;
    original_.clear();
    setState(State::Browse);
    reopen();
    return key;
}

void DictionaryDataSet::remove() {
    if (state_ != State::Browse || current_ < 0)
        return;
    const QVariantList& row = rows_[size_t(current_)];
    // The row serves as both the new and the old values, so OLD_ parameters in the delete
    // statement match the stored row.
    apply(def_.deleteSql, row, row);
    dropRow(current_);
    emit currentRowChanged(current_);
}

void DictionaryDataSet::dropRow(int pos) {
    // The views move their current row while rows go; ours is settled afterwards.
    reshaping_ = true;
    beginRemoveRows(QModelIndex(), pos, pos);
    rows_.erase(rows_.begin() + pos);
    endRemoveRows();
    reshaping_ = false;
    // Removing row 2 of 3 makes row 1 current, and removing the only row gives -1.
    current_ = std::min(pos, count() - 1);
}

void DictionaryDataSet::apply(const QString& sql, const QVariantList& row, const QVariantList& old) const {
    Query q(dir_, sql);
    for (int i = 0; i < q.paramCount(); ++i) {
        QString name = q.paramName(i);
        // A parameter named, for example, OLD_Nume binds the snapshot's Nume, and a plain Nume
        // binds the staged value. A name matching no field throws through fieldPos().
        const bool isOld = name.startsWith(QStringLiteral("OLD_"), Qt::CaseInsensitive);
        if (isOld)
            name = name.mid(4);
        const int pos = fieldPos(name);
        // Values are made to fit their fields here: the statement writes them as given.
        q.setParam(i, FieldValue::toStored((isOld ? old : row).value(pos), fields_[size_t(pos)], def_.fileName()));
    }
    q.execute();
}

int DictionaryDataSet::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

// The model is flat, with one column.
int DictionaryDataSet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

QVariant DictionaryDataSet::data(const QModelIndex& index, int role) const {
    // Only display text is given, and it is always the name field, whichever column is asked for.
    if (!index.isValid() || index.row() >= count() || role != Qt::DisplayRole)
        return QVariant();
    const int pos = findField(def_.nameField);
    if (pos < 0)
        return QVariant();
    return FieldValue::asString(rows_[size_t(index.row())][pos], fields_[size_t(pos)]);
}

QVariant DictionaryDataSet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return def_.column;
    return QAbstractTableModel::headerData(section, orientation, role);
}
