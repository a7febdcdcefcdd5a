/*
 * Tests ManualEntry, which loads the manual test names from DenumireManual.db together with the
 * subject from the hand-off table, gives each test a state, and posts typed values into that
 * test's results table while marking the subject's row in TestEfSoferi.db. Each test function
 * starts from a fresh installation directory holding one hand-off row for the fixture subject; the
 * names and results tables are then written with the EntryFixtures helpers before a ManualEntry is
 * built over the directory. The loaded helper makes load succeed before a test is looked up, so
 * posts always use a test from a loaded entry. Outcomes are checked by reopening the tables
 * directly.
 */
#include "EntryFixtures.h"

#include "core/ManualEntry.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"

#include <QtTest>

using namespace EntryFixtures;

class TestManualEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir;
    QString path() const { return dir->path(); }

    // Loads, and returns the test named `name`.
    ManualEntry::Test loaded(ManualEntry& entry, const QString& name) {
        // A failed load or an unknown name aborts the whole test run through qFatal, so no test
        // function goes on with a default-built Test.
        if (entry.load() != ManualEntry::LoadResult::Loaded)
            qFatal("not loaded");
        for (const auto& t : entry.tests())
            if (t.name == name)
                return t;
        qFatal("no test %s", qPrintable(name));
    }
    // Reads one field of the subject's TestEfSoferi row, found by CNP and exam date; "no row" is
    // returned when that row is absent, so it differs from an empty, unmarked field.
    QString flag(int field) {
        Table t(path(), "TestEfSoferi.db");
        t.open();
        return t.locate(Layouts::ArchiveKey, {subject().cnp, subject().examDate}) ? t.asString(field) : "no row";
    }

