/*
 * Tests NormLoader's reading of norm thresholds from the Et tables and ResultStore's writing of
 * one subject's results. The results are the class and coefficient rows of each coefficient slot,
 * the program's detail row and the program's done mark in the SerieSoferi hand-off table. Each
 * test works in its own TestDataDir, and a subject is handed over first with handOver. Messages go
 * to a RecordingMessages that init installs through ScopedMessages, so `said` holds exactly what
 * the code under test showed. The store tests check what happens with no subject, a malformed
 * code, a missing or busy table, a repeated store and two programs sharing one row. They also
 * check that the done mark is written only when every table took its rows.
 */
#include "KitFixtures.h"

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "profile/TestProfile.h"
#include "results/NormLoader.h"
#include "results/ResultStore.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"
#include "ui/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace KitFixtures;
// Lets NormThresholds be a column type in the data-driven tests.
Q_DECLARE_METATYPE(NormThresholds)

namespace {

// Answers every question through `answer`, keeping what was asked and said.
class AnsweringMessages final : public Messages {
public:
    explicit AnsweringMessages(std::function<bool(const QString&)> answer) : answer_(std::move(answer)) {}
    void show(Kind, const QString& text) override { said << text; }
    // The question is recorded before the callback runs, so a callback that changes state (such as
    // releasing a lock) still leaves the question in `questions`.
    bool ask(Kind, const QString& text) override {
        questions << text;
        return answer_(text);
    }
    void beep() override {}

    QStringList said;
    QStringList questions;

private:
    std::function<bool(const QString&)> answer_;
};

// Reads the first row of the hand-off table. In these tests, a program's done field holds "D" once
// its results are stored and "N" before.
QString doneMark(const QString& dir, const TestProfile& p) {
    Table t(dir, Layouts::serieSoferi().fileName);
    t.open();
    t.first();
    return t.asString(p.doneFieldIndex());
}

// A fresh installation's copy of `table` put back into dir.
void copyTable(const QString& table, const QString& dir) {
    // A default TestDataDir holds a fresh installation. The target is removed first because
    // QFile::copy does not overwrite an existing file.
    TestDataDir fresh;
    QFile::remove(QDir(dir).filePath(table));
    QVERIFY(QFile::copy(fresh.filePath(table), QDir(dir).filePath(table)));
}

// EtB2.db with `rows` rows, row k holding k / 8 in Plover's column and 9 elsewhere.
void makeNormTable(const QString& dir, int rows) {
    // Rows 1 to 4 give 0.125, 0.25, 0.375 and 0.5 in column 4, the column the tests pass as
    // Plover's norm column.
    const TableLayout layout = Layouts::normTable("B2");
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    for (int k = 1; k <= rows; ++k) {
        t.append();
        for (int f = 0; f < int(layout.fields.size()); ++f)
            t.setFloat(f, f == 4 ? k / 8.0 : 9.0);
        t.post();
    }
}

// Slot values with no class-override counts.
std::vector<ResultStore::SlotValue> values(std::initializer_list<double> v) {
    std::vector<ResultStore::SlotValue> out;
    for (double x : v)
        out.push_back({x, {}});
    return out;
}

// A profile copy with every slot given the same thresholds, so the expected classes do not depend
// on the installation's norms.
TestProfile withThresholds(TestProfile p, const NormThresholds& t) {
    for (CoefficientSlot& s : p.coefficients)
        s.thresholds = t;
    return p;
}

} // namespace

class TestResultStore : public QObject {
    Q_OBJECT

