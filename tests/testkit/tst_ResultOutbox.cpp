#include "KitFixtures.h"

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "layouts/ResultOutbox.h"
#include "profile/TestProfile.h"
#include "results/ResultStore.h"
#include "support/ServerTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/ProgramStart.h"
#include "ui/RecordingMessages.h"

#include <QDir>
#include <QtTest>

#include <libpq-fe.h>

using namespace KitFixtures;

namespace {

// Runs one command on the tests' server (its maintenance database); the server's message when it fails.
QString onServer(const QString& sql) {
    PGconn* c = PQconnectdb(qEnvironmentVariable(ServerTesting::AddressVariable).toUtf8().constData());
    QString error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = QString::fromUtf8(PQerrorMessage(c));
    } else {
        PGresult* r = PQexec(c, sql.toUtf8().constData());
        if (PQresultStatus(r) != PGRES_COMMAND_OK && PQresultStatus(r) != PGRES_TUPLES_OK)
            error = QString::fromUtf8(PQresultErrorMessage(r));
        PQclear(r);
    }
    PQfinish(c);
    return error;
}

QString databaseOf(const QString& address) {
    const QString path = address.section(QLatin1Char('?'), 0, 0);
    return path.section(QLatin1Char('/'), -1);
}

// Cuts the station off its archive as a broken network does: every open connection dropped, new ones refused.
void cutOff(const QString& address) {
    const QString db = databaseOf(address);
    QCOMPARE(onServer(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(db)), QString());
    QCOMPARE(
        onServer(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '%1'").arg(db)),
        QString());
}

void reconnect(const QString& address) {
    QCOMPARE(onServer(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(databaseOf(address))), QString());
}

QStringList keptStores(const QString& dir) {
    return QDir(QDir(dir).filePath(QLatin1String(ResultOutbox::FolderName)))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// A test that ends while its station cannot reach the archive server: the rows the server missed wait on the
// station and the next program started there delivers them, with the test's done mark.
class TestResultOutbox : public QObject {
    Q_OBJECT

    RecordingMessages said;
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<ServerTesting::Database> server;
    std::unique_ptr<TestDataDir> dir;
    const TestProfile plover = [] {
        TestProfile p = TestProfile::plover();
        for (CoefficientSlot& slot : p.coefficients)
            slot.thresholds = {0.2, 0.3, 0.4, 0.5};
        return p;
    }();

    QString path() const { return dir->path(); }

    // Plover's tables on the server, the hand-off on the station.
    void makeStation() {
        server = std::make_unique<ServerTesting::Database>();
        QVERIFY2(server->isValid(), qPrintable(server->error()));
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Empty);
        QVERIFY(ServerTesting::useServer(path(), server->address()));
        for (const TableLayout& l : {Layouts::classTable("B2"), Layouts::classTable("B5"), Layouts::coefTable("B2"),
                                     Layouts::coefTable("B5"), Layouts::ploverDetail()})
            TableFiles::create(path(), l.fileName, l.fields);
        handOver(path());
    }

    bool store(ResultStore& s, const std::function<void()>& duringDetail = {}) {
        return s.storeResults(plover.coefficients, {{0.31, {}, true}, {0.4, {}, true}}, [&](Table& d) {
            d.setInteger(7, 50);
            if (duringDetail)
                duringDetail();
            d.setFloat(18, 0.4);
        });
    }

private slots:
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
    }
    void cleanup() {
        if (server && server->isValid())
            reconnect(server->address());
        scope.reset();
        dir.reset();
        server.reset();
    }

    void resultsCutOffMidStoreAreDeliveredAtTheNextStart() {
        makeStation();
        const Subject s;
        ResultStore results(path(), plover);
        bool cut = false;
        QVERIFY(store(results, [&] {
            if (!std::exchange(cut, true))
                cutOff(server->address()); // the classes and coefficients are in, the detail row is on its way
        }));
        QVERIFY(cut);
        QVERIFY(!results.markedDone());
        QVERIFY(results.keptOnStation());
        QCOMPARE(said.texts(), QStringList{ResultOutbox::KeptText});
        QCOMPARE(serieField(path(), "Test5"), QString("N"));
        QCOMPARE(keptStores(path()).size(), 1);

        // A start while the server is still away delivers nothing and keeps the results.
        said.clear();
        QVERIFY(!ProgramStart::upgradeDataDir(path()));
        QCOMPARE(said.texts().size(), 1);
        QVERIFY(said.texts().first().startsWith("Serverul arhivei nu raspunde: "));
        QVERIFY2(!said.texts().first().contains('\n'), qPrintable(said.texts().first()));
        QCOMPARE(keptStores(path()).size(), 1);

        reconnect(server->address());
        said.clear();
        QVERIFY(ProgramStart::upgradeDataDir(path()));
        QCOMPARE(said.texts().size(), 1);
        QCOMPARE(said.texts(), QStringList{"Rezultatele pastrate pe acest calculator cand serverul arhivei nu a "
                                           "raspuns au fost trimise arhivei:\nPlover - POPESCU ION, examinat la " +
                                           QLocale().toString(s.examDate, QLocale::ShortFormat)});
        QVERIFY(keptStores(path()).isEmpty());
        QCOMPARE(serieField(path(), "Test5"), QString("D"));
        QCOMPARE(stored(path(), "B2.db", Layouts::ClassKey, s, 6).value.toDouble(), 3.0);
        QCOMPARE(stored(path(), "CoefB5.db", Layouts::ClassKey, s, 6).value.toDouble(), 0.4);
        const Stored detail = stored(path(), "Plover.dbf", Layouts::DetailKey, s, 18);
        QCOMPARE(detail.rows, 1);
        QCOMPARE(detail.value.toDouble(), 0.4);
        QCOMPARE(stored(path(), "Plover.dbf", Layouts::DetailKey, s, 7).value.toInt(), 50);

        // Delivered once: a second start has nothing to say.
        said.clear();
        QVERIFY(ProgramStart::upgradeDataDir(path()));
        QVERIFY(said.isEmpty());
    }

    // The server gone before the store: every row waits. Delivered, a kept row fills only the columns the store
    // wrote, so another program's column of the same class row stays as it was.
    void aStoreWithTheServerAwayKeepsEveryRowAndDeliversOnlyItsColumns() {
        makeStation();
        const Subject s;
        {
            Table b2(path(), "B2.db");
            b2.open();
            b2.append();
            b2.setString(0, s.cnp);
            b2.setDateValue(1, DateValue::fromDate(s.examDate));
            b2.setFloat(7, 4); // Kestrel's class, stored earlier in the examination
            b2.post();
        }
        cutOff(server->address());
        ResultStore results(path(), plover);
        QVERIFY(store(results));
        QVERIFY(results.keptOnStation());
        QCOMPARE(said.texts(), QStringList{ResultOutbox::KeptText});

        reconnect(server->address());
        said.clear();
        // Another subject handed over meanwhile: the results still go in, the new subject's mark is left alone.
        Subject next;
        next.cnp = QStringLiteral("2800101123456");
        handOver(path(), next);
        QVERIFY(ProgramStart::upgradeDataDir(path()));
        QCOMPARE(said.texts().size(), 1);
        QVERIFY(said.texts().first().contains("Plover - POPESCU ION"));
        QVERIFY(keptStores(path()).isEmpty());
        const Stored b2 = stored(path(), "B2.db", Layouts::ClassKey, s, 6);
        QCOMPARE(b2.rows, 1);
        QCOMPARE(b2.value.toDouble(), 3.0);
        QCOMPARE(stored(path(), "B2.db", Layouts::ClassKey, s, 7).value.toDouble(), 4.0);
        QCOMPARE(stored(path(), "Plover.dbf", Layouts::DetailKey, s, 7).value.toInt(), 50);
        QCOMPARE(serieField(path(), "Test5"), QString("N"));
    }

    // A station whose connections the server ended while they lay idle (a restart, a blip that is over) goes on
    // with new ones: the next store reaches the archive, nothing is kept back.
    void connectionsTheServerEndedAreReplaced() {
        makeStation();
        {
            Table b2(path(), "B2.db"); // its connection goes back to the pool, idle
            b2.open();
        }
        cutOff(server->address());
        reconnect(server->address());
        ResultStore results(path(), plover);
        QVERIFY(store(results));
        QVERIFY(results.markedDone());
        QVERIFY(!results.keptOnStation());
        QVERIFY(said.isEmpty());
    }

    // A store cut short before its rows were sealed (the program ended mid-store) is never delivered: its test was
    // not marked done and is given again. Its folder goes once its program has ended.
    void anUnsealedStoreIsNotDelivered() {
        makeStation();
        ResultOutbox outbox(path());
        const QString folder = outbox.take("B2.db", Layouts::ClassKey);
        {
            Table t(folder, "B2.db");
            t.open();
            t.append();
            t.setString(0, Subject().cnp);
            t.setDateValue(1, DateValue::fromDate(Subject().examDate));
            t.setFloat(6, 5);
            t.post();
        }
        // Its maker is this very process, still running: the folder stays.
        QVERIFY(ProgramStart::upgradeDataDir(path()));
        QVERIFY(said.isEmpty());
        QCOMPARE(keptStores(path()).size(), 1);
        QCOMPARE(stored(path(), "B2.db", Layouts::ClassKey, Subject(), 6).rows, 0);
        // Made by a program that has ended (no process has a number this high).
        QVERIFY(QDir(QDir(path()).filePath(ResultOutbox::FolderName))
                    .rename(QFileInfo(folder).fileName(),
                            QFileInfo(folder).fileName().section('-', 0, -2) + QStringLiteral("-2147483646")));
        QVERIFY(ProgramStart::upgradeDataDir(path()));
        QVERIFY(said.isEmpty());
        QVERIFY(keptStores(path()).isEmpty());
        QCOMPARE(stored(path(), "B2.db", Layouts::ClassKey, Subject(), 6).rows, 0);
    }
};

QTEST_MAIN(TestResultOutbox)
#include "tst_ResultOutbox.moc"
