/*
 * Runs ManualTestCatalog without any window against a test database server that the empty data
 * directory is pointed to. It creates a test, refuses names already used by a test or a table,
 * adds a column while a row is stored, refuses removing one, then empties the table and removes
 * it. The unchanged file listing shows that nothing landed as a local file.
 */
#include "core/ManualTestCatalog.h"
#include "layouts/Layouts.h"
#include "support/ServerTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDir>
#include <QtTest>

// A laboratory whose archive is on the server keeps the names and the results tables of its manually entered
// tests there: Petrel makes and changes them there, the names compared ignoring letter case as the server does.
class TestManualTestsOnServer : public QObject {
    Q_OBJECT

private slots:
    void madeAndChangedOnTheServer() {
        ServerTesting::Database server;
        // Fails with the server's own error when no test server can be reached.
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        TestDataDir dir(TestDataDir::Content::Empty);
        QVERIFY(dir.isValid());
        QVERIFY(ServerTesting::useServer(dir.path(), server.address()));
        const QStringList stationFiles = QDir(dir.path()).entryList(QDir::Files);

        ManualTestCatalog catalog(dir.path());
        const ManualTestCatalog::Outcome made = catalog.create("Memorie", {intField("Corecte"), textField("Obs", 10)});
        QVERIFY2(made.ok(), qPrintable(made.problem));
        // The catalog counts positions from 0, so 0 is what the window shows as 1.
        QCOMPARE(made.position, 0);
        QCOMPARE(catalog.names().value(0), "Memorie");
        QVERIFY(TableFiles::exists(dir.path(), "Memorie.dbf"));
        // The station directory lists the same files as before creating, so the new table exists
        // only on the server.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), stationFiles);

        // Differs from Memorie only in case, and is refused.
        QCOMPARE(catalog.create("MEMORIE", {intField("Corecte")}).problem, "Exista deja testul Memorie");
        // A table the server holds under that name, though no test names it.
        TableFiles::create(dir.path(), "Vedere.dbf", {textField("CNP", 13)});
        // Refused for a table that no test names.
        QCOMPARE(catalog.create("vedere", {intField("Corecte")}).problem,
                 "Exista deja un test sau un tabel cu denumirea vedere");

        {
            Table t(dir.path(), "Memorie.dbf");
            t.open();
            t.append();
            t.setString(0, "1800517123456");
            t.setInteger(5, 9);
            t.post();
        }
        QVERIFY(catalog.addColumn("Memorie", floatField("Timp")).ok());
        // The stored row blocks removal; the count 1 in the text is the row count.
        QCOMPARE(catalog.removeColumn("Memorie", "Obs").problem,
                 "Testul Memorie are rezultate stocate (1); coloanele lui nu se pot sterge, se pot doar adauga");
        QCOMPARE(catalog.valueColumns("Memorie"),
                 FieldList({intField("Corecte"), textField("Obs", 10), floatField("Timp")}));
        {
            Table t(dir.path(), "Memorie.dbf");
            t.open();
            t.first();
            QCOMPARE(t.asString(0), "1800517123456");
            QCOMPARE(t.asInteger(5), 9);
            QVERIFY(t.value(7).isNull());
            t.emptyTable();
        }
        // Allowed once the table is empty.
        QVERIFY(catalog.removeColumn("Memorie", "Obs").ok());
        QCOMPARE(catalog.valueColumns("Memorie"), FieldList({intField("Corecte"), floatField("Timp")}));
    }
};

QTEST_GUILESS_MAIN(TestManualTestsOnServer)
#include "tst_manual_tests_on_server.moc"
