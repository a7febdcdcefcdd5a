#pragma once

#include "init/DataDirInitializer.h"

#include <QString>
#include <QStringList>

#include <QTest>

// The tests' archive server: a throwaway PostgreSQL cluster CTest starts before the tests that need it (its address
// in VARDEN_TEST_POSTGRES) and removes after them.
namespace ServerTesting {

constexpr const char* AddressVariable = "VARDEN_TEST_POSTGRES";

// A database of its own on the tests' server, made empty and dropped at the end, so tests running at once never
// meet each other's tables.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool isValid() const { return !address_.isEmpty(); }
    // Why there is none: the server's variable unset, or the server's own message.
    const QString& error() const { return error_; }
    const QString& address() const { return address_; }

private:
    QString name_;
    QString address_;
    QString error_;
};

// The data directory `dir` made by the initializer as a station of the archive server at `address`: the archive
// made there (with the demonstration's examinations when `demo`), or joined when the server holds one.
DataDirInitializer::Result makeStation(const QString& dir, const QString& address, bool demo = false);

// Names `address` as the data directory's archive server (its settings file); false when it cannot be written.
bool useServer(const QString& dataDir, const QString& address);

// Runs the test object once on the data directory's own files and once with its archive on the tests' server: the
// class takes the server's address (empty for files) in its constructor. A missing server fails the run.
template <typename TestClass> int runOnBothBackends(int argc, char** argv) {
    int failed = 0;
    {
        TestClass files{QString()};
        failed += QTest::qExec(&files, argc, argv);
    }
    Database server;
    if (!server.isValid()) {
        qCritical("no archive server for the tests: %s", qPrintable(server.error()));
        return failed + 1;
    }
    TestClass onServer{server.address()};
    failed += QTest::qExec(&onServer, argc, argv);
    return failed;
}

} // namespace ServerTesting
