#pragma once

#include "CodePageText.h"
#include "LegacyTable.h"

#include <memory>

// An old dBase table read through shapelib's DBF API. Its texts are in the page its language driver byte names.
class DbaseTable : public LegacyTable {
public:
    explicit DbaseTable(const QString& path);
    ~DbaseTable() override;

    int rowCount() const override { return rows_; }
    bool read(int row, std::vector<LegacyValue>& values) override;

private:
    void openFile(const QString& path);
    void release();

    void* dbf_ = nullptr; // DBFHandle
    int rows_ = 0;
    std::vector<char> native_;
    std::unique_ptr<CodePageText> text_;
};
