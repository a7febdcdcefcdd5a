#include "PersonDeletion.h"

#include "ReportWorkbook.h"

#include "layouts/Layouts.h"
#include "layouts/StationErasures.h"
#include "tables/Connection.h"
#include "tables/DatabaseError.h"
#include "tables/PgConnection.h"
#include "tables/ServerArchive.h"
#include "tables/Statement.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

QString lastErrorText;
QString failedTableName;

// A table the deletion holds: a file of the directory with its own connection and write transaction, or a table of
// the archive server, all of them sharing the server's one connection and transaction.
struct OpenFile {
    std::unique_ptr<SqlConnection> own;
    SqlConnection* db = nullptr;
    TableFiles::Contents contents;
    QString fileName;
    bool onServer() const { return db->backend() == SqlConnection::Backend::Postgres; }
};

QString column(const OpenFile& f, const QString& name) {
    for (const FieldDef& d : f.contents.fields)
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return f.db->quote(d.name);
    throw DatabaseError(f.fileName, QStringLiteral("no field %1").arg(name));
}

QString tableOf(const OpenFile& f) {
    return f.db->quote(f.contents.tableName);
}

// A scan that reads the rows themselves: SQLite's index of a damaged file may leave rows out.
QString readAll(const OpenFile& f) {
    return f.onServer() ? QString() : QStringLiteral(" NOT INDEXED");
}

// The file of a table, empty when there is none. A folder under the table's name may hide the table's rows from
// this run: it stops the deletion rather than being passed over.
QString tablePath(const QString& dir, const QString& fileName) {
    const QString path = TableFiles::resolve(dir, fileName);
    if (!path.isEmpty())
        return path;
    for (const QString& e : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (e.compare(fileName, Qt::CaseInsensitive) == 0)
            throw DatabaseError(fileName, QStringLiteral("a folder stands where the table file should be"));
    return {};
}

// Opens a table and takes its write lock at once, so nothing is deleted anywhere unless every table can be. The
// server's tables join its one transaction (begun with the first of them).
std::unique_ptr<OpenFile> lockFile(const QString& dir, const QString& fileName, std::unique_ptr<PgConnection>& server) {
    auto f = std::make_unique<OpenFile>();
    f->fileName = fileName;
    const QString address = ServerArchive::addressFor(dir, fileName);
    if (!address.isEmpty()) {
        if (!server)
            server = std::make_unique<PgConnection>(address);
        if (!TableFiles::exists(dir, fileName))
            return nullptr;
        f->db = server.get();
        f->contents = TableFiles::inspect(*server, fileName);
        if (!server->inTransaction())
            server->begin();
        server->addWrittenTable(f->contents.tableName);
        return f;
    }
    const QString path = tablePath(dir, fileName);
    if (path.isEmpty())
        return nullptr;
    auto file = std::make_unique<Connection>(path, Connection::Mode::OpenExisting);
    f->contents = TableFiles::inspect(*file, fileName);
    // Deleted results must not linger in free pages of the file.
    file->exec(QStringLiteral("PRAGMA secure_delete=ON"));
    // Every file stays open until all commit, and each is read through once: a small cache each keeps the
    // deletion's memory from growing with the archive.
    file->exec(QStringLiteral("PRAGMA cache_size=-256"));
    file->begin();
    f->db = file.get();
    f->own = std::move(file);
    return f;
}

void rollbackQuietly(SqlConnection& db) {
    try {
        db.rollback();
    } catch (const DatabaseError&) {
        // A table whose commit already went through has nothing to roll back.
    }
}

QString placeholders(int first, int count) {
    QStringList p;
    for (int i = 0; i < count; ++i)
        p << QStringLiteral("?%1").arg(first + i);
    return p.join(QLatin1Char(','));
}

// Binds the values the statement's text has places for ("?N"; a value beyond them is not bound).
void bindAll(SqlStatement& s, const QString& sql, const QVariantList& params) {
    for (int i = 0; i < params.size(); ++i)
        if (sql.contains(QStringLiteral("?%1").arg(i + 1)))
            s.bind(i + 1, params[i]);
}

// Whether a row matches, read from the table itself: an index of a damaged file may leave rows out.
bool anyRow(const OpenFile& f, const QString& where, const QVariantList& params) {
    const QString sql = QStringLiteral("SELECT 1 FROM %1%2 WHERE %3 LIMIT 1").arg(tableOf(f), readAll(f), where);
    auto s = f.db->prepare(sql, f.fileName);
    bindAll(*s, sql, params);
    return s->step();
}

// What a deletion must leave no row of, looked for again afterwards: a damaged file (an index that lost rows or
// holds them under another value) can let a DELETE pass over rows without an error.
struct Check {
    const OpenFile* file;
    QString where;
    QVariantList params;
};

void runDelete(const OpenFile& f, const QString& where, const QVariantList& params, std::vector<Check>& checks) {
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(tableOf(f), where);
    auto s = f.db->prepare(sql, f.fileName);
    bindAll(*s, sql, params);
    s->step();
    checks.push_back({&f, where, params});
}

// Reads every checked table through, without its indexes, on as many threads as the processor has cores (up to
// four; each file's connection is used by one thread at a time): the deletion's cost grows with the archive, and
// the tables are independent. The server's tables share one connection: they are read on this thread. Throws the
// error of the first failing table in the checks' order.
void verify(std::vector<Check>& checks) {
    std::vector<std::optional<DatabaseError>> errors(checks.size());
    const auto check = [&](size_t i) {
        const Check& c = checks[i];
        try {
            if (anyRow(*c.file, c.where, c.params))
                errors[i].emplace(c.file->fileName, QStringLiteral("rows of the person remain after the deletion"));
        } catch (const DatabaseError& e) {
            errors[i].emplace(e);
        }
    };
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next++; i < checks.size(); i = next++) {
            if (checks[i].file->onServer())
                continue;
            check(i);
        }
    };
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1U, 4U);
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers && w < checks.size(); ++w)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < checks.size(); ++i)
        if (checks[i].file->onServer())
            check(i);
    checks.clear();
    for (const std::optional<DatabaseError>& e : errors)
        if (e)
            throw *e;
}

