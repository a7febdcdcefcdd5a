#pragma once

#include "DataSet.h"
#include "SqlConnection.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>


// One table file of the data directory, walked in physical order (the order rows were written in) and written
// row by row: append/insert/edit, set fields, post. Only the fields set since edit/append are written, so two
// programs filling their own columns of one row do not undo each other.
class Table : public DataSet {
public:
    enum class State { Closed, Browse, Edit, Insert };

    Table(const QString& dir, const QString& fileName);
    ~Table() override;

    void open();
    // Opens the table held under `schema` of a connection someone else owns (a TableGroup's): its writes join that
    // connection's transaction. The connection must outlive the open table.
    void openOn(SqlConnection& db, const QString& schema);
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
    template <typename Fn> void inTransaction(Fn&& fn) { connection().inTransaction(std::forward<Fn>(fn)); }

    SqlConnection& connection() const;
    const QString& tableName() const { return tableName_; }

protected:
    int rowCount() const override;
    bool hasRows() const override;
    QVariant storedValue(int pos) const override;
    void rowChanged() override {
        loaded_ = false;
        placePending_ = false;
        firstPending_ = false;
    }
    void settle() const override;

private:
    void requireOpen() const;
    void requireBrowse(const char* what) const;
    void loadRowids() const;
    void learnRowids() const;
    void pin(qint64 rowid);
    qint64 dataVersion() const;
    void loadCurrent() const;
    void startNewRow();
    qint64 currentRowid() const;
    void finishOpen(const QString& schema);
    // The table's name as SQL names it: schema and table, both quoted.
    QString qualified() const;
    QString column(int pos) const;
    // Every field, quoted, in order: what a row read selects.
    QString columnList() const;
    // A write by rowid that changed no row did not happen: an error, never a success.
    void requireOneChange(const char* what) const;

    QString dir_;
    QString path_;
    QString tableName_;
    bool protected_ = false;
    std::unique_ptr<SqlConnection> ownDb_;
    SqlConnection* db_ = nullptr;
    QString schema_;
    // The row read, prepared once per opening (declared after db_: finalized before the connection closes).
    mutable std::unique_ptr<SqlStatement> readRow_;
    State state_ = State::Closed;
    // Every rowid in physical order, read when a walk, a count or a place first needs them: opening a table and
    // locating a row does not read them, so a lookup in a large table costs a lookup.
    mutable std::vector<qint64> rowids_;
    mutable bool rowidsRead_ = false;
    // The current row by its rowid while rowids_ is unread or its place in it not yet looked up (-1: no row).
    mutable qint64 pinned_ = -1;
    mutable bool placePending_ = false;
    // The current row is the first, not looked up yet: a table of the server whose description the connection
    // knew is opened without a round trip, and most are opened to locate a row.
    mutable bool firstPending_ = false;
    // The file's data version when rowids_ was read: unchanged, no other connection has written since, so a post
    // can update rowids_ itself instead of reading them all again.
    mutable qint64 rowidsVersion_ = -1;
    mutable std::vector<QVariant> row_;
    mutable bool loaded_ = false;
    std::vector<bool> dirty_;
    qint64 insertBefore_ = -1;
};
