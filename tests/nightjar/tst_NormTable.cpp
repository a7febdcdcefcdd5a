/*
 * Tests NormTable in a temporary directory, on its own files and, when a server name is given, on
 * that server. main runs the class once for each backend. apply copies the whole norm table to a
 * name built from the table and the moment's minute, then writes four thresholds into one column
 * of the four-row table. copies lists those copies, revertTarget names the copy to go back to, and
 * restore puts it back. Every refusal must come before any write. Each test writes a table of its
 * own, so the shared directory carries nothing from one test to the next.
 */
#include "NightjarFixtures.h"
#include "core/NormTable.h"
#include "support/ServerTesting.h"
#include "tables/DatabaseError.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(ClassScale::Thresholds)

// The norm table changed one column at a time, each change kept back in a dated copy made through the engine, and
// put back from those copies; on the directory's own files and on the archive server.
class TestNormTable : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // When empty, the tables stay files of the directory; otherwise initTestCase points the
    // directory at this server.
    const QString server_;
    using Rows = std::vector<std::vector<double>>;

    QString dir() const { return dir_.path(); }
    // Copy names keep only the minute, so the 17 seconds never show in them.
    static QDateTime at(int hour, int minute) { return QDateTime(QDate(2026, 12, 13), QTime(hour, minute, 17)); }

