#pragma once

#include "FieldDef.h"

#include <QDate>
#include <QString>
#include <QVariant>

// What tables and query results share: walking the rows in order and reading the current row's fields by
// position or by name.
class DataSet {
public:
    virtual ~DataSet() = default;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const {
        settle();
        return eof_;
    }
    bool bof() const {
        settle();
        return bof_;
    }
    bool isEmpty() const { return !hasRows(); }
    int recordCount() const { return rowCount(); }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const {
        const int n = rowCount(); // a table may learn the position only now
        return n == 0 ? 0 : pos_ + 1;
    }
    // Moves to the 1-based row n.
    void moveTo(int recNo);

    int fieldCount() const { return int(fields_.size()); }
    const FieldList& fields() const { return fields_; }
    const FieldDef& field(int pos) const;
    int fieldIndex(const QString& name) const; // throws DatabaseError for an unknown name
    bool hasField(const QString& name) const { return findField(name) >= 0; }

    QVariant value(int pos) const;
    QString asString(int pos) const;
    qint64 asInteger(int pos) const;
    double asFloat(int pos) const;
    QDate asDate(int pos) const;
    QVariant value(const QString& name) const { return value(fieldIndex(name)); }
    QString asString(const QString& name) const { return asString(fieldIndex(name)); }
    qint64 asInteger(const QString& name) const { return asInteger(fieldIndex(name)); }
    double asFloat(const QString& name) const { return asFloat(fieldIndex(name)); }
    QDate asDate(const QString& name) const { return asDate(fieldIndex(name)); }

    // Field names joined by ";" and one value each; exact and case-sensitive. True with that row current.
    virtual bool locate(const QString& keyFields, const QVariantList& values);

    const QString& fileName() const { return fileName_; }

protected:
    // The number of rows; a table learns its rows' order (and the current row's place) here when it has not yet.
    virtual int rowCount() const = 0;
    // Whether there is any row, without needing the count.
    virtual bool hasRows() const { return rowCount() > 0; }
    virtual QVariant storedValue(int pos) const = 0;
    virtual void rowChanged() {}
    // Learns the current row when a table left it to be looked up until needed (the first row of a table opened).
    virtual void settle() const {}
    void requireRow() const;
    int findField(const QString& name) const;
    std::vector<int> keyFieldIndexes(const QString& keyFields, int valueCount) const;
    void setPosition(int pos);
    void resetPosition();

    QString fileName_;
    FieldList fields_;
    mutable int pos_ = 0; // set by rowCount() when a table learns where its current row lies
    mutable bool eof_ = true;
    mutable bool bof_ = true;
};
