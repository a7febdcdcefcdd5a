#pragma once

#include "SqlConnection.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// An SQLite prepared statement; also for code that works on SQLite files themselves (schema upgrades, backups).
class Statement : public SqlStatement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& file);
    ~Statement() override;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    void bind(int index, const QVariant& value) override;
    bool step() override; // true while a row is available
    void reset() override;

    int columnCount() const override;
    QString columnText(int column) const override;
    QString columnName(int column) const override;
    QString columnDeclaredType(int column) const override;
    QVariant column(int column) const override;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString file_;
};
