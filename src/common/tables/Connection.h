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

    static constexpr int BusyTimeoutMs = 8000;

private:
    sqlite3* db_ = nullptr;
    QString path_;
};
