/*
 * Creates and drops per-test PostgreSQL databases through libpq, and prepares data directories
 * that use them. Database's constructor makes the database and fills address_ only on success. Its
 * destructor drops the database only when address_ is set, so an invalid Database leaves nothing
 * behind on the server.
 */
#include "ServerTesting.h"

#include "domain/DataDirSettings.h"
#include "tables/PgConnection.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <libpq-fe.h>

namespace ServerTesting {

namespace {

// Runs one command on the server's maintenance database; empty when it went well, else the server's message.
QString onServer(const QString& address, const QString& sql) {
    const QByteArray info = address.toUtf8();
    // PQfinish below runs on every path, including after a failed connect, since libpq allocates
    // the connection object either way.
    PGconn* c = PQconnectdb(info.constData());
    QString error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    } else {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        // Only PGRES_COMMAND_OK counts as success, which fits CREATE and DROP; a statement that
        // returns rows would be reported as an error.
        if (PQresultStatus(r) != PGRES_COMMAND_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
    }
    PQfinish(c);
    return error;
}

} // namespace

Database::Database() {
    const QString base = qEnvironmentVariable(AddressVariable);
    if (base.isEmpty()) {
        error_ = QStringLiteral("%1 is not set (ctest starts the server; run the tests through ctest)")
                     .arg(QLatin1String(AddressVariable));
        return;
    }
    // The process id plus a random number below a million, e.g. t4321_52817, keeps test processes
    // running at once from choosing the same name.
    name_ = QStringLiteral("t%1_%2")
                .arg(QCoreApplication::applicationPid())
                .arg(QRandomGenerator::global()->generate() % 1000000);
    // template0 gives a database without anything that was added to template1.
    error_ = onServer(base, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name_));
    if (error_.isEmpty())
        address_ = PgConnection::withDatabase(base, name_);
}

Database::~Database() {
    if (address_.isEmpty())
        return;
    // Connections still open in this process's pool go with it.
    onServer(qEnvironmentVariable(AddressVariable),
             QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
}

DataDirInitializer::Result makeStation(const QString& dir, const QString& address, bool demo) {
    DataDirInitializer::Options o;
    o.dir = dir;
    o.demo = demo;
    o.password = QStringLiteral("acces-statie");
    o.server = address;
    return DataDirInitializer::run(o);
}

bool useServer(const QString& dataDir, const QString& address) {
    DataDirSettings settings(dataDir);
    settings.setServerAddress(address);
    return settings.save();
}

} // namespace ServerTesting
