// Four stations storing results at once on one archive server: each a process of this program with its own data
// directory (varden-init's, joined to the same server database), storing Plover's results for one new subject after
// another as the console and the test program do: the console's hand-off of the subject (SerieSoferi.db, the station's
// own file), the program's norms read from the server, then ResultStore::storeResults (a class and a coefficient row
// per slot and the detail row, each in its own transaction, and the done mark). An office process reads the archive
// meanwhile. At the end every station's rows are counted on the server against the stores it reported done: a row
// lost (or one too many) fails the run.
//
//     bench_stations [--server URL] [--seconds N] [--stations K]
//
// Without --server it starts a throwaway server of its own (scripts/pg-test-server). 60 seconds and 4 stations without
// the options. Exits non-zero when a row is lost or one too many, or a store failed.
//
// On the shared 2-core machine (PostgreSQL 15 on the same machine, Unix socket, the server's fsync off as
// pg-test-server starts it, commits waiting for it as every program's do), release build, one run of 60 s, load
// 3.7 rising to 5.6 with the bench's own six processes and the server's:
//
//     station   stored  failed  stores/s  rows lost  extra       (5 rows a store: B2, B5, CoefB2, CoefB5, Plover)
//     1          1439      0      24.0       0         0
//     2          1448      0      24.1       0         0
//     3          1391      0      23.2       0         0
//     4          1412      0      23.5       0         0
//     all        5690      0      94.8       0         0         office: 9944 reads, 165.7 a second
//
// A store is the hand-off written, two norm tables read, five transactions on the server (four keyed columns, the
// detail row) and two on the station's hand-off (the done mark cleared, then set): about 42 ms a station with four
// writing at once on two cores.

#include "BenchServer.h"
#include "BenchSupport.h"
#include "battery/ExamenCurent.h"
#include "battery/ExaminationWriter.h"
#include "init/DataDirInitializer.h"
#include "profile/TestProfile.h"
#include "results/NormLoader.h"
#include "results/ResultStore.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"
#include "layouts/Layouts.h"
#include "ui/RecordingMessages.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using BenchSupport::Steady;

[[noreturn]] void fail(const QString& what) {
    std::fprintf(stderr, "bench_stations: %s\n", qPrintable(what));
    std::exit(1);
}

// The value of "--name V", or `fallback`.
QString option(int argc, char* argv[], const char* name, const QString& fallback = {}) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name)
            return QString::fromLocal8Bit(argv[i + 1]);
    return fallback;
}

// The codes station k gives its subjects: 13 digits, born 1 January 1980, the station's digit, then a number.
QString codePrefix(int station) {
    return QStringLiteral("1800101%1").arg(station);
}

QString subjectCode(int station, int n) {
    return codePrefix(station) + QStringLiteral("%1").arg(n, 5, 10, QLatin1Char('0'));
}

// One station: subjects stored one after another until the time is up; prints "stored N failed M ms T".
int station(const QString& dir, int index, double seconds) {
    TableSession::addPassword(Layouts::TablePassword);
    RecordingMessages said;
    said.setDefaultAnswer(true); // "Reincercati?": the psychologist tries again
    ScopedMessages scoped(said);
    const TestProfile plover = TestProfile::plover();
    const QDate today = QDate::currentDate();
    int stored = 0, failed = 0;
    const auto t0 = Steady::now();
    for (int n = 0; BenchSupport::msBetween(t0, Steady::now()) < seconds * 1000.0; ++n) {
        ExamenCurent exam;
        exam.NumePrenume = QStringLiteral("STATIA%1 SUBIECT%2").arg(index).arg(n);
        exam.CNP = subjectCode(index, n);
        exam.Studii = QStringLiteral("liceale");
        exam.Functie = QStringLiteral("SOFER");
        exam.NrRegistru = n + 1;
        if (ExaminationWriter::handOff(dir, exam, today) != ExaminationWriter::HandOffResult::Written) {
            ++failed;
            continue;
        }
        // The test program's run: its norms, then the store step at the end.
        std::vector<CoefficientSlot> normed = plover.coefficients;
        NormLoader::loadAll(dir, normed, plover.normColumn());
        std::vector<ResultStore::SlotValue> values{{0.3 + 0.001 * (n % 100), {}}, {2.0 + 0.01 * (n % 300), {}}};
        ResultStore store(dir, plover);
        const bool ran = store.storeResults(normed, values, [n](Table& d) {
            d.setInteger("NRSTIMULI", 50);
            d.setInteger("CORECTE", 48 - n % 3);
            d.setInteger("ANTICIPATE", n % 3);
            d.setInteger("INTARZIATE", 1);
            d.setInteger("OMISIUNI", 1);
            d.setInteger("TRMEDIU", 30 + n % 50);
        });
        if (ran && store.markedDone())
            ++stored;
        else
            ++failed;
    }
    std::printf("stored %d failed %d ms %.0f\n", stored, failed, BenchSupport::msBetween(t0, Steady::now()));
    for (const QString& t : said.texts())
        std::fprintf(stderr, "station %d said: %s\n", index, qPrintable(t));
    return 0;
}

