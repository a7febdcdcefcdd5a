/*
 * Carries the cursor logic shared by tables and query results on top of the row count, stored
 * values and hooks a subclass supplies. Each move calls settle() and then rowCount(), since either
 * may still set pos_. It ends in setPosition(), which calls rowChanged(). eof_ and bof_ record a
 * move that ran off an end, and typed reads pass the stored value with its FieldDef to FieldValue.
 */
#include "DataSet.h"

#include "DatabaseError.h"
#include "FieldValue.h"

// Every move ends here, so rowChanged() sees the new pos_ before anything is read.
void DataSet::setPosition(int pos) {
    pos_ = pos;
    rowChanged();
}

void DataSet::resetPosition() {
    settle();
    // An empty set is at its end and its start at once, with pos_ at 0.
    eof_ = bof_ = rowCount() == 0;
    setPosition(0);
}

void DataSet::first() { resetPosition(); }

void DataSet::next() {
    settle();
    bof_ = false;
    const int n = rowCount(); // first: it may set pos_
    // Off the last row pos_ stays put: with 3 rows and pos_ 2, 3 < 3 fails and only eof_ is set.
    if (pos_ + 1 < n) {
        eof_ = false;
        setPosition(pos_ + 1);
    } else {
        eof_ = true;
    }
}

void DataSet::prior() {
    settle();
    eof_ = false;
    rowCount(); // first: it may set pos_
    // At the first row pos_ stays 0 and only bof_ is set.
    if (pos_ > 0) {
        bof_ = false;
        setPosition(pos_ - 1);
    } else {
        bof_ = true;
    }
}

void DataSet::last() {
    settle();
    const int n = rowCount();
    eof_ = true;
    bof_ = n == 0;
    setPosition(n > 0 ? n - 1 : 0);
}

void DataSet::moveTo(int recNo) {
    settle();
    const int n = rowCount();
    // recNo is 1-based: with 5 rows, 5 gives pos_ 4, while 0 or 6 throws.
    if (recNo < 1 || recNo > n)
        throw DatabaseError(fileName_, QStringLiteral("there is no row %1").arg(recNo));
    eof_ = bof_ = false;
    setPosition(recNo - 1);
}

const FieldDef& DataSet::field(int pos) const {
    if (pos < 0 || pos >= fieldCount())
        throw DatabaseError(fileName_, QStringLiteral("there is no field at position %1").arg(pos));
    return fields_[size_t(pos)];
}

int DataSet::findField(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (fields_[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DataSet::fieldIndex(const QString& name) const {
    const int i = findField(name);
    if (i < 0)
        throw DatabaseError(fileName_, QStringLiteral("field '%1' not found").arg(name));
    return i;
}

void DataSet::requireRow() const {
    if (!hasRows())
        throw DatabaseError(fileName_, QStringLiteral("there is no current row"));
}

QVariant DataSet::value(int pos) const {
    // Called for its bounds check, so a bad position throws even when there are no rows.
    field(pos);
    if (!hasRows())
        return QVariant();
    return storedValue(pos);
}

QString DataSet::asString(int pos) const { return FieldValue::asString(value(pos), field(pos)); }
qint64 DataSet::asInteger(int pos) const { return FieldValue::asInteger(value(pos), field(pos), fileName_); }
double DataSet::asFloat(int pos) const { return FieldValue::asFloat(value(pos), field(pos), fileName_); }
QDate DataSet::asDate(int pos) const { return FieldValue::asDate(value(pos), field(pos), fileName_); }

std::vector<int> DataSet::keyFieldIndexes(const QString& keyFields, int valueCount) const {
    std::vector<int> idx;
    // Empty parts are skipped and names trimmed: "a; b;" names two fields, so two values must be
    // given.
    for (const QString& name : keyFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        idx.push_back(fieldIndex(name.trimmed()));
    if (idx.empty() || int(idx.size()) != valueCount)
        throw DatabaseError(fileName_, QStringLiteral("locate on '%1' needs one value per field").arg(keyFields));
    return idx;
}

bool DataSet::locate(const QString& keyFields, const QVariantList& values) {
    const std::vector<int> idx = keyFieldIndexes(keyFields, int(values.size()));
    std::vector<QVariant> wanted;
    // Wanted values are put into stored form first, so a text "12" can match an integer field
    // holding 12.
    for (size_t k = 0; k < idx.size(); ++k)
        wanted.push_back(FieldValue::toStored(values[int(k)], field(idx[k]), fileName_));
    const int n = rowCount();
    const int keep = pos_;
    // The scan moves the real cursor, calling rowChanged() for each row tried, and the first match
    // stays current.
    for (int r = 0; r < n; ++r) {
        setPosition(r);
        bool match = true;
        for (size_t k = 0; k < idx.size() && match; ++k) {
            const FieldDef& f = field(idx[k]);
            const QVariant have = storedValue(idx[k]);
            // Text compares by its string form, other fields numerically, and NULL matches only
            // NULL.
            if (f.type == FieldType::Text)
                match = FieldValue::asString(have, f) == FieldValue::asString(wanted[k], f);
            else if (wanted[k].isNull())
                match = have.isNull();
            else
                match = !have.isNull() && have.toDouble() == wanted[k].toDouble();
        }
        if (match) {
            eof_ = bof_ = false;
            return true;
        }
    }
    // On failure the old row comes back, and eof_ and bof_ are left as they were.
    setPosition(keep);
    return false;
}
