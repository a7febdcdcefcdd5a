#pragma once

#include "LegacyTable.h"

#include "tables/FieldDef.h"

#include <QTemporaryDir>

#include <memory>

class Connection;
class SqlStatement;

// A table file of another data directory of this system, read through the same interface as the old formats'
// tables: in physical (rowid) order, never written. The file is opened read-only, inside one read transaction, so
// every row comes from one state of the table. A file another program left with a write unfinished (a hot
// journal) cannot be read without rolling that write back: it is copied with its journal into a private folder
// and read there, so the directory it belongs to stays as it was.
class DataDirTable : public LegacyTable {
public:
    // Throws LegacyTableError when the file is missing or no table of this system (or protected by a password this
    // process was not given).
    explicit DataDirTable(const QString& path);
    ~DataDirTable() override;

    int rowCount() const override { return int(rowids_.size()); }
    bool read(int row, std::vector<LegacyValue>& values) override;
    // The table's fields as the engine declares them.
    const FieldList& engineFields() const { return engineFields_; }

private:
    void openAt(const QString& path, bool privateCopy);
    void close();

    QString path_;
    std::unique_ptr<QTemporaryDir> copy_;
    std::unique_ptr<Connection> db_;
    std::unique_ptr<SqlStatement> rows_;
    QString select_;
    FieldList engineFields_;
    std::vector<qint64> rowids_;
    int next_ = -1; // the row the open statement gives on its next step; -1 when none is open
};
