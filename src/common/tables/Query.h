#pragma once

#include "DataSet.h"

#include <functional>
#include <memory>
#include <vector>

class SqlConnection;
class SqlStatement;

// An SQL statement over the table files of one directory. Table names in the text resolve to the files of the
// directory (regardless of letter case), so a query may join several files. In a directory whose archive is on a
// server, a statement that names none of the station's own tables runs on the server. Parameters are written ":name" and
// are numbered by their place in the text, from 0; each place is its own parameter, as the callers expect. The
// rows of a SELECT are read like a table.
class Query : public DataSet {
public:
    explicit Query(const QString& dir, const QString& sql = QString());
    ~Query() override;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    int paramCount() const { return int(paramNames_.size()); }
    QString paramName(int pos) const { return paramNames_.at(size_t(pos)); }
    void setParam(int pos, const QVariant& value);
    void setParam(const QString& name, const QVariant& value); // every place with that name

    void open(); // runs a SELECT and keeps its rows
    // Runs a SELECT and hands each row to `row` as it is read, keeping none: a large result costs no more memory
    // than its rows' own use of them. The query is left closed.
    void forEachRow(const std::function<void(const SqlStatement&)>& row);
    int execute(); // runs any other statement; returns the number of rows changed
    void close();
    bool isOpen() const { return open_; }

protected:
    int rowCount() const override { return rowCount_; }
    QVariant storedValue(int pos) const override { return cells_[size_t(pos_) * fields_.size() + size_t(pos)]; }

private:
    void parse();
    template <typename Fn> void withStatement(Fn&& fn);
    template <typename Fn> void withLocalStatement(Fn&& fn);
    template <typename Fn> void withServerStatement(const QString& address, Fn&& fn);
    // "INSERT INTO <a station's table> ... SELECT <from the server's tables>": the rows read on the server, written
    // into the file in one transaction. False when the statement is not such a copy.
    bool copyFromServer(int* changed);

    QString dir_;
    QString sql_;
    QString prepared_;
    std::vector<QString> paramNames_;
    std::vector<QVariant> params_;
    std::unique_ptr<SqlConnection> db_;
    QStringList attached_;
    // The rows one after another in one block: no allocation per row on large results.
    std::vector<QVariant> cells_;
    int rowCount_ = 0;
    bool open_ = false;
};
