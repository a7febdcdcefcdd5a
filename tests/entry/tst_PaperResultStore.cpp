/*
 * Tests PaperResultStore, which turns the raw counts of a paper-pencil test into an operativity
 * class and an exactitude class, graded against thresholds read from EtA1.db and EtA2.db, and
 * writes the classes, the two ratios and done marks into A1.db, A2.db, CoefA1.db, CoefA2.db,
 * PilotSoferi.db and TestEfSoferi.db. Each test function gets a fresh installation directory with
 * both norm tables at 0.5, 0.7, 0.9, 1.0 and a RecordingMessages sink, so reported messages can be
 * compared. Rows are checked by locating the subject by CNP and exam date. The threshold tests
 * show that a store keeps the last set read whole and grades with it when a later read fails. The
 * last test covers reading the subject from the hand-off table.
 */
#include "EntryFixtures.h"

#include "core/PaperResultStore.h"
#include "domain/TestColumns.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QtTest>

using namespace EntryFixtures;

namespace {

// Et<code>.db with the given thresholds in every column; a fifth row, when given, holds 100 everywhere.
void writeNorms(const QString& dir, const QString& code, const ClassScale::Thresholds& t, bool fifthRow = false) {
    const TableLayout layout = Layouts::normTable(code);
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table table(dir, layout.fileName);
    table.open();
    // The first four rows take thresholds t[0] to t[3] in every column; the optional fifth row
    // holds 100.
    for (int k = 0; k < (fifthRow ? 5 : 4); ++k) {
        table.append();
        for (int f = 0; f < table.fieldCount(); ++f)
            table.setFloat(f, k < 4 ? t[size_t(k)] : 100.0);
        table.post();
    }
}

// Row of the subject in `fileName`, current; fails the test when there is none.
std::unique_ptr<Table> subjectRow(const QString& dir, const QString& fileName, const QString& key) {
    auto t = std::make_unique<Table>(dir, fileName);
    t->open();
    const EntrySubject s = subject();
    if (!t->locate(key, {s.cnp, s.examDate}))
        return nullptr;
    return t;
}

// The order matters: writesExactlyTheTestsColumns pairs each name with the value of the same index
// in its expected list.
const QStringList ClassTables{"A1.db", "A2.db", "CoefA1.db", "CoefA2.db"};

} // namespace

class TestPaperResultStore : public QObject {
    Q_OBJECT

    RecordingMessages said;
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<TestDataDir> dir;

    QString path() const { return dir->path(); }

