#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// A prepared statement of either backend, always reset and finalized, so no read lock outlives the call that made
// it. Parameters are numbered from 1 in the order of their "?" places.
class SqlStatement {
public:
    virtual ~SqlStatement() = default;

    virtual void bind(int index, const QVariant& value) = 0; // null or invalid values bind as SQL NULL
    virtual bool step() = 0;                                  // true while a row is available
    virtual void reset() = 0;

    virtual int columnCount() const = 0;
    // A column's value as text (empty for NULL), without going through a QVariant: for reading many rows.
    virtual QString columnText(int column) const = 0;
    virtual QString columnName(int column) const = 0;
    // The column's declared type ("INTEGER", "TEXT(60)", ...); empty for an expression.
    virtual QString columnDeclaredType(int column) const = 0;
    virtual QVariant column(int column) const = 0;
};

// Where tables live: an SQLite file of the data directory, or the laboratory's archive server. The table engine
// writes its SQL once; what differs between the two (the physical row number, quoting, the change counter, how a
// writer keeps others out) is asked of the connection.
class SqlConnection {
public:
    enum class Backend { Sqlite, Postgres };

    virtual ~SqlConnection() = default;
    SqlConnection() = default;
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    virtual Backend backend() const = 0;
    // What errors name: the file, or the server's address.
    virtual QString path() const = 0;
    virtual std::unique_ptr<SqlStatement> prepare(const QString& sql, const QString& file) = 0;
    // Runs statements that return no rows.
    virtual void exec(const QString& sql) = 0;
    // The rows the last statement changed.
    virtual int changes() const = 0;

    // The column that holds a row's place in physical order.
    virtual QString rowNumber() const = 0;
    // A name as this backend's SQL writes it (quoted).
    virtual QString quote(const QString& identifier) const = 0;
    // The table `table` as held under `schema` (an attached file's; the server has one).
    virtual QString qualified(const QString& schema, const QString& table) const = 0;
    // A number that changes whenever another connection has written the table since it was last read.
    virtual qint64 dataVersion(const QString& schema, const QString& table) = 0;
    // Writes one row with the given columns (quoted) and values at physical place `rowNumber`, or after the last
    // row when it is negative; returns the place it took.
    virtual qint64 insertRow(const QString& qualifiedTable, const QStringList& columns,
                             const std::vector<QVariant>& values, qint64 rowNumber, const QString& file) = 0;
    // The whole part of a number, as SQL of this backend writes it (a date's day without its time).
    virtual QString integerPart(const QString& expression) const = 0;
    // A table opened for writing on this connection: its writers' transactions keep other writers of it out.
    virtual void addWrittenTable(const QString& /*table*/) {}

    // One write transaction, counted: tables sharing this connection nest their own transactions inside the
    // group's, and only the outermost commit writes.
    void begin();
    void commit();
    // Rolls back the outermost transaction; an inner one only leaves it (the outer one is rolled back by whoever
    // began it, when the error reaches it).
    void rollback();
    bool inTransaction() const { return transactionDepth_ > 0; }
    // Runs fn inside one write transaction (waiting for other writers), committing on return and rolling back when
    // fn throws.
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

protected:
    virtual void beginWrite() = 0;
    virtual void commitWrite() = 0;
    // Quiet: called on the way out of a failure, whose own error says more.
    virtual void rollbackWrite() = 0;

private:
    int transactionDepth_ = 0;
};