private slots:
    void init() {
        // Installation content brings in installation tables; namesThatAreNoFileNames relies on it
        // holding Plover.dbf.
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        // The hand-off row is where load finds the subject; loadFailures later empties this table
        // to get NoSubject.
        writeHandOff(path(), subject());
    }
    void cleanup() { dir.reset(); }

    void namesSkipEmptyPositions() {
        // Positions 0 and 2 are named and 1 is not, so two tests load and the second keeps
        // position 2, not 1.
        writeManualNames(path(), {{0, "REACTII"}, {2, "ATENTIE"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "ATENTIE.dbf");
        writeTestsPerformed(path(), subject());
        ManualEntry entry(path());
        const auto second = loaded(entry, "ATENTIE");
        QCOMPARE(entry.tests().size(), size_t(2));
        QCOMPARE(entry.tests()[0].name, "REACTII");
        QCOMPARE(second.position, 2);
        // Values follow the order of the value columns: integer, real, text.
        QCOMPARE(entry.post(second, {12, 3.5, "bine"}), ManualEntry::PostResult::Stored);
        // The mark goes in field 31 for the test at position 2, while field 29 stays empty.
        QCOMPARE(flag(31), "D");
        QCOMPARE(flag(29), QString());

        // The stored row starts with the five subject columns taken from the hand-off, then the
        // three posted values.
        Table r(path(), "ATENTIE.dbf");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        r.first();
        QCOMPARE(r.asString(0), subject().cnp);
        QCOMPARE(r.asString(1), subject().name);
        QCOMPARE(r.asFloat(2), subject().birthDate);
        QCOMPARE(r.asString(3), subject().sex);
        QCOMPARE(r.asFloat(4), subject().examDate);
        QCOMPARE(r.asInteger(5), 12);
        QCOMPARE(r.asFloat(6), 3.5);
        QCOMPARE(r.asString(7), "bine");
    }

    void entryTableRepeatsTheValueColumns() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        ManualEntry entry(path());
        // Loading makes TempREACTII.dbf, an empty entry table holding only the value columns, with
        // the same types and text width as the results table.
        loaded(entry, "REACTII");
        Table e(path(), "TempREACTII.dbf");
        e.open();
        QCOMPARE(e.fieldCount(), 3);
        QCOMPARE(e.field(0).name, "Corecte");
        QCOMPARE(e.field(0).type, FieldType::Integer);
        QCOMPARE(e.field(1).type, FieldType::Float);
        QCOMPARE(e.field(2).type, FieldType::Text);
        QCOMPARE(e.field(2).width, 20);
        QVERIFY(e.isEmpty());
    }

    void states_data() {
        QTest::addColumn<int>("kind"); // 0 missing, 1 no value column, 2 not a table
        QTest::addColumn<int>("state");
        QTest::newRow("no results table") << 0 << int(ManualEntry::TestState::Missing);
        QTest::newRow("no value column") << 1 << int(ManualEntry::TestState::NoEntryTable);
        QTest::newRow("results table unreadable") << 2 << int(ManualEntry::TestState::Unreadable);
    }
    void states() {
        QFETCH(int, kind);
        QFETCH(int, state);
        writeManualNames(path(), {{0, "PROBA"}});
        // Kind 0 writes no results table at all, giving Missing; kind 1 writes one with only the
        // subject columns, giving NoEntryTable.
        if (kind == 1)
            writeManualResults(path(), "PROBA.dbf", false);
        // The file is made unreadable, which gives Unreadable.
        if (kind == 2)
            spoil(path(), "PROBA.dbf");
        ManualEntry entry(path());
        QCOMPARE(int(loaded(entry, "PROBA").state), state);
    }

    void namesThatAreNoFileNames_data() {
        QTest::addColumn<QString>("name");
        // Names holding a directory part or a control character cannot name a table file.
        QTest::newRow("directory") << "x/Plover";
        QTest::newRow("control character") << "Plo\nver";
    }
    void namesThatAreNoFileNames() {
        QFETCH(QString, name);
        // Snapshot of the installation's Plover.dbf, which a name ending in Plover must not touch.
        const QByteArray before = fileBytes(TableFiles::resolve(path(), "Plover.dbf"));
        QVERIFY(!before.isEmpty());
        writeManualNames(path(), {{0, name}});
        ManualEntry entry(path());
        const auto test = loaded(entry, name);
        QCOMPARE(test.state, ManualEntry::TestState::Missing);
        // Such a name gets no file set.
        QVERIFY(!test.files);
        // Posting then fails as ResultsFailed instead of writing anywhere.
        QCOMPARE(entry.post(test, {1}), ManualEntry::PostResult::ResultsFailed);
        // Plover.dbf stays byte for byte the same and no entry table is made for it.
        QCOMPARE(fileBytes(TableFiles::resolve(path(), "Plover.dbf")), before);
        QVERIFY(!QFile::exists(path() + "/TempPlover.dbf"));
    }

    void engineRefusesDirectories() {
        // The table engine itself throws DatabaseError for a file name with a directory part, both
        // when resolving and when creating.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TableFiles::resolve(path(), "x/Plover.dbf"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 TableFiles::create(path(), "x/Plover.dbf", {{"A", FieldType::Integer, 0}}));
        // forName accepts ".." and builds the results name by adding ".dbf", giving "...dbf".
        QVERIFY(ManualTestFiles::forName(".."));
        QCOMPARE(ManualTestFiles::forName("..")->results, "...dbf");
    }

    void postingRules_data() {
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<bool>("rowOfTests");
        QTest::addColumn<bool>("spoilResults");
        QTest::addColumn<int>("result");
        // Rows -1 means the row count is not checked, since that table is spoilt and cannot be
        // reopened.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("flag");
        // A null value counts as an empty cell: Incomplete, nothing stored and the existing row
        // stays unmarked.
        QTest::newRow("empty cell") << QVariantList{12, QVariant(), "bine"} << true << false
                                    << int(ManualEntry::PostResult::Incomplete) << 0 << "";
        // Text made only of a space counts as blank too.
        QTest::newRow("blank text") << QVariantList{12, 1.0, " "} << true << false
                                    << int(ManualEntry::PostResult::Incomplete) << 0 << "";
        // Without the subject's TestEfSoferi row the values are still stored, and post does not
        // create that row.
        QTest::newRow("no row of tests performed")
            << QVariantList{12, 1.0, "bine"} << false << false << int(ManualEntry::PostResult::Stored) << 1 << "no row";
        QTest::newRow("results write fails")
            << QVariantList{12, 1.0, "bine"} << true << true << int(ManualEntry::PostResult::ResultsFailed) << -1 << "";
    }
    void postingRules() {
        QFETCH(QVariantList, values);
        QFETCH(bool, rowOfTests);
        QFETCH(bool, spoilResults);
        QFETCH(int, result);
        QFETCH(int, rows);
        QFETCH(QString, flag);
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        if (rowOfTests)
            writeTestsPerformed(path(), subject());
        ManualEntry entry(path());
        const auto test = loaded(entry, "REACTII");
        // Spoilt only after load, so load sees a readable table and the failure comes at post.
        if (spoilResults)
            spoil(path(), "REACTII.dbf");
        QCOMPARE(int(entry.post(test, values)), result);
        if (rows >= 0)
            QCOMPARE(keyedRows(path(), "REACTII.dbf", Layouts::ClassKey, subject()), rows);
        QCOMPARE(this->flag(29), flag);
    }

    void unreadableTestsPerformedStoresNothing() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        ManualEntry entry(path());
        const auto test = loaded(entry, "REACTII");
        // When the done mark cannot be written, post returns FlagFailed and leaves no results row
        // behind.
        spoil(path(), "TestEfSoferi.db");
        QCOMPARE(entry.post(test, {1, 1.0, "a"}), ManualEntry::PostResult::FlagFailed);
        QCOMPARE(keyedRows(path(), "REACTII.dbf", Layouts::ClassKey, subject()), 0);
    }

    void postingTwiceEditsOneRow() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        ManualEntry entry(path());
        const auto test = loaded(entry, "REACTII");
        QCOMPARE(entry.post(test, {1, 1.0, "a"}), ManualEntry::PostResult::Stored);
        // The second post edits the row keyed by CNP and exam date instead of adding one, so one
        // row holds the new integer 2.
        QCOMPARE(entry.post(test, {2, 2.0, "b"}), ManualEntry::PostResult::Stored);
        Table r(path(), "REACTII.dbf");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        r.first();
        QCOMPARE(r.asInteger(5), 2);
    }

    void loadFailures() {
        ManualEntry entry(path());
        spoil(path(), "DenumireManual.db");
        // The entry is built before the spoil, so load reads the tables at call time.
        QCOMPARE(entry.load(), ManualEntry::LoadResult::NoNames);
        writeHandOff(path(), subject(), 0);
        // Names are still spoilt here, yet the result is NoSubject: an empty hand-off table is
        // reported before the unreadable names.
        QCOMPARE(entry.load(), ManualEntry::LoadResult::NoSubject);
    }
};

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestManualEntry)
#include "tst_ManualEntry.moc"