// Whole days of the archive's examinations of this code: under this name or under another one.
void examinationDays(const OpenFile& archive, const QString& name, const QString& cnp, QVariantList& own,
                     QVariantList& others) {
    auto s = archive.db->prepare(QStringLiteral("SELECT DISTINCT %1, %2 = ?2 FROM %3%4 WHERE %5 = ?1")
                                     .arg(archive.db->integerPart(column(archive, "Data_examinarii")),
                                          column(archive, "NumePrenume"), tableOf(archive), readAll(archive),
                                          column(archive, "CNP")),
                                 archive.fileName);
    s->bind(1, cnp);
    s->bind(2, name);
    while (s->step())
        (s->column(1).toInt() ? own : others) << s->column(0);
}

// The report tables hold the examinations of a period with the person's code, name and examination date: every
// month's table (whatever laboratory code named it), the copy the lists are made from, and the Excel list's table.
std::vector<Layouts::ExaminationTable> reportTables(const QString& dir) {
    std::vector<Layouts::ExaminationTable> tables;
    const QDir::Filters entries = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;
    for (const QString& e : QDir(dir).entryList({QStringLiteral("Raport*.db")}, entries, QDir::Name))
        tables.push_back({e, "CNP", "Data_examinarii", "NumePrenume"});
    tables.push_back({Layouts::listaRap().fileName, "CNP", "DATA_EX", "NUME"});
    return tables;
}

} // namespace

QString PersonDeletion::lastError() {
    return lastErrorText;
}

QString PersonDeletion::failedTable() {
    return failedTableName;
}

