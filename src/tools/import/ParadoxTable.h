#pragma once

#include "CodePageText.h"
#include "LegacyTable.h"

#include <cstdio>
#include <memory>

struct px_doc;

// An old Paradox table read through pxlib. A protected (encrypted) table needs no password: pxlib takes the key
// from the table's own header, so the installation's table password is not asked for.
class ParadoxTable : public LegacyTable {
public:
    explicit ParadoxTable(const QString& path);
    ~ParadoxTable() override;

    int rowCount() const override { return rows_; }
    bool read(int row, std::vector<LegacyValue>& values) override;
    bool isEncrypted() const { return encrypted_; }

private:
    void openFile(const QString& path);
    void release();

    FILE* fp_ = nullptr;
    px_doc* doc_ = nullptr;
    int rows_ = 0;
    bool encrypted_ = false;
    std::vector<int> offsets_;
    std::vector<int> lengths_;
    std::vector<char> types_;
    std::vector<int> decimals_;
    std::vector<char> record_;
    std::unique_ptr<CodePageText> text_;
    QString path_;
    QString lastError_;

    friend void paradoxError(px_doc*, int, const char*, void*);
};
