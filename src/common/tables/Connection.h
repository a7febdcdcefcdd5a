#pragma once

#include "SqlConnection.h"

#include <QString>

struct sqlite3;

// One SQLite connection with the durability and sharing settings every table file uses.
class Connection : public SqlConnection {
public:
    // ReadOnly opens an existing file for reading alone: the file is never written, not even to roll back a write
    // another program left unfinished (reading it then fails with SQLITE_READONLY_ROLLBACK).
    enum class Mode { OpenExisting, CreateIfMissing, InMemory, ReadOnly };

    Connection(const QString& path, Mode mode);
    ~Connection() override;

    sqlite3* handle() const { return db_; }
    Backend backend() const override { return Backend::Sqlite; }
    QString path() const override { return path_; }
    std::unique_ptr<SqlStatement> prepare(const QString& sql, const QString& file) override;
    void exec(const QString& sql) override;
    int changes() const override;
    qint64 lastInsertRowid() const;

    QString rowNumber() const override { return QStringLiteral("rowid"); }
    QString quote(const QString& identifier) const override;
    QString qualified(const QString& schema, const QString& table) const override;
    qint64 dataVersion(const QString& schema, const QString& table) override;
    QString integerPart(const QString& expression) const override {
        return QStringLiteral("CAST(%1 AS INTEGER)").arg(expression);
    }
    qint64 insertRow(const QString& qualifiedTable, const QStringList& columns, const std::vector<QVariant>& values,
                     qint64 rowNumber, const QString& file) override;

    // Attaches another table file under `schema`, with the same durability as the main one.
    void attach(const QString& path, const QString& schema);

protected:
    void beginWrite() override;
    void commitWrite() override;
    void rollbackWrite() override;

private:
    void setDurability(const QString& schema);

    sqlite3* db_ = nullptr;
    QString path_;
};