public:
    explicit TestNormTable(QString server) : server_(std::move(server)) {}

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!server_.isEmpty())
            QVERIFY(ServerTesting::useServer(dir(), server_));
    }

    void writesOneColumnAfterKeepingACopy() {
        NightjarFixtures::writeNorms(dir(), "B2", {10, 20, 30, 40});
        const Rows before = NightjarFixtures::normRows(dir(), "EtB2.db");
        // Column 4 as written by the fixture holds 14, 24, 34, 44, not the values passed to it.
        QCOMPARE(NormTable::read(dir(), "EtB2.db", 4), (ClassScale::Thresholds{14, 24, 34, 44}));

        // The copy holds the rows as they were before the change. In the live table only column 4
        // changes, to 1.5, 2.5, 3.5 and 4.5 in row order.
        const QString copy = NormTable::apply(dir(), "EtB2.db", 4, {1.5, 2.5, 3.5, 4.5}, at(23, 30));
        QCOMPARE(copy, QString("EtB2-20261213-2330.db"));
        QCOMPARE(NightjarFixtures::normRows(dir(), copy), before);
        Rows expected = before;
        for (int k = 0; k < 4; ++k)
            expected[size_t(k)][4] = 1.5 + k;
        QCOMPARE(NightjarFixtures::normRows(dir(), "EtB2.db"), expected);

        // A second change in the same minute gets a name of its own and keeps the first change.
        const QString second = NormTable::apply(dir(), "EtB2.db", 6, {0, 0, 1, 1}, at(23, 30));
        QCOMPARE(second, QString("EtB2-20261213-2330-2.db"));
        // The second copy holds the table after the first change, so each change can still be
        // undone.
        QCOMPARE(NightjarFixtures::normRows(dir(), second), expected);
        const QString third = NormTable::apply(dir(), "EtB2.db", 6, {0, 0, 2, 2}, at(9, 5));
        // Copies are listed newest first by the time in their names, not by the order they were
        // made. The 09:05 copy, made last, comes last, and the -2 copy of 23:30 comes before the
        // plain one.
        QCOMPARE(NormTable::copies(dir(), "EtB2.db"), (QStringList{second, copy, third}));
    }

    void refusesBeforeWritingAnything_data() {
        QTest::addColumn<QString>("code"); // a table of its own for each case
        QTest::addColumn<int>("rows");
        QTest::addColumn<ClassScale::Thresholds>("thresholds");
        QTest::addColumn<int>("column");
        // Three rows and five rows both break the four-row shape; the other cases are thresholds
        // that run down and a column 50 that does not exist.
        QTest::newRow("three rows") << "B4" << 3 << ClassScale::Thresholds{1, 2, 3, 4} << 4;
        QTest::newRow("five rows") << "B5" << 5 << ClassScale::Thresholds{1, 2, 3, 4} << 4;
        QTest::newRow("out of order") << "B6" << 4 << ClassScale::Thresholds{1, 3, 2, 4} << 4;
        QTest::newRow("no such column") << "B7" << 4 << ClassScale::Thresholds{1, 2, 3, 4} << 50;
    }
    void refusesBeforeWritingAnything() {
        QFETCH(QString, code);
        QFETCH(int, rows);
        QFETCH(ClassScale::Thresholds, thresholds);
        QFETCH(int, column);
        NightjarFixtures::writeNorms(dir(), code, {10, 20, 30, 40});
        const QString table = "Et" + code + ".db";
        {
            Table t(dir(), table);
            t.open();
            // Rows are removed from the end, or blank rows appended, until the table holds exactly
            // the case's row count.
            t.inTransaction([&] {
                for (; t.recordCount() > rows; t.last(), t.remove()) {
                }
                for (; t.recordCount() < rows; t.post())
                    t.append();
            });
        }
        const Rows before = NightjarFixtures::normRows(dir(), table);
        // The throw must leave the rows and the copy list as they were; no copy is made for a
        // refused change.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, NormTable::apply(dir(), table, column, thresholds, at(8, 0)));
        QCOMPARE(NightjarFixtures::normRows(dir(), table), before);
        QVERIFY(NormTable::copies(dir(), table).isEmpty());
        // Only a table of exactly four rows can be read.
        if (rows != 4)
            QVERIFY_THROWS_EXCEPTION(DatabaseError, NormTable::read(dir(), table, 4));
    }

    // Each REVENIRE goes one change further back; the copies stay.
    void revertsOneChangeAtATime() {
        NightjarFixtures::writeNorms(dir(), "C1", {10, 20, 30, 40});
        const QString table = "EtC1.db";
        const Rows original = NightjarFixtures::normRows(dir(), table);
        // Before any change there is no copy, so nothing to go back to.
        QVERIFY(NormTable::revertTarget(dir(), table).isEmpty());
        const QString first = NormTable::apply(dir(), table, 4, {1, 2, 3, 4}, at(10, 0));
        const Rows afterFirst = NightjarFixtures::normRows(dir(), table);
        const QString second = NormTable::apply(dir(), table, 6, {5, 6, 7, 8}, at(11, 0));

        QCOMPARE(NormTable::revertTarget(dir(), table), second);
        // Restoring the newest copy undoes only the second change, and the target then moves to
        // the older copy.
        NormTable::restore(dir(), table, second);
        QCOMPARE(NightjarFixtures::normRows(dir(), table), afterFirst);
        QCOMPARE(NormTable::revertTarget(dir(), table), first);
        NormTable::restore(dir(), table, first);
        QCOMPARE(NightjarFixtures::normRows(dir(), table), original);
        QVERIFY(NormTable::revertTarget(dir(), table).isEmpty());
        // Restoring deletes nothing: both copies remain, yet revertTarget no longer offers either
        // of them.
        QCOMPARE(NormTable::copies(dir(), table).size(), 2);
    }

    void refusesACopyOfAnotherShape() {
        NightjarFixtures::writeNorms(dir(), "C2", {10, 20, 30, 40});
        const QString table = "EtC2.db";
        const Rows before = NightjarFixtures::normRows(dir(), table);
        // This file is named like a copy of EtC2.db but holds a single float column, T1.
        TableFiles::create(dir(), "EtC2-20261201-0800.db", {floatField("T1")});
        // restore checks the copy's shape before writing anything, so the live rows stay as they
        // were.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, NormTable::restore(dir(), table, "EtC2-20261201-0800.db"));
        QCOMPARE(NightjarFixtures::normRows(dir(), table), before);
    }
};

int main(int argc, char** argv) {
    // Qt needs the core application object to exist before the test object runs; the program's
    // exit status is the value runOnBothBackends returns.
    QCoreApplication app(argc, argv);
    return ServerTesting::runOnBothBackends<TestNormTable>(argc, argv);
}
#include "tst_NormTable.moc"