// The office: reads the archive while the stations write (how many detail rows there are, and the last stored
// subject's coefficient rows); prints "reads N ms T", or fails when a count goes down.
int office(const QString& dir, double seconds) {
    TableSession::addPassword(Layouts::TablePassword);
    const TestProfile plover = TestProfile::plover();
    int reads = 0;
    qint64 last = 0;
    const auto t0 = Steady::now();
    while (BenchSupport::msBetween(t0, Steady::now()) < seconds * 1000.0) {
        Query count(dir, QStringLiteral("SELECT COUNT(*) FROM %1").arg(TableFiles::baseName(plover.detailTable)));
        count.open();
        const qint64 now = count.asInteger(0);
        if (now < last)
            fail(QStringLiteral("the office counted %1 detail rows after %2").arg(now).arg(last));
        last = now;
        Query rows(dir, QStringLiteral("SELECT * FROM %1 WHERE CNP LIKE :p")
                            .arg(TableFiles::baseName(plover.coefficients[0].coefficientTable())));
        rows.setParam(0, codePrefix(1) + QStringLiteral("%"));
        rows.open();
        reads += 2;
    }
    std::printf("reads %d ms %.0f\n", reads, BenchSupport::msBetween(t0, Steady::now()));
    return 0;
}

// A station directory joined to the server's archive (the first one makes it).
QString makeStation(const QTemporaryDir& root, int k, const QString& address) {
    DataDirInitializer::Options o;
    o.dir = QDir(root.path()).filePath(QStringLiteral("statia%1").arg(k));
    o.password = QStringLiteral("bench");
    o.server = address;
    const DataDirInitializer::Result r = DataDirInitializer::run(o);
    if (!r.ok)
        fail(r.message);
    return o.dir;
}

struct Reported {
    int stored = 0;
    int failed = 0;
    double ms = 0;
};

