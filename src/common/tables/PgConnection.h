#pragma once

#include "SqlConnection.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// One connection to the laboratory's archive server (PostgreSQL, through libpq), taken from this process's pool of
// open connections and given back when done. Its tables are described in the server's catalogue table
// (varden_tables): the layout's own field names, types and widths, and a protected table's password digest.
// Physical order is the row-number column varden_rn; every table's writes count up its version in varden_versions.
class PgConnection : public SqlConnection {
public:
    struct Session;
    // Connects (or takes an idle connection to the same address); throws DatabaseError naming the address when the
    // server does not answer.
    explicit PgConnection(const QString& address);
    ~PgConnection() override;

    pg_conn* handle() const { return conn_; }
    const QString& address() const { return address_; }
    Backend backend() const override { return Backend::Postgres; }
    QString path() const override { return address_; }
    std::unique_ptr<SqlStatement> prepare(const QString& sql, const QString& file) override;
    void exec(const QString& sql) override;
    int changes() const override { return changes_; }

    QString rowNumber() const override { return QString::fromLatin1(RowNumberColumn); }
    QString quote(const QString& identifier) const override;
    QString qualified(const QString& schema, const QString& table) const override;
    qint64 dataVersion(const QString& schema, const QString& table) override;
    // The server's CAST rounds; SQLite's, which the programs' day arithmetic expects, cuts.
    QString integerPart(const QString& expression) const override {
        return QStringLiteral("trunc(%1)").arg(expression);
    }
    qint64 insertRow(const QString& qualifiedTable, const QStringList& columns, const std::vector<QVariant>& values,
                     qint64 rowNumber, const QString& file) override;
    void addWrittenTable(const QString& table) override;
    // Writes many rows in one COPY, for bulk loads: `next` fills one row's values in the order of `columns` (quoted)
    // and returns false when there are no more. Returns the rows written; throws DatabaseError, having written none.
    qint64 copyRows(const QString& qualifiedTable, const QStringList& columns,
                    const std::function<bool(std::vector<QVariant>&)>& next, const QString& file);

    // The server's name for a table or column: the layout's name in small letters, so that the programs' SQL,
    // whose names the server folds to small letters, finds it.
    static QString serverName(const QString& name) { return name.toLower(); }
    // Turns the engine's SQL ("?" and "?N" places, SQLite's spellings) into the server's; `places` receives, for
    // each of the server's places $1, $2, ... in turn, the number of the "?" value it takes.
    static QString translate(const QString& sql, std::vector<int>* places = nullptr);
    // The same server's database `name`: the address with its database (the path's last part) replaced.
    static QString withDatabase(const QString& address, const QString& name);


    // The layout name of a column the server reports by table and column number (for a query's field list).
    struct ColumnInfo {
        QString name;
        QString declaredType;
    };
    ColumnInfo columnInfo(unsigned tableOid, int column);

    // A table's entry in the catalogue as this connection last read it: kept with the connection (also while it
    // lies in the pool) until the catalogue changes, which the server tells every connection (the notification
    // CatalogueChannel, sent by a trigger on the catalogue), so opening a known table costs no round trip.
    struct CatalogueEntry {
        QString fileName;
        QString fields;
        QString digest;
    };
    const CatalogueEntry* knownEntry(const QString& serverName);
    void rememberEntry(const QString& serverName, const CatalogueEntry& entry);

    // Runs a statement, prepared once on this connection when it is one that can be (a single SELECT, INSERT,
    // UPDATE or DELETE whose result's columns are named): the server parses and plans it once, not at every table
    // opened. Returns the result, or null having failed (PQerrorMessage says why).
    pg_result* run(const QByteArray& sql, const std::vector<const char*>& values);

    void noteChanges(int changes) { changes_ = changes; }
    // The message of a failed command, and its state code mapped onto the engine's busy code where it means "wait".
    [[noreturn]] void fail(const QString& file, const QString& message, const char* sqlState) const;

    static constexpr const char* RowNumberColumn = "varden_rn";
    // How every failure to reach the server begins, followed by its address.
    static constexpr const char* UnreachableText = "Serverul arhivei nu raspunde: ";
    static constexpr const char* CatalogueTable = "varden_tables";
    static constexpr const char* VersionTable = "varden_versions";
    static constexpr const char* CatalogueChannel = "varden_catalogue";
    // The server's function giving the place of a table's first row (NULL when it is empty; an error, as reading it
    // would be, when the catalogue names a table the server lacks).
    static constexpr const char* FirstRowFunction = "varden_first_row";

protected:
    void beginWrite() override;
    void commitWrite() override;
    void rollbackWrite() override;

private:
    // Sets up the catalogue, the version counter and the collation on a new database, once per process and address.
    void prepareDatabase();
    void loadColumns(unsigned tableOid);
    // Reads what the server sent meanwhile: a change of the catalogue makes the entries known stale.
    void takeNotifications();
    // A statement of this connection's own that writes the catalogue makes its entries stale at once (the
    // server's notification comes only when the transaction commits).
    void noteCatalogueWrite(const QByteArray& sql);

    pg_conn* conn_ = nullptr;
    QString address_;
    std::unique_ptr<Session> session_; // what conn_ has learnt: its settings, entries, prepared statements
    QStringList writtenTables_;
    int changes_ = 0;
    QHash<unsigned, std::vector<ColumnInfo>> columns_;
};
