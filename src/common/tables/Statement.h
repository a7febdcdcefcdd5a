#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

// A prepared statement that is always reset and finalized, so no read lock outlives the call that made it.
class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& file);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    int parameterCount() const;
    // Binds by 1-based index. Null or invalid values bind as SQL NULL.
    void bind(int index, const QVariant& value);
    bool step(); // true while a row is available
    void reset();

    int columnCount() const;
    // A column's value as text (empty for NULL), without going through a QVariant: for reading many rows.
    QString columnText(int column) const;
    QString columnName(int column) const;
    QString columnDeclaredType(int column) const;
    QVariant column(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    QString file_;
};