// Rows of `table` on the server whose code is one of station k's.
qint64 serverRows(const QString& dir, const QString& table, int k) {
    Query q(dir, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE CNP LIKE :p").arg(TableFiles::baseName(table)));
    q.setParam(0, codePrefix(k) + QStringLiteral("%"));
    q.open();
    return q.asInteger(0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const double seconds = option(argc, argv, "--seconds", QStringLiteral("60")).toDouble();
    if (!(seconds > 0))
        fail(QStringLiteral("--seconds wants a number above 0"));
    const QString stationDir = option(argc, argv, "--station");
    if (!stationDir.isEmpty())
        return station(stationDir, option(argc, argv, "--index").toInt(), seconds);
    const QString officeDir = option(argc, argv, "--office");
    if (!officeDir.isEmpty())
        return office(officeDir, seconds);

    const int stations = std::max(1, option(argc, argv, "--stations", QStringLiteral("4")).toInt());
    QString url;
    BenchServer::requested(argc, argv, &url);
    const BenchServer::Server server(url);
    const BenchServer::Database database(server.address(), QStringLiteral("varden_bench_stations"));
    QTemporaryDir root;
    std::vector<QString> dirs;
    try {
        for (int k = 1; k <= stations; ++k)
            dirs.push_back(makeStation(root, k, database.address()));
        dirs.push_back(makeStation(root, stations + 1, database.address())); // the office's
    } catch (const DatabaseError& e) {
        fail(e.message());
    }

    std::vector<std::unique_ptr<QProcess>> running;
    const QString self = QCoreApplication::applicationFilePath();
    const QString time = QString::number(seconds);
    for (int k = 1; k <= stations + 1; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (k <= stations)
            p->start(self, {QStringLiteral("--station"), dirs[size_t(k - 1)], QStringLiteral("--index"),
                            QString::number(k), QStringLiteral("--seconds"), time});
        else
            p->start(self, {QStringLiteral("--office"), dirs[size_t(k - 1)], QStringLiteral("--seconds"), time});
        running.push_back(std::move(p));
    }
    std::vector<Reported> reported;
    int officeReads = 0;
    double officeMs = 0;
    for (size_t k = 0; k < running.size(); ++k) {
        QProcess& p = *running[k];
        p.waitForFinished(int(seconds * 1000) + 600000);
        const QByteArray out = p.readAllStandardOutput();
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            fail(QStringLiteral("process %1 ended badly: %2").arg(k + 1).arg(QString::fromLocal8Bit(out)));
        if (k < size_t(stations)) {
            Reported r;
            if (std::sscanf(out.constData(), "stored %d failed %d ms %lf", &r.stored, &r.failed, &r.ms) != 3)
                fail(QStringLiteral("station %1 said: %2").arg(k + 1).arg(QString::fromLocal8Bit(out)));
            reported.push_back(r);
        } else if (std::sscanf(out.constData(), "reads %d ms %lf", &officeReads, &officeMs) != 2) {
            fail(QStringLiteral("the office said: %1").arg(QString::fromLocal8Bit(out)));
        }
    }

    // Every table a store writes, counted per station on the server.
    TableSession::addPassword(Layouts::TablePassword);
    const TestProfile plover = TestProfile::plover();
    QStringList tables;
    for (const CoefficientSlot& s : plover.coefficients)
        tables << s.classTable() << s.coefficientTable();
    tables << plover.detailTable;
    qint64 lost = 0, extra = 0;
    int stored = 0, failed = 0;
    double longest = 0;
    std::printf("%d stations storing Plover's results on one server for %.0f s (%d tables a store)\n", stations,
                seconds, int(tables.size()));
    std::printf("%-10s %8s %8s %10s %8s %8s\n", "station", "stored", "failed", "stores/s", "lost", "extra");
    for (int k = 1; k <= stations; ++k) {
        const Reported& r = reported[size_t(k - 1)];
        qint64 stationLost = 0, stationExtra = 0;
        for (const QString& t : tables) {
            const qint64 found = serverRows(dirs.back(), t, k);
            // A store cut short may have written some rows: only the done ones must all be there.
            stationLost += std::max<qint64>(0, r.stored - found);
            stationExtra += std::max<qint64>(0, found - r.stored - r.failed);
        }
        lost += stationLost;
        extra += stationExtra;
        stored += r.stored;
        failed += r.failed;
        longest = std::max(longest, r.ms);
        std::printf("%-10d %8d %8d %10.1f %8lld %8lld\n", k, r.stored, r.failed, r.stored / (r.ms / 1000.0),
                    static_cast<long long>(stationLost), static_cast<long long>(stationExtra));
    }
    std::printf("%-10s %8d %8d %10.1f %8lld %8lld\n", "all", stored, failed, stored / (longest / 1000.0),
                static_cast<long long>(lost), static_cast<long long>(extra));
    std::printf("office: %d reads, %.1f a second\n", officeReads, officeReads / (officeMs / 1000.0));
    std::printf("rows lost: %lld\n", static_cast<long long>(lost));
    return lost == 0 && extra == 0 && failed == 0 ? 0 : 1;
}