PersonDeletion::Outcome PersonDeletion::run(const QString& dir, const QString& name, const QString& cnp,
                                            const QStringList& manualTests) {
    lastErrorText.clear();
    failedTableName.clear();
    // The month's report tables are protected.
    TableSession::addPassword(Layouts::TablePassword);
    // Declared first, so the tables that share it go before it.
    std::unique_ptr<PgConnection> server;
    std::unique_ptr<OpenFile> archive;
    std::vector<std::unique_ptr<OpenFile>> others;
    bool archiveStage = true;
    std::optional<bool> codeOnServer; // whether the server's archive still holds the code after the deletion
    std::vector<Check> checks;
    try {
        archive = lockFile(dir, QStringLiteral("PilotSoferi.db"), server);
        if (!archive)
            throw DatabaseError(QStringLiteral("PilotSoferi.db"), QStringLiteral("missing"));
        QVariantList ownDays, keptDays;
        examinationDays(*archive, name, cnp, ownDays, keptDays);
        archiveStage = false;

        std::vector<Layouts::ExaminationTable> tables = Layouts::examinationTables();
        tables.erase(tables.begin()); // the archive itself goes last
        for (const QString& test : manualTests)
            if (!test.trimmed().isEmpty())
                tables.push_back({test.trimmed() + QStringLiteral(".dbf"), "CNP", "Data_ex", {}});
        for (const Layouts::ExaminationTable& t : reportTables(dir))
            tables.push_back(t);
        QSet<QString> seen; // a manual test named like another table: its file is locked once
        for (const Layouts::ExaminationTable& t : tables) {
            const QString key = t.fileName.toLower();
            if (seen.contains(key))
                continue;
            seen.insert(key);
            auto f = lockFile(dir, t.fileName, server);
            if (!f)
                continue;
            const QString date = f->db->integerPart(column(*f, t.dateField));
            if (t.cnpField.isEmpty() && !ownDays.isEmpty()) {
                // Keyed by name and date: this name's own examinations.
                runDelete(*f,
                          QStringLiteral("%1 = ?1 AND %2 IN (%3)")
                              .arg(column(*f, t.nameField), date, placeholders(2, int(ownDays.size()))),
                          QVariantList{name} + ownDays, checks);
            } else if (!t.cnpField.isEmpty()) {
                // Every row of the code, except those of a date the archive keeps under another name: there only
                // rows that carry this name go.
                const QString ownDate =
                    keptDays.isEmpty()
                        ? QStringLiteral("1 = 1")
                        : QStringLiteral("%1 NOT IN (%2)").arg(date, placeholders(3, int(keptDays.size())));
                const QString byName =
                    t.nameField.isEmpty() ? QString() : QStringLiteral(" OR %1 = ?2").arg(column(*f, t.nameField));
                const QString where = QStringLiteral("%1 = ?1 AND (%2%3)").arg(column(*f, t.cnpField), ownDate, byName);
                runDelete(*f, where, QVariantList{cnp, name} + keptDays, checks);
            }
            others.push_back(std::move(f));
        }
        // A hand-off table still naming this person is emptied.
        for (const QString& h : Layouts::handOffTables()) {
            auto f = lockFile(dir, h, server);
            if (!f)
                continue;
            if (anyRow(*f, QStringLiteral("%1 = ?1").arg(column(*f, "CNP")), {cnp}))
                runDelete(*f, QStringLiteral("1 = 1"), {}, checks);
            others.push_back(std::move(f));
        }
        verify(checks);
        archiveStage = true;
        runDelete(*archive,
                  QStringLiteral("%1 = ?1 AND %2 = ?2").arg(column(*archive, "CNP"), column(*archive, "NumePrenume")),
                  {cnp, name}, checks);
        verify(checks);
        archiveStage = false;
        // The archive commits last: a run cut short leaves the person listed, and deleting again finishes. On the
        // server the archive and the results tables commit as one.
        for (auto& f : others)
            if (!f->onServer())
                f->db->commit();
        // The workbook is made from the Excel list's table and cannot be read back here: it follows what that table
        // now holds.
        if (!ReportWorkbook::remakeFromListTable(dir))
            throw DatabaseError(ReportWorkbook::FileName, QStringLiteral("the workbook can be neither rewritten nor "
                                                                         "removed"));
        archiveStage = true;
        // On the server the other stations are told of a code gone from the archive in the deletion's own
        // transaction: the note commits with it or not at all.
        if (archive->onServer()) {
            auto left = archive->db->prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?1 LIMIT 1")
                                                 .arg(tableOf(*archive), column(*archive, "CNP")),
                                             archive->fileName);
            left->bind(1, cnp);
            codeOnServer = left->step();
            left.reset();
            if (!*codeOnServer)
                StationErasures::record(*server, cnp);
        }
        archive->db->commit();
    } catch (const DatabaseError& e) {
        lastErrorText = e.text();
        failedTableName = e.file();
        if (archive)
            rollbackQuietly(*archive->db);
        for (auto& f : others)
            if (!f->onServer())
                rollbackQuietly(*f->db);
        return archiveStage ? Outcome::ArchiveFailed : Outcome::TestsFailed;
    }
    // Nobody else holds this code once the archive has no row of it.
    bool codeRemains = true;
    if (codeOnServer) {
        codeRemains = *codeOnServer;
    } else {
        try {
            Connection db(TableFiles::resolveOrThrow(dir, QStringLiteral("PilotSoferi.db")),
                          Connection::Mode::OpenExisting);
            const TableFiles::Contents c = TableFiles::inspect(db, QStringLiteral("PilotSoferi.db"));
            Statement s(db.handle(),
                        QStringLiteral("SELECT 1 FROM %1 NOT INDEXED WHERE CNP = ?1 LIMIT 1")
                            .arg(TableFiles::quote(c.tableName)),
                        QStringLiteral("PilotSoferi.db"));
            s.bind(1, cnp);
            codeRemains = s.step();
        } catch (const DatabaseError&) {
        }
    }
    // Results kept on this station for a server that was away would bring the person back when delivered; the
    // other stations of a server remove theirs when a program of theirs next starts.
    if (!codeRemains)
        StationErasures::removeLocal(dir, cnp);
    return Outcome::Deleted;
}