    RecordingMessages said;
    std::unique_ptr<ScopedMessages> scope;

private slots:
    // A fresh recorder scope for each test, so one test's messages never show up in another's
    // checks.
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
    }
    void cleanup() { scope.reset(); }

    void normsFromTheFirstFourRows_data() {
        QTest::addColumn<int>("rows"); // -1: no table
        QTest::addColumn<NormThresholds>("expected");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("four rows") << 4 << NormThresholds{0.125, 0.25, 0.375, 0.5} << true;
        QTest::newRow("five rows: the first four") << 5 << NormThresholds{0.125, 0.25, 0.375, 0.5} << true;
        QTest::newRow("two rows: the rest stay 0, said") << 2 << NormThresholds{0.125, 0.25, 0, 0} << false;
        QTest::newRow("empty: all 0, said") << 0 << NormThresholds{} << false;
        // Without a table, loadSlot leaves the thresholds untouched, which the 7s make visible.
        // With a table of too few rows, the missing thresholds become 0.
        QTest::newRow("no table: kept as they were") << -1 << NormThresholds{7, 7, 7, 7} << false;
    }
    void normsFromTheFirstFourRows() {
        QFETCH(int, rows);
        QFETCH(NormThresholds, expected);
        QFETCH(bool, loaded);
        TestDataDir dir(TestDataDir::Content::Empty);
        if (rows >= 0)
            makeNormTable(dir.path(), rows);
        CoefficientSlot slot = TestProfile::plover().coefficients[0];
        if (rows < 0)
            slot.thresholds = {7, 7, 7, 7};
        // True only when four rows were read. Every false result also shows the one message naming
        // the table.
        QCOMPARE(NormLoader::loadSlot(dir.path(), slot, TestProfile::plover().normColumn()), loaded);
        QCOMPARE(slot.thresholds, expected);
        QCOMPARE(said.texts(),
                 loaded ? QStringList() : QStringList{"Nu s-a putut extrage etalonul din tabelul EtB2.db"});
    }

    // Two norm tables are removed. loadAll still loads the other six slots and returns that count,
    // one message per missing table, and the first slot is left with default thresholds.
    void everySlotLoadsOnItsOwn() {
        TestDataDir dir;
        QFile::remove(dir.filePath("EtB1.db"));
        QFile::remove(dir.filePath("EtC5.db"));
        TestProfile kestrel = TestProfile::kestrel();
        QCOMPARE(NormLoader::loadAll(dir.path(), kestrel.coefficients, kestrel.normColumn()), 6);
        QCOMPARE(said.texts(), (QStringList{"Nu s-a putut extrage etalonul din tabelul EtB1.db",
                                            "Nu s-a putut extrage etalonul din tabelul EtC5.db"}));
        QCOMPARE(kestrel.coefficients[0].thresholds, NormThresholds{});
        // The installation's norms of B2 for Kestrel's column, read back by hand.
        Table et(dir.path(), "EtB2.db");
        et.open();
        NormThresholds b2{};
        et.first();
        // The first four rows of column 6, the column the test takes as Kestrel's, are the
        // thresholds the second slot must get.
        for (int k = 0; k < 4; ++k, et.next())
            b2[size_t(k)] = et.asFloat(6);
        QCOMPARE(kestrel.coefficients[1].thresholds, b2);
        QVERIFY(b2[3] > 0);
    }

    void storeWritesClassesCoefficientsDetailAndMarker() {
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        ResultStore store(dir.path(), TestProfile::plover());
        const TestProfile p = withThresholds(TestProfile::plover(), {0.2, 0.3, 0.4, 0.5});
        // With thresholds 0.2 to 0.5, the B2 value 0.31234567 gets class 3 and the B5 value 0.4
        // gets class 4. The coefficient is stored rounded to four decimals, 0.3123. The callback
        // fills the detail row's program columns 7 and 18.
        const bool ok = store.storeResults(p.coefficients, values({0.31234567, 0.4}), [](Table& d) {
            d.setInteger(7, 50);
            d.setFloat(18, 0.4);
        });
        QVERIFY(ok);
        QVERIFY(said.isEmpty());
        // classOf numbers the slots from 1, in profile order.
        QCOMPARE(store.classOf(1), 3); // B2 descending, between thresholds 2 and 3
        QCOMPARE(store.classOf(2), 4); // B5 ascending, at threshold 3

        QCOMPARE(stored(dir.path(), "B2.db", Layouts::ClassKey, s, 6).value.toDouble(), 3.0);
        QCOMPARE(stored(dir.path(), "B5.db", Layouts::ClassKey, s, 6).value.toDouble(), 4.0);
        QCOMPARE(stored(dir.path(), "CoefB2.db", Layouts::ClassKey, s, 6).value.toDouble(), 0.3123);
        QCOMPARE(stored(dir.path(), "CoefB5.db", Layouts::ClassKey, s, 6).value.toDouble(), 0.4);
        // Only this program's done field (Test5) becomes "D"; Test8, another program's field,
        // stays "N".
        QCOMPARE(serieField(dir.path(), "Test5"), QString("D"));
        QCOMPARE(serieField(dir.path(), "Test8"), QString("N"));

        Table d(dir.path(), "Plover.dbf");
        d.open();
        QVERIFY(d.locate(Layouts::DetailKey, {s.cnp, DateValue::fromDate(s.examDate)}));
        QCOMPARE(d.asString(0), s.name);
        QCOMPARE(d.asInteger(2), 29); // 2004 - 1975, months ignored
        QCOMPARE(d.asString(3), s.studies);
        QCOMPARE(d.asString(4), s.function);
        QCOMPARE(d.asDate(5), s.examDate);
        QCOMPARE(d.asInteger(6), 117);
        QCOMPARE(d.asInteger(7), 50);
        QCOMPARE(d.asFloat(18), 0.4);
    }

    void repeatedTestReplacesItsRows() {
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        const TestProfile p = TestProfile::plover();
        // The same subject and exam date stored twice leaves one row per table, holding the second
        // store's values.
        ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.3, 1.5}), [](Table& d) {
            d.setInteger(8, 40);
        });
        ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.25, 2.5}), [](Table& d) {
            d.setInteger(8, 44);
        });
        const Stored coef = stored(dir.path(), "CoefB5.db", Layouts::ClassKey, s, 6);
        QCOMPARE(coef.rows, 1);
        QCOMPARE(coef.value.toDouble(), 2.5);
        const Stored detail = stored(dir.path(), "Plover.dbf", Layouts::DetailKey, s, 8);
        QCOMPARE(detail.rows, 1);
        QCOMPARE(detail.value.toInt(), 44);

        // Another examination date is another row.
        Subject later = s;
        later.examDate = QDate(2005, 1, 10);
        handOver(dir.path(), later);
        // A different exam date is a new key, so the earlier date's row keeps 2.5.
        ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.2, 3.0}), {});
        QCOMPARE(stored(dir.path(), "CoefB5.db", Layouts::ClassKey, s, 6).value.toDouble(), 2.5);
        QCOMPARE(stored(dir.path(), "CoefB5.db", Layouts::ClassKey, later, 6).value.toDouble(), 3.0);
    }

    // Both programs write the same CoefB5 row for one subject: Plover writes column 6, Kestrel
    // column 8, and column 2 stays null. Kestrel's fourth slot gets override counts {0, 0}, which
    // make the class stored in C1's column 8 equal to 5. Each program sets only its own done
    // field.
    void twoProgramsFillTheirOwnColumnsOfOneRow() {
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        const TestProfile plover = TestProfile::plover();
        const TestProfile kestrel = TestProfile::kestrel();
        ResultStore(dir.path(), plover).storeResults(plover.coefficients, values({0.3, 1.25}), {});
        std::vector<ResultStore::SlotValue> k = values({1, 0.28, 2.75, 0.5, 1, 1, 1, 1});
        k[3].overrideCounts = {0, 0};
        QVERIFY(ResultStore(dir.path(), kestrel).storeResults(kestrel.coefficients, k, {}));

        Table b5(dir.path(), "CoefB5.db");
        b5.open();
        QCOMPARE(b5.recordCount(), 1);
        b5.first();
        QCOMPARE(b5.asFloat(6), 1.25);
        QCOMPARE(b5.asFloat(8), 2.75);
        QVERIFY(b5.value(2).isNull()); // Osprey's column untouched
        QCOMPARE(stored(dir.path(), "C1.db", Layouts::ClassKey, s, 8).value.toDouble(), 5.0); // override
        QCOMPARE(serieField(dir.path(), "Test5"), QString("D"));
        QCOMPARE(serieField(dir.path(), "Test8"), QString("D"));
    }

    void noSubjectStoresNothing_data() {
        QTest::addColumn<bool>("handOff"); // SerieSoferi.db exists, but empty
        QTest::newRow("SerieSoferi.db missing") << false;
        QTest::newRow("SerieSoferi.db empty") << true;
    }
    // With no hand-off table, or an empty one, the store fails before anything is written. It
    // shows one message, never calls the detail callback, and classOf reports 0.
    void noSubjectStoresNothing() {
        QFETCH(bool, handOff);
        TestDataDir dir;
        if (handOff)
            TableFiles::create(dir.path(), "SerieSoferi.db", Layouts::serieSoferi().fields);
        const TestProfile p = withThresholds(TestProfile::plover(), {0.2, 0.3, 0.4, 0.5});
        ResultStore store(dir.path(), p);
        bool detailAsked = false;
        QVERIFY(!store.storeResults(p.coefficients, values({0.3, 2}), [&](Table&) { detailAsked = true; }));
        QCOMPARE(said.texts(), QStringList{"Nu se poate deschide baza de date personale"});
        QVERIFY(!detailAsked);
        QCOMPARE(store.classOf(1), 0);
        for (const char* table : {"B2.db", "B5.db", "CoefB2.db", "CoefB5.db", "Plover.dbf"}) {
            Table t(dir.path(), table);
            t.open();
            QVERIFY2(t.isEmpty(), table);
        }
    }

    void failedTablesAreNamedAndTheRestIsStored_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("message");
        // The message text, double space included, is compared exactly.
        QTest::newRow("class table") << "Plover"
                                     << "B5.db"
                                     << "Nu s-a putut stoca in  tabelul B5.db";
        QTest::newRow("coefficient table") << "Plover"
                                           << "CoefB2.db"
                                           << "Nu s-a putut stoca in  tabelul CoefB2.db";
        // Every detail table failure shows this generic message instead of the table's name.
        const QString detail = "Nu s-a putut face stocarea!Probabil baza de date aferenta probei este alterata.";
        for (const char* program : {"Plover", "Kestrel", "Osprey", "Merlin"})
            QTest::addRow("detail table of %s", program)
                << program << TestProfile::forProgram(program).detailTable << detail;
    }
    void failedTablesAreNamedAndTheRestIsStored() {
        QFETCH(QString, program);
        QFETCH(QString, missing);
        QFETCH(QString, message);
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        QVERIFY(QFile::remove(dir.filePath(missing)));
        const TestProfile p = TestProfile::forProgram(program);
        // Every slot stores 1.5. Slots with a class override get counts, each 3: two for Rne1,
        // four for any other kind.
        std::vector<ResultStore::SlotValue> v(p.coefficients.size(), {1.5, {}});
        for (size_t i = 0; i < v.size(); ++i)
            if (p.coefficients[i].classOverride != ClassOverride::None)
                v[i].overrideCounts =
                    std::vector<int>(p.coefficients[i].classOverride == ClassOverride::Rne1 ? 2 : 4, 3);
        // A store with one table missing still returns true and writes every other table. Because
        // not all tables took their rows, the done mark stays "N".
        QVERIFY(ResultStore(dir.path(), p).storeResults(p.coefficients, v, {}));
        QCOMPARE(said.texts(), QStringList{message});
        for (const CoefficientSlot& slot : p.coefficients)
            for (const QString& table : {slot.classTable(), slot.coefficientTable()})
                if (table != missing)
                    QCOMPARE(stored(dir.path(), table, Layouts::ClassKey, s, p.classColumn()).rows, 1);
        if (missing != p.detailTable)
            QCOMPARE(stored(dir.path(), p.detailTable, Layouts::DetailKey, s, 0).rows, 1);
        // Not every result is there: the test is not marked done, and giving it again stores it whole.
        QCOMPARE(doneMark(dir.path(), p), QString("N"));
        // After the fresh table is put back, a second store succeeds silently and writes the mark
        // "D".
        copyTable(missing, dir.path());
        said.clear();
        ResultStore again(dir.path(), p);
        QVERIFY(again.storeResults(p.coefficients, v, {}));
        QVERIFY(said.isEmpty());
        QVERIFY(again.markedDone());
        QCOMPARE(doneMark(dir.path(), p), QString("D"));
        QCOMPARE(
            stored(dir.path(), missing, missing == p.detailTable ? Layouts::DetailKey : Layouts::ClassKey, s, 0).rows,
            1);
    }

    // A mark left by an earlier run does not stand for a store that is replacing its results.
    void anEarlierMarkIsClearedBeforeTheResults() {
        TestDataDir dir;
        handOver(dir.path());
        const TestProfile p = TestProfile::plover();
        QVERIFY(ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.3, 1.5}), {}));
        QCOMPARE(doneMark(dir.path(), p), QString("D"));
        QString markWhileStoring;
        // The fourth argument runs during the second store. While the results are being replaced,
        // the mark read there must already be "N".
        QVERIFY(ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.3, 1.5}), {}, [&] {
            markWhileStoring = doneMark(dir.path(), p);
        }));
        QCOMPARE(markWhileStoring, QString("N"));
        QCOMPARE(doneMark(dir.path(), p), QString("D"));
    }

    void aMalformedCodeStoresNothing_data() {
        QTest::addColumn<QString>("cnp");
        QTest::newRow("empty") << "";
        // Fourteen digits, one more than the thirteen allowed.
        QTest::newRow("longer than 13") << "17506121234567";
        QTest::newRow("not digits") << "1750612-23456";
    }
    void aMalformedCodeStoresNothing() {
        QFETCH(QString, cnp);
        TestDataDir dir;
        handOver(dir.path());
        setHandOffCnp(dir.path(), cnp);
        const TestProfile p = TestProfile::plover();
        // A code that is empty, too long or not all digits stops the store with the one BadCnpText
        // message. No table gets a row, and the mark stays "N".
        QVERIFY(!ResultStore(dir.path(), p).storeResults(p.coefficients, values({0.3, 1.5}), {}));
        QCOMPARE(said.texts(), QStringList{TestSubject::BadCnpText});
        for (const char* table : {"B2.db", "CoefB5.db", "Plover.dbf"}) {
            Table t(dir.path(), table);
            t.open();
            QVERIFY2(t.isEmpty(), table);
        }
        QCOMPARE(doneMark(dir.path(), p), QString("N"));
    }

    // A table another program holds past the wait is asked about; "Nu" keeps today's message and leaves the test
    // not done, "Da" (the other program done meanwhile) stores it.
    void aBusyTableIsAskedAbout_data() {
        QTest::addColumn<bool>("retry");
        QTest::newRow("Nu") << false;
        QTest::newRow("Da") << true;
    }
    void aBusyTableIsAskedAbout() {
        QFETCH(bool, retry);
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        // A 100 ms busy wait makes the held table give up quickly. It is set back to 8000 ms once
        // the store returns.
        TableSession::setBusyTimeoutMs(100);
        auto holder =
            std::make_unique<Connection>(TableFiles::resolve(dir.path(), "CoefB5.db"), Connection::Mode::OpenExisting);
        // A second connection holds CoefB5.db in an open BEGIN IMMEDIATE transaction, so the
        // store's write to that table stays busy past the wait.
        holder->exec("BEGIN IMMEDIATE");
        // Answering "Da" releases the holder before returning, so the retry finds the table free.
        // Answering "Nu" keeps it held, and the store reports the table as not stored.
        AnsweringMessages answers([&](const QString&) {
            if (retry)
                holder.reset(); // the other program lets go
            return retry;
        });
        ScopedMessages answering(answers);
        const TestProfile p = TestProfile::plover();
        ResultStore store(dir.path(), p);
        QVERIFY(store.storeResults(p.coefficients, values({0.3, 1.5}), {}));
        TableSession::setBusyTimeoutMs(8000);
        QCOMPARE(answers.questions, QStringList{"Tabelul CoefB5.db este folosit de alt program. Reincercati?"});
        QCOMPARE(answers.said, retry ? QStringList() : QStringList{"Nu s-a putut stoca in  tabelul CoefB5.db"});
        // Releasing the holder before reading back keeps these reads from being blocked.
        holder.reset();
        QCOMPARE(stored(dir.path(), "CoefB5.db", Layouts::ClassKey, s, 6).rows, retry ? 1 : 0);
        QCOMPARE(stored(dir.path(), "CoefB2.db", Layouts::ClassKey, s, 6).rows, 1); // the others went in
        QCOMPARE(stored(dir.path(), "Plover.dbf", Layouts::DetailKey, s, 0).rows, 1);
        QCOMPARE(store.markedDone(), retry);
        QCOMPARE(doneMark(dir.path(), p), QString(retry ? "D" : "N"));
    }

    // Plover and Osprey round coefficients to four decimals, Kestrel to five, and Merlin stores
    // 2/3 unrounded.
    void coefficientsRoundedAsEachProgramRoundsThem_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<double>("expected");
        QTest::newRow("Plover") << "Plover" << 0.6667;
        QTest::newRow("Kestrel") << "Kestrel" << 0.66667;
        QTest::newRow("Osprey") << "Osprey" << 0.6667;
        QTest::newRow("Merlin, unrounded") << "Merlin" << 2.0 / 3;
    }
    void coefficientsRoundedAsEachProgramRoundsThem() {
        QFETCH(QString, program);
        QFETCH(double, expected);
        TestDataDir dir;
        const Subject s;
        const TestProfile p = TestProfile::forProgram(program);
        ResultStore store(dir.path(), p);
        TestSubject subject;
        subject.cnp = s.cnp;
        subject.examDate = DateValue::fromDate(s.examDate);
        // The subject is set directly instead of read from a hand-off, so storeCoefficient can be
        // called alone for the B5 slot.
        store.setSubject(subject);
        const CoefficientSlot& b5 =
            *std::find_if(p.coefficients.begin(), p.coefficients.end(), [](const auto& c) { return c.code == "B5"; });
        QVERIFY(store.storeCoefficient(b5, 2.0 / 3));
        QCOMPARE(stored(dir.path(), "CoefB5.db", Layouts::ClassKey, s, p.classColumn()).value.toDouble(), expected);
    }
};

QTEST_MAIN(TestResultStore)
#include "tst_ResultStore.moc"
