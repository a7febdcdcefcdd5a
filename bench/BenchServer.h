#pragma once

// The archive server a benchmark runs against: the address given on its command line ("--server URL"), else a
// throwaway one of its own (scripts/pg-test-server: a new cluster on a Unix socket in a temporary directory), stopped
// and removed with the object. A database of the benchmark's own on it, made empty and dropped at the end, so runs
// never meet each other's tables.

#include "tables/DatabaseError.h"
#include "tables/PgConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace BenchServer {

// Whether "--server" is among the arguments, and its URL when one follows it (empty: start one).
inline bool requested(int argc, char* argv[], QString* url) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--server") {
            if (url)
                *url = i + 1 < argc && argv[i + 1][0] != '-' ? QString::fromLocal8Bit(argv[i + 1]) : QString();
            return true;
        }
    return false;
}

// Runs one command on the server (outside any transaction); throws DatabaseError with the server's message.
inline void command(const QString& address, const QString& sql) {
    PgConnection db(address);
    db.exec(sql);
}

class Server {
public:
    // `given` empty: starts one with scripts/pg-test-server (the benchmark exits saying why when it cannot).
    explicit Server(const QString& given) : address_(given) {
        if (!address_.isEmpty())
            return;
        if (!dir_.isValid()) {
            std::fprintf(stderr, "no temporary directory for the archive server\n");
            std::exit(1);
        }
        // The server's own account (when started by root) must reach its cluster inside.
        QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        cluster_ = QDir(dir_.path()).filePath(QStringLiteral("pg"));
        QProcess start;
        start.setWorkingDirectory(dir_.path()); // the current one may be a working copy gone since
        start.start(script(), {QStringLiteral("start"), cluster_});
        start.waitForFinished(120000);
        if (start.exitStatus() != QProcess::NormalExit || start.exitCode() != 0) {
            std::fprintf(stderr, "cannot start the archive server: %s\n", start.readAllStandardError().constData());
            std::exit(1);
        }
        address_ = QString::fromLocal8Bit(start.readAllStandardOutput()).trimmed();
        std::fprintf(stderr, "archive server started: %s\n", qPrintable(address_));
        // A benchmark that fails leaves by std::exit, past this object's destructor: the server goes then too.
        running() = cluster_;
        std::atexit([] {
            if (running().isEmpty())
                return;
            stop(running());
            QDir(QFileInfo(running()).path()).removeRecursively();
        });
    }
    ~Server() {
        if (cluster_.isEmpty())
            return;
        stop(cluster_);
        running().clear();
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    const QString& address() const { return address_; }
    bool isOwn() const { return !cluster_.isEmpty(); }

private:
    static QString script() { return QStringLiteral(VARDEN_SOURCE_DIR "/scripts/pg-test-server"); }
    static QString& running() {
        static QString cluster;
        return cluster;
    }
    static void stop(const QString& cluster) {
        QProcess stop;
        stop.setWorkingDirectory(QDir::tempPath());
        stop.start(script(), {QStringLiteral("stop"), cluster});
        stop.waitForFinished(60000);
    }

    QTemporaryDir dir_{QStringLiteral("/tmp/varden-bench-pg-XXXXXX")};
    QString cluster_;
    QString address_;
};

// A database of its own on the server, dropped with the object (connections still open to it included).
class Database {
public:
    Database(const QString& server, const QString& name, const QString& from = QStringLiteral("template0"))
        : server_(server), name_(name) {
        command(server_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        command(server_, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8'").arg(name_, from));
    }
    ~Database() {
        try {
            command(server_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "cannot drop the database %s: %s\n", qPrintable(name_), qPrintable(e.message()));
        }
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    QString address() const { return PgConnection::withDatabase(server_, name_); }

private:
    QString server_;
    QString name_;
};

} // namespace BenchServer
