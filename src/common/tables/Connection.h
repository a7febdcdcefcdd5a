#pragma once

#include <QString>

struct sqlite3;

// One SQLite connection with the durability and sharing settings every table file uses.
class Connection {
public:
    enum class Mode { OpenExisting, CreateIfMissing, InMemory };

    Connection(const QString& path, Mode mode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return db_; }
    const QString& path() const { return path_; }
    // Runs statements that return no rows.
    void exec(const QString& sql);
    qint64 lastInsertRowid() const;
    int changes() const;

    // One write transaction, counted: tables sharing this connection (the files of a group attached to it) nest
    // their own transactions inside the group's, and only the outermost commit writes.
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
    // Attaches another table file under `schema`, with the same durability as the main one.
    void attach(const QString& path, const QString& schema);

private:
    void setDurability(const QString& schema);

    sqlite3* db_ = nullptr;
    QString path_;
    int transactionDepth_ = 0;
};
