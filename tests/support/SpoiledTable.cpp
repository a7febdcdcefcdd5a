#include "SpoiledTable.h"

#include "tables/TableFiles.h"

#include <QFile>

#include <utility>

bool spoilTable(const QString& dir, const QString& fileName) {
    const QString path = TableFiles::resolve(dir, fileName);
    QFile f(path.isEmpty() ? dir + QLatin1Char('/') + fileName : path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(4096, 'x')) == 4096;
}

namespace {

// A varint of one byte: the rowids and payload sizes of a small table.
bool smallVarint(char byte) {
    return (static_cast<unsigned char>(byte) & 0x80) == 0;
}

} // namespace

bool disorderRowids(const QString& path, qint64 first, qint64 second) {
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    if (bytes.size() < 100 || !bytes.startsWith("SQLite format 3"))
        return false;
    const int pageSize = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    // A one-table file: page 1 is the schema, the table's only page comes next.
    const int page = pageSize;
    if (bytes.size() < page + pageSize || bytes[page] != 0x0d)
        return false;
    const auto u16 = [&](int at) {
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    };
    const int cells = u16(page + 3);
    int at[2] = {-1, -1};
    for (int i = 0; i < cells; ++i) {
        const int cell = page + u16(page + 8 + 2 * i);
        if (!smallVarint(bytes[cell]) || !smallVarint(bytes[cell + 1]))
            return false;
        const qint64 rowid = bytes[cell + 1];
        if (rowid == first)
            at[0] = cell + 1;
        if (rowid == second)
            at[1] = cell + 1;
    }
    if (at[0] < 0 || at[1] < 0)
        return false;
    std::swap(bytes[at[0]], bytes[at[1]]);
    return f.seek(0) && f.write(bytes) == bytes.size();
}
