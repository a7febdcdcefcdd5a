#pragma once

// The benchmark archive (ArchiveFixture.h) on an archive server: the same rows, at the same places, in a database
// of its own ("varden_bench_archive_<examinations>_v<version>"), made once from the ready directory's files and
// reused while it is there and complete; and a data directory whose settings point at a working copy of it, for runs
// that change the rows:
//
//     const ArchiveFixture::Archive a = ArchiveFixture::ready();
//     const ArchiveFixture::ServerCopy onServer(serverAddress, a); // onServer.path(): the station's directory
//
// The server's tables are made as varden-init makes them on a server (their catalogue entries, indexes and schema
// version), then each is filled from its file in one COPY through the engine's connection, row numbers kept.

#include "ArchiveFixture.h"
#include "BenchServer.h"

#include "domain/DataDirSettings.h"
#include "tables/Connection.h"
#include "tables/PgConnection.h"
#include "tables/ServerArchive.h"

#include <memory>

namespace ArchiveFixture {

// Fills the server's tables of `server` from the table files of `files`; `initDir` is a data directory pointing at
// the server, with its tables made.
inline void copyToServer(const QString& files, const QString& initDir, const QString& server) {
    TableSession::addPassword(Layouts::TablePassword);
    QDirIterator it(files, {QStringLiteral("*.db"), QStringLiteral("*.dbf")}, QDir::Files);
    PgConnection pg(server);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString fileName = it.fileName();
        if (ServerArchive::isStationTable(fileName))
            continue;
        Connection file(path, Connection::Mode::OpenExisting);
        const TableFiles::Contents contents = TableFiles::inspect(file, fileName);
        if (!TableFiles::exists(initDir, fileName))
            TableFiles::create(initDir, fileName, contents.fields,
                               contents.isProtected ? std::optional<QString>(Layouts::TablePassword) : std::nullopt);
        QString selected = QStringLiteral("rowid");
        QStringList columns{QString::fromLatin1(PgConnection::RowNumberColumn)};
        for (const FieldDef& f : contents.fields) {
            selected += QStringLiteral(", ") + file.quote(f.name);
            columns << pg.quote(f.name);
        }
        auto read = file.prepare(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(selected, file.quote(contents.tableName)), fileName);
        const QString table = pg.quote(TableFiles::baseName(fileName));
        pg.inTransaction([&] {
            pg.exec(QStringLiteral("TRUNCATE %1").arg(table));
            pg.copyRows(
                table, columns,
                [&](std::vector<QVariant>& row) {
                    if (!read->step())
                        return false;
                    for (size_t c = 0; c < row.size(); ++c)
                        row[c] = read->column(int(c));
                    return true;
                },
                fileName);
        });
        // The look-up indexes the directory's schema gives the table (the initializer's tables have them already).
        for (const QString& index :
             DataDirSchema::indexStatements(pg, QStringLiteral("main"), TableFiles::baseName(fileName), contents.fields))
            pg.exec(index);
        std::fprintf(stderr, "\r  server archive: %-30s", qPrintable(fileName));
    }
    // As the server's own upkeep (autovacuum) leaves tables that have stood a while: statistics made and every
    // page known visible, so that an index alone can answer a query.
    pg.exec(QStringLiteral("VACUUM ANALYZE"));
    std::fprintf(stderr, "\n");
}

// The database of the ready archive on the server at `server` (any database of it): made when it is missing or
// incomplete. Returns its name.
inline QString readyOnServer(const QString& server, const Archive& archive) {
    const QString name = QStringLiteral("varden_bench_archive_%1_v%2").arg(Examinations).arg(Version);
    const QString address = PgConnection::withDatabase(server, name);
    {
        PgConnection db(server);
        auto s = db.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), server);
        s->bind(1, name);
        if (s->step()) {
            PgConnection fixture(address);
            auto done = fixture.prepare(QStringLiteral("SELECT to_regclass('bench_archive_ready') IS NOT NULL"), name);
            if (done->step() && done->column(0).toLongLong() == 1) {
                // Like the files, brought up to the current schema, as every program does at start.
                QTemporaryDir station;
                DataDirSettings settings(station.path());
                settings.setServerAddress(address);
                const DataDirSchema::Outcome up = settings.save() ? DataDirSchema::upgrade(station.path())
                                                                  : DataDirSchema::Outcome{};
                if (!up.ok) {
                    std::fprintf(stderr, "Cannot bring the server's archive up to date: %s: %s\n",
                                 qPrintable(up.failedFile), qPrintable(up.reason));
                    std::exit(1);
                }
                if (up.upgraded)
                    std::fprintf(stderr, "Brought the server's archive from schema %d to %d\n", up.from,
                                 DataDirSchema::Current);
                return name;
            }
        }
    }
    std::fprintf(stderr, "Making the benchmark archive on the server, database %s\n", qPrintable(name));
    const auto t0 = std::chrono::steady_clock::now();
    BenchServer::command(server, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    BenchServer::command(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    QTemporaryDir init;
    DataDirInitializer::Options o;
    o.dir = QDir(init.path()).filePath(QStringLiteral("station"));
    o.password = archive.accessPassword;
    o.server = address;
    const DataDirInitializer::Result r = DataDirInitializer::run(o);
    if (!r.ok || r.joinedServer) {
        std::fprintf(stderr, "Cannot make the server's tables: %s\n", qPrintable(r.message));
        std::exit(1);
    }
    try {
        copyToServer(archive.dir, o.dir, address);
        // Written last: a database cut short is made again.
        BenchServer::command(address, QStringLiteral("CREATE TABLE bench_archive_ready (made bigint)"));
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "Cannot fill the server's archive: %s: %s\n", qPrintable(e.file()),
                     qPrintable(e.message()));
        std::exit(1);
    }
    std::fprintf(stderr, "  made in %.0f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    return name;
}

// A working copy of the server's archive (a database made from it as a template) and a data directory pointing at
// it, with the station's own files copied from the ready directory; made the current directory. Both go with the
// object.
class ServerCopy {
public:
    ServerCopy(const QString& server, const Archive& archive) {
        const QString fixture = readyOnServer(server, archive);
        // A template must have no one connected to it: this process's idle connections included.
        BenchServer::command(server, QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE "
                                                    "datname = '%1' AND pid <> pg_backend_pid()")
                                         .arg(fixture));
        database_ = std::make_unique<BenchServer::Database>(server, QStringLiteral("varden_bench_work"), fixture);
        QDirIterator it(archive.dir, QDir::Files | QDir::Hidden);
        while (it.hasNext()) {
            it.next();
            const bool table = it.fileName().endsWith(QLatin1String(".db"), Qt::CaseInsensitive) ||
                               it.fileName().endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
            if (table && !ServerArchive::isStationTable(it.fileName()))
                continue;
            if (!QFile::copy(it.filePath(), QDir(dir_.path()).filePath(it.fileName()))) {
                std::fprintf(stderr, "cannot copy %s\n", qPrintable(it.filePath()));
                std::exit(1);
            }
        }
        DataDirSettings settings(dir_.path());
        settings.setServerAddress(database_->address());
        if (!settings.save()) {
            std::fprintf(stderr, "cannot write the settings of %s\n", qPrintable(dir_.path()));
            std::exit(1);
        }
        QDir::setCurrent(dir_.path());
    }
    ServerCopy(const ServerCopy&) = delete;
    ServerCopy& operator=(const ServerCopy&) = delete;

    QString path() const { return dir_.path(); }
    QString address() const { return database_->address(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<BenchServer::Database> database_;
};

} // namespace ArchiveFixture
