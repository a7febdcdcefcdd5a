/*
 * Opens several tables over one shared connection, so one transaction on it spans them all. When
 * the first file maps to an archive server address, every file must map to that same address, and
 * each table opens on one PgConnection under schema "main". Otherwise every file is local: the
 * first file opens the connection and the rest are attached to it. After a failed transaction,
 * relearnRows has each table cancel its pending edit and reload its rows.
 */
#include "TableGroup.h"

#include "Connection.h"
#include "DatabaseError.h"
#include "PgConnection.h"
#include "ServerArchive.h"
#include "TableFiles.h"

TableGroup::TableGroup(const QString& dir, const QStringList& fileNames) {
    if (fileNames.isEmpty())
        throw DatabaseError(QString(), QStringLiteral("a group holds at least one table"));
    // The first file decides the kind of group, and the loop below rejects any file whose address
    // differs, so server and local files never mix.
    const QString server = ServerArchive::addressFor(dir, fileNames[0]);
    if (server.isEmpty() && fileNames.size() > MaxFiles)
        throw DatabaseError(fileNames[0], QStringLiteral("a group holds from 1 to %1 table files").arg(MaxFiles));
    for (const QString& f : fileNames)
        if (ServerArchive::addressFor(dir, f) != server)
            throw DatabaseError(f, QStringLiteral("a group's tables are all on the archive server or all files"));
    if (!server.isEmpty()) {
        db_ = std::make_unique<PgConnection>(server);
        for (const QString& f : fileNames) {
            auto t = std::make_unique<Table>(dir, f);
            t->openOn(*db_, QStringLiteral("main"));
            tables_.push_back(std::move(t));
        }
        return;
    }
    Connection* files = nullptr;
    for (int i = 0; i < fileNames.size(); ++i) {
        const QString path = TableFiles::resolveOrThrow(dir, fileNames[i]);
        // Example: three files get the schemas main, g1 and g2.
        const QString schema = i == 0 ? QStringLiteral("main") : QStringLiteral("g%1").arg(i);
        if (i == 0) {
            auto first = std::make_unique<Connection>(path, Connection::Mode::OpenExisting);
            files = first.get();
            db_ = std::move(first);
        } else {
            files->attach(path, schema);
        }
        auto t = std::make_unique<Table>(dir, fileNames[i]);
        t->openOn(*db_, schema);
        tables_.push_back(std::move(t));
    }
}

TableGroup::~TableGroup() {
    // The tables go before the connection they borrow.
    tables_.clear();
}

void TableGroup::relearnRows() {
    for (auto& t : tables_) {
        try {
            t->cancel();
            t->refresh();
        } catch (const DatabaseError&) {
            // The error on its way to the caller says more.
        }
    }
}