    // LABIRINT is test number 6, with errors and correct answers as its first two counts; with the
    // defaults 5 and 20 the LABIRINT data row expects R = 1.0 and X = 0.8, and with 0 and 1 the
    // comments give X = 1 and R = 0.04.
    PaperResultStore::Outcome storeLabirint(PaperResultStore& store, int errors = 5, int correct = 20) {
        return store.store(PaperTest::byNumber(6), {errors, correct, 0, 0, 0});
    }

private slots:
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        // The sink is installed before the directory is made, and cleanup removes the directory
        // first.
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        QVERIFY(dir->isValid());
        // With these thresholds R = 1.0 gives operativity class 5 and an R of 0.96 gives class 4,
        // as checked in writesExactlyTheTestsColumns.
        writeNorms(path(), "A1", {0.5, 0.7, 0.9, 1.0});
        writeNorms(path(), "A2", {0.5, 0.7, 0.9, 1.0});
    }
    void cleanup() {
        dir.reset();
        scope.reset();
    }

    // Each row gives a test number, its five counts and the R and X it must yield.
    void writesExactlyTheTestsColumns_data() {
        QTest::addColumn<int>("test");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("r");
        QTest::addColumn<double>("x");
        QTest::newRow("TOULOUSE-PIERRON") << 1 << QList<int>{10, 0, 5, 998, 0} << 993.0 / 960 << 0.96;
        QTest::newRow("PRAGA") << 2 << QList<int>{9, 0, 0, 99, 0} << 1.0 << 90.0 / 99;
        QTest::newRow("A.D.S") << 3 << QList<int>{2, 0, 8, 100, 50} << 1.0 << 0.8;
        QTest::newRow("A.D") << 4 << QList<int>{1, 8, 0, 0, 0} << 1.0 << 8.0 / 9;
        QTest::newRow("KRAEPELIN") << 5 << QList<int>{18, 0, 42, 600, 0} << 1.0 << 0.9;
        QTest::newRow("LABIRINT") << 6 << QList<int>{5, 20, 0, 0, 0} << 1.0 << 0.8;
    }
    void writesExactlyTheTestsColumns() {
        QFETCH(int, test);
        QFETCH(QList<int>, counts);
        QFETCH(double, r);
        QFETCH(double, x);
        const EntrySubject s = subject();
        // Existing rows with other tests' values, which must survive.
        for (const QString& name : ClassTables) {
            // Each class and coefficient table gets a subject row with 7.0 in every value column,
            // to prove the store changes only its own column.
            Table t(path(), name);
            t.open();
            t.append();
            t.setString(0, s.cnp);
            t.setDateValue(1, s.examDate);
            for (int f = 2; f < t.fieldCount(); ++f)
                t.setFloat(f, 7.0);
            t.post();
        }
        {
            Table t(path(), "TestEfSoferi.db");
            t.open();
            t.append();
            t.setString(0, s.cnp);
            t.setDateValue(1, s.examDate);
            t.setString(6, "D"); // TR, done on the apparatus
            t.post();
        }

        PaperResultStore store(path(), s);
        const auto out =
            store.store(PaperTest::byNumber(test), {counts[0], counts[1], counts[2], counts[3], counts[4]});
        QVERIFY(said.isEmpty());
        QVERIFY(out.classesStored && out.archived);
        // The test's column is 21 plus its number: LABIRINT, number 6, uses column 27, the one
        // read in later tests.
        const int column = 21 + test;
        // Indexed like ClassTables: A1 gets the operativity class, A2 the exactitude class, CoefA1
        // R and CoefA2 X.
        const QList<double> expected{double(out.operativityClass), double(out.exactitudeClass), r, x};
        QCOMPARE(out.operativityClass, r >= 1.0 ? 5 : 4);
        for (int i = 0; i < ClassTables.size(); ++i) {
            auto t = subjectRow(path(), ClassTables[i], Layouts::ClassKey);
            QVERIFY2(t, qPrintable(ClassTables[i]));
            // Still one row: the store edits the existing keyed row instead of appending.
            QCOMPARE(t->recordCount(), 1);
            for (int f = 2; f < t->fieldCount(); ++f)
                QCOMPARE(t->asFloat(f), f == column ? expected[i] : 7.0);
        }
        auto done = subjectRow(path(), "TestEfSoferi.db", Layouts::ArchiveKey);
        QVERIFY(done);
        for (int f = 2; f < done->fieldCount(); ++f)
            QCOMPARE(done->asString(f), f == column || f == 6 ? QStringLiteral("D") : QString());
        auto pilot = subjectRow(path(), "PilotSoferi.db", Layouts::ArchiveKey);
        QVERIFY(pilot);
    }

    // The second pass (0, 25) gives X = 1, so exactitude class 5; every table still holds one
    // subject row and CoefA2 column 27 now holds 1.0 instead of 0.8.
    void secondValidationOverwritesItsRow() {
        PaperResultStore store(path(), subject());
        storeLabirint(store, 5, 20);
        const auto second = storeLabirint(store, 0, 25);
        QCOMPARE(second.exactitudeClass, 5);
        for (const QString& name : ClassTables + QStringList{"PilotSoferi.db"})
            QCOMPARE(
                keyedRows(path(), name, name == "PilotSoferi.db" ? Layouts::ArchiveKey : Layouts::ClassKey, subject()),
                1);
        QCOMPARE(keyedRows(path(), "TestEfSoferi.db", Layouts::ArchiveKey, subject()), 1);
        auto coef = subjectRow(path(), "CoefA2.db", Layouts::ClassKey);
        QCOMPARE(coef->asFloat(27), 1.0);
    }

    // The fifth row of 100 is ignored: thresholds come from the first four rows only.
    void onlyTheFirstFourNormRowsCount() {
        writeNorms(path(), "A1", {0.5, 0.7, 0.9, 1.0}, true);
        PaperResultStore store(path(), subject());
        const auto out = storeLabirint(store);
        QCOMPARE(store.operativityThresholds(), (ClassScale::Thresholds{0.5, 0.7, 0.9, 1.0}));
        QCOMPARE(out.operativityClass, 5);
    }

    void failedNormReadKeepsTheThresholdsLastHeld() {
        PaperResultStore store(path(), subject());
        // Before any successful read the thresholds are zero.
        spoil(path(), "EtA2.db");
        auto out = storeLabirint(store, 0, 1); // X = 1, R = 0.04
        // The norm read failure is reported once, by table name.
        QCOMPARE(said.texts(), QStringList{"Nu s-a putut extrage etalonul din tabelul EtA2.db"});
        QCOMPARE(store.exactitudeThresholds(), ClassScale::Thresholds{});
        // Against zero thresholds X = 1 reaches every level, so class 5.
        QCOMPARE(out.exactitudeClass, 5);
        QVERIFY(out.classesStored && out.archived); // the validation goes on

        // A good read replaces the held exactitude thresholds.
        writeNorms(path(), "A2", {0.5, 0.7, 0.9, 1.5});
        storeLabirint(store);
        QCOMPARE(store.exactitudeThresholds(), (ClassScale::Thresholds{0.5, 0.7, 0.9, 1.5}));

        said.clear();
        // EtA2 spoilt again and EtA1 rewritten with small thresholds; R = 0.04 reaches the fourth,
        // 0.04, giving operativity class 5.
        spoil(path(), "EtA2.db");
        writeNorms(path(), "A1", {0.01, 0.02, 0.03, 0.04});
        out = storeLabirint(store, 0, 1);
        QCOMPARE(said.texts(), QStringList{"Nu s-a putut extrage etalonul din tabelul EtA2.db"});
        QCOMPARE(store.exactitudeThresholds(), (ClassScale::Thresholds{0.5, 0.7, 0.9, 1.5}));
        QCOMPARE(out.exactitudeClass, 4); // X = 1 against the thresholds last held, not against zeros
        // The table that could be read is still read afresh.
        QCOMPARE(store.operativityThresholds(), (ClassScale::Thresholds{0.01, 0.02, 0.03, 0.04}));
        QCOMPARE(out.operativityClass, 5);
        // The class 4 from the held thresholds is what gets stored, in A2 column 27.
        auto cls = subjectRow(path(), "A2.db", Layouts::ClassKey);
        QVERIFY(cls);
        QCOMPARE(cls->asFloat(27), 4.0);
    }

    void normReadBrokenOffHalfwayKeepsTheWholeSetLastHeld() {
        PaperResultStore store(path(), subject());
        storeLabirint(store);
        // Rows 1 and 2 read, row 3 holds a text in a real column: no threshold of that table is taken.
        const TableLayout layout = Layouts::normTable("A2");
        // LABIRINT's norm column becomes a text field of width 10, so a text value can be written
        // where a number is expected.
        const int column = TestColumns::normColumn(PaperTest::byNumber(6).tableTest());
        FieldList fields = layout.fields;
        fields[size_t(column)] = textField(fields[size_t(column)].name, 10);
        TableFiles::create(path(), layout.fileName, fields);
        {
            Table t(path(), layout.fileName);
            t.open();
            // The third value cannot be read as a number, so that table's read breaks off after
            // two rows.
            for (const char* v : {"0.01", "0.02", "abc", "0.04"}) {
                t.append();
                t.setString(column, QString::fromLatin1(v));
                t.post();
            }
        }
        said.clear();
        const auto out = storeLabirint(store, 0, 1);
        QCOMPARE(said.texts(), QStringList{"Nu s-a putut extrage etalonul din tabelul EtA2.db"});
        // Still the init values, which the store read whole at its first pass; the two rows read
        // before the break are not taken.
        QCOMPARE(store.exactitudeThresholds(), (ClassScale::Thresholds{0.5, 0.7, 0.9, 1.0}));
        // X = 1 reaches the held fourth threshold 1.0, giving class 5.
        QCOMPARE(out.exactitudeClass, 5);
    }

    void failures_data() {
        // Each row names the table spoilt, the one message expected, whether the classes count as
        // stored and whether an archive row is expected.
        QTest::addColumn<QString>("spoilt");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("classesStored");
        QTest::addColumn<bool>("pilotWritten");
        QTest::newRow("class table") << "A1.db"
                                     << "Nu s-a putut stoca in  tabelul A1.db" << false << false;
        QTest::newRow("coefficient table") << "CoefA2.db"
                                           << "Nu s-a putut stoca in  tabelul CoefA2.db" << false << false;
        // Archive-side failures report ArchiveFailedText while the classes are still stored.
        QTest::newRow("archive") << "PilotSoferi.db" << PaperResultStore::ArchiveFailedText << true << false;
        // The archive row and its done mark go in together: no archive row without its mark.
        QTest::newRow("tests performed") << "TestEfSoferi.db" << PaperResultStore::ArchiveFailedText << true << false;
    }
    void failures() {
        QFETCH(QString, spoilt);
        QFETCH(QString, message);
        QFETCH(bool, classesStored);
        QFETCH(bool, pilotWritten);
        // Spoilt before the store is built, so the failure comes at store.
        spoil(path(), spoilt);
        PaperResultStore store(path(), subject());
        const auto out = storeLabirint(store);
        QCOMPARE(said.texts(), QStringList{message});
        QCOMPARE(out.classesStored, classesStored);
        // No failure of any listed table lets the result count as archived.
        QVERIFY(!out.archived);
        // The other class and coefficient tables are still written.
        for (const QString& name : ClassTables)
            if (name != spoilt)
                QVERIFY2(subjectRow(path(), name, Layouts::ClassKey), qPrintable(name));
        // Every row expects no PilotSoferi row: a class table failure stops before the archive,
        // and a TestEfSoferi failure leaves no archive row either.
        if (spoilt != "PilotSoferi.db")
            QCOMPARE(bool(subjectRow(path(), "PilotSoferi.db", Layouts::ArchiveKey)), pilotWritten);
        // No done mark is left in any failure case.
        if (spoilt != "TestEfSoferi.db")
            QVERIFY(!subjectRow(path(), "TestEfSoferi.db", Layouts::ArchiveKey));
    }

    void handOff_data() {
        // Zero rows writes an empty hand-off table; -1 writes none.
        QTest::addColumn<int>("rows"); // -1: no table
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<bool>("read");
        QTest::newRow("one subject") << 1 << "1800517123456" << true;
        QTest::newRow("no table") << -1 << "1800517123456" << false;
        QTest::newRow("no row") << 0 << "1800517123456" << false;
        // A row whose CNP is empty reads as no subject.
        QTest::newRow("empty CNP") << 1 << "" << false;
    }
    void handOff() {
        QFETCH(int, rows);
        QFETCH(QString, cnp);
        QFETCH(bool, read);
        EntrySubject s = subject();
        s.cnp = cnp;
        if (rows >= 0)
            writeHandOff(path(), s, rows);
        // Reads the subject from the hand-off table in the directory; every field must come back
        // as written.
        const auto got = EntrySubject::read(path());
        QCOMPARE(got.has_value(), read);
        if (read) {
            QCOMPARE(got->cnp, s.cnp);
            QCOMPARE(got->examDate, s.examDate);
            QCOMPARE(got->name, s.name);
            QCOMPARE(got->birthDate, s.birthDate);
            QCOMPARE(got->sex, s.sex);
        }
    }
};

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestPaperResultStore)
#include "tst_PaperResultStore.moc"
