#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class SqlStatement;
class Table;
struct TableLayout;

// Adds many rows to one open table of the engine, each only when its key is not there yet: the key looked up and
// the row inserted through two statements prepared once on the table's own connection (Table's locate and post
// prepare theirs for every row, which would be most of a large import's time). Runs inside the table's
// transaction; values are stored as the engine stores them (FieldValue).
class KeyedRowWriter {
public:
    KeyedRowWriter(Table& table, const TableLayout& layout, const QString& keyFields);
    ~KeyedRowWriter();
    KeyedRowWriter(const KeyedRowWriter&) = delete;
    KeyedRowWriter& operator=(const KeyedRowWriter&) = delete;

    // Adds the row (one value per layout field, an empty QVariant for an empty field) unless a row with its key
    // exists; false when it existed.
    bool addIfAbsent(const std::vector<QVariant>& row);

private:
    Table& table_;
    QString keyFields_;
    std::vector<int> keyPos_;
    size_t fieldCount_;
    QString name_;
    QStringList columns_;
    std::unique_ptr<SqlStatement> find_;
    // SQLite's, prepared once; on the archive server each row takes its place through the connection.
    std::unique_ptr<SqlStatement> insert_;
};
