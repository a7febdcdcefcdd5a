#pragma once

#include "DataSet.h"

#include <memory>
#include <optional>
#include <vector>

class Connection;

// One table file of the data directory, walked in physical order (the order rows were written in) and written
// row by row: append/insert/edit, set fields, post. Only the fields set since edit/append are written, so two
// programs filling their own columns of one row do not undo each other.
class Table : public DataSet {
public:
    enum class State { Closed, Browse, Edit, Insert };

    Table(const QString& dir, const QString& fileName);
    ~Table() override;

    void open();
    void close();
    bool isOpen() const { return state_ != State::Closed; }
    State state() const { return state_; }
    bool isProtected() const { return protected_; }
    const QString& path() const { return path_; }
    // Re-reads which rows exist, keeping the current row where it still exists.
    void refresh();

    void append();
    void insert(); // a new row before the current one
    void edit();
    void post();
    void cancel();
    void remove(); // deletes the current row; the next one becomes current
    void emptyTable();

    void setValue(int pos, const QVariant& value);
    void setValue(const QString& name, const QVariant& value) { setValue(fieldIndex(name), value); }
    void setString(int pos, const QString& v) { setValue(pos, v); }
    void setInteger(int pos, qint64 v) { setValue(pos, QVariant(v)); }
    void setFloat(int pos, double v) { setValue(pos, QVariant(v)); }
    void setDate(int pos, const QDate& v) { setValue(pos, QVariant(v)); }
    void setDateValue(int pos, double days) { setValue(pos, QVariant(days)); }
    void clearField(int pos) { setValue(pos, QVariant()); }
    void setString(const QString& n, const QString& v) { setString(fieldIndex(n), v); }
    void setInteger(const QString& n, qint64 v) { setInteger(fieldIndex(n), v); }
    void setFloat(const QString& n, double v) { setFloat(fieldIndex(n), v); }
    void setDate(const QString& n, const QDate& v) { setDate(fieldIndex(n), v); }

    bool locate(const QString& keyFields, const QVariantList& values) override;
    // Locate the key; edit that row or append one with the key set. The caller sets the other fields and posts.
    void editOrAppend(const QString& keyFields, const QVariantList& values);

    // Runs fn inside one write transaction of this table's file (waits for other writers), committing on return
    // and rolling back when fn throws.
    template <typename Fn> void inTransaction(Fn&& fn) {
        begin();
        try {
            fn();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }

    Connection& connection() const;
    const QString& tableName() const { return tableName_; }

protected:
    int rowCount() const override { return int(rowids_.size()); }
    QVariant storedValue(int pos) const override;
    void rowChanged() override { loaded_ = false; }

private:
    void requireOpen() const;
    void requireBrowse(const char* what) const;
    void loadRowids();
    void loadCurrent() const;
    void startNewRow();
    void begin();
    void commit();
    void rollback();
    qint64 currentRowid() const;

    QString dir_;
    QString path_;
    QString tableName_;
    bool protected_ = false;
    std::unique_ptr<Connection> db_;
    State state_ = State::Closed;
    std::vector<qint64> rowids_;
    mutable std::vector<QVariant> row_;
    mutable bool loaded_ = false;
    std::vector<bool> dirty_;
    qint64 insertBefore_ = -1;
    int transactionDepth_ = 0;
};
