#include "SpoiledTable.h"

#include "tables/Connection.h"
#include "tables/DatabaseError.h"
#include "tables/Statement.h"
#include "tables/TableFiles.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

bool spoilTable(const QString& dir, const QString& fileName) {
    const QString path = TableFiles::resolve(dir, fileName);
    // When resolve finds no file, a new one is made under the given name in dir.
    QFile f(path.isEmpty() ? dir + QLatin1Char('/') + fileName : path);
    // 4096 bytes of 'x' lack the SQLite header, so any later open fails.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(QByteArray(4096, 'x')) == 4096;
}

namespace {

// The name of the file's table and its root page; false when the file is no table of ours.
bool tableRoot(const QString& path, const QString& fileName, QString& table, qint64& root, qint64& pageSize) {
    try {
        Connection db(path, Connection::Mode::OpenExisting);
        table = TableFiles::inspect(db, fileName).tableName;
        Statement r(db.handle(),
                    QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?1"), fileName);
        r.bind(1, table);
        if (!r.step())
            return false;
        root = r.column(0).toLongLong();
        Statement p(db.handle(), QStringLiteral("PRAGMA page_size"), fileName);
        p.step();
        pageSize = p.column(0).toLongLong();
        // Root page 1 is refused because that page also carries the 100-byte file header, which
        // would shift every offset the callers compute.
        return root > 1 && pageSize > 0;
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace

bool damageTableTree(const QString& dir, const QString& fileName) {
    const QString path = TableFiles::resolve(dir, fileName);
    QString table;
    qint64 root = 0, pageSize = 0;
    if (path.isEmpty() || !tableRoot(path, fileName, table, root, pageSize))
        return false;
    // The first byte of a b-tree page says which kind it is; 0xFF is none.
    QFile f(path);
    // Pages are numbered from 1, so root 3 with 4096-byte pages starts at byte 8192.
    return f.open(QIODevice::ReadWrite) && f.seek((root - 1) * pageSize) && f.write("\xff", 1) == 1;
}

bool hideRowsFromIndex(const QString& dir, const QString& fileName, const QString& field, const QString& value) {
    const QString path = TableFiles::resolve(dir, fileName);
    if (path.isEmpty())
        return false;
    // The rows are given another value while the index is made, then their own value back while the schema does not
    // know the index, so the index keeps them under the other value.
    const QString marked = QStringLiteral("hidden-") + value;
    const QString index = QStringLiteral("varden_damaged_index");
    try {
        QString table;
        QVariantList entry;
        {
            // This connection ends with the block, before the unmark. The second connection then
            // reads a schema that no longer lists the index, so its UPDATE leaves the index
            // entries as they were.
            Connection db(path, Connection::Mode::OpenExisting);
            table = TableFiles::quote(TableFiles::inspect(db, fileName).tableName);
            const QString column = TableFiles::quote(field);
            Statement mark(db.handle(), QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(table, column),
                           fileName);
            mark.bind(1, marked);
            mark.bind(2, value);
            mark.step();
            db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(TableFiles::quote(index), table, column));
            Statement read(db.handle(),
                           QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master "
                                          "WHERE name = ?1"),
                           fileName);
            read.bind(1, index);
            if (!read.step())
                return false;
            // The five columns of the index's sqlite_master row are kept so the row can be put
            // back unchanged.
            for (int i = 0; i < 5; ++i)
                entry << read.column(i);
            db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
            Statement forget(db.handle(), QStringLiteral("DELETE FROM sqlite_master WHERE name = ?1"), fileName);
            forget.bind(1, index);
            forget.step();
        }
        Connection db(path, Connection::Mode::OpenExisting);
        Statement unmark(db.handle(),
                         QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE %2 = ?2").arg(table, TableFiles::quote(field)),
                         fileName);
        unmark.bind(1, value);
        unmark.bind(2, marked);
        unmark.step();
        db.exec(QStringLiteral("PRAGMA writable_schema = ON"));
        Statement restore(db.handle(), QStringLiteral("INSERT INTO sqlite_master VALUES (?1, ?2, ?3, ?4, ?5)"),
                          fileName);
        for (int i = 0; i < 5; ++i)
            restore.bind(i + 1, entry[i]);
        // Once reinserted, the index is known again but still files those rows under the marked
        // value.
        restore.step();
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

namespace {

// A varint of one byte: the rowids and payload sizes of a small table.
bool smallVarint(char byte) {
    // The high bit of a varint byte says another byte follows, so a clear bit means the value fits
    // in one byte, 0 to 127.
    return (static_cast<unsigned char>(byte) & 0x80) == 0;
}

} // namespace

bool disorderRowids(const QString& path, qint64 first, qint64 second) {
    QString table;
    qint64 root = 0, pageSize = 0;
    if (!tableRoot(path, QFileInfo(path).fileName(), table, root, pageSize))
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    // The table's root page must be its only page: a leaf of the table's b-tree.
    const int page = int((root - 1) * pageSize);
    // 0x0d is the type byte of a leaf page of a table b-tree; any other type means the table spans
    // more than this page.
    if (bytes.size() < page + pageSize || bytes[page] != 0x0d)
        return false;
    const auto u16 = [&](int at) {
        return (static_cast<unsigned char>(bytes[at]) << 8) | static_cast<unsigned char>(bytes[at + 1]);
    };
    // Bytes 3 and 4 of the page header hold the cell count. The cell pointer array starts at
    // offset 8 of a leaf page, two bytes per cell, each pointer relative to the page.
    const int cells = u16(page + 3);
    int at[2] = {-1, -1};
    for (int i = 0; i < cells; ++i) {
        const int cell = page + u16(page + 8 + 2 * i);
        // A cell starts with its payload-size varint, then its rowid varint, so with both one byte
        // long the rowid is bytes[cell + 1].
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
    // Only the two rowid bytes change: each row keeps its payload but takes the other's rowid, so
    // the cells are no longer in rowid order.
    std::swap(bytes[at[0]], bytes[at[1]]);
    // The whole file is written back from offset 0.
    return f.seek(0) && f.write(bytes) == bytes.size();
}
