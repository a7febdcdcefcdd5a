#pragma once

#include "SqlConnection.h"
#include "Table.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// A few table files written as one: the first file's connection with the others attached, so one commit writes
// all of them or none (SQLite's super-journal spans the files). On the archive server the tables share one
// connection and its transaction. A store whose rows must not exist apart, such as
// an examination's archive row and its done marks, writes through a group.
class TableGroup {
public:
    // SQLite attaches at most ten files to a connection here; the server's tables are not counted.
    static constexpr int MaxFiles = 11;

    // Opens every file (found ignoring letter case) and its table; throws DatabaseError naming the file that failed.
    TableGroup(const QString& dir, const QStringList& fileNames);
    ~TableGroup();
    TableGroup(const TableGroup&) = delete;
    TableGroup& operator=(const TableGroup&) = delete;

    // The table of fileNames[i].
    Table& table(int i) { return *tables_.at(size_t(i)); }

    // Runs fn in one write transaction over every file of the group (waiting for other writers), committing on
    // return and rolling back all of them when fn throws.
    template <typename Fn> void inTransaction(Fn&& fn) {
        try {
            db_->inTransaction(std::forward<Fn>(fn));
        } catch (...) {
            relearnRows();
            throw;
        }
    }

private:
    // After a rollback the rows written before the failure are gone again: each table learns its rows anew.
    void relearnRows();

    std::unique_ptr<SqlConnection> db_;
    std::vector<std::unique_ptr<Table>> tables_;
};
