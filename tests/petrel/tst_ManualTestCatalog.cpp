/*
 * Tests the rules for manually entered tests and their making. ManualTestRules answers a proposed
 * name or column list with an empty string, or with a message whose start is checked here.
 * ManualTestCatalog::create makes the results table first and then writes the name into the first
 * free position of the names table. It either does both or leaves the directory as it was: a name
 * that cannot be written takes the table back, a full names table makes nothing, and a missing
 * names table is made. An empty leftover table of a manual test does not block the same name, but
 * a table holding results or of another layout does. Each test gets a data directory of its own.
 */
#include "core/ManualTestCatalog.h"
#include "core/ManualTestRules.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDir>
#include <QtTest>

// The rules for the names and columns of manually entered tests, and the making of one as a whole: the results
// table and the name at a free position, or neither.
class TestManualTestCatalog : public QObject {
    Q_OBJECT

    static QStringList storedNames(const QString& dir) {
        // The names live in the first record of the names table, one field per position;
        // storedNames returns every position, empty ones included.
        Table t(dir, Layouts::denumireManual().fileName);
        t.open();
        t.first();
        QStringList names;
        for (int p = 0; p < ManualTestCatalog::Positions; ++p)
            names << t.asString(p);
        return names;
    }

private slots:
    void nameRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem"); // the start of the answer; empty: accepted
        const QString chars = QStringLiteral("Denumirea testului nu poate contine caracterele");
        QTest::newRow("plain") << "REACTII"
                               << "";
        QTest::newRow("blanks and digits inside") << "Vedere noapte 2"
                                                  << "";
        QTest::newRow("Romanian letters") << QStringLiteral("Atenție distributivă") << "";
        // 25 characters is the longest name accepted.
        QTest::newRow("25 characters") << QString(25, QLatin1Char('A')) << "";
        QTest::newRow("26 characters") << QString(26, QLatin1Char('A'))
                                       << "Denumirea testului poate avea cel mult 25 de caractere";
        QTest::newRow("empty") << ""
                               << "Scrieti denumirea testului";
        QTest::newRow("blanks only") << "   "
                                     << "Scrieti denumirea testului";
        QTest::newRow("slash") << "a/b" << chars;
        QTest::newRow("backslash") << "a\\b" << chars;
        QTest::newRow("colon") << "C:test" << chars;
        QTest::newRow("star") << "test*" << chars;
        QTest::newRow("question mark") << "test?" << chars;
        QTest::newRow("quote") << "te\"st" << chars;
        QTest::newRow("angle") << "<test>" << chars;
        QTest::newRow("pipe") << "a|b" << chars;
        QTest::newRow("tab") << "a\tb" << chars;
        QTest::newRow("new line") << "a\nb" << chars;
        // Control characters and the invisible zero-width space are refused under the same message
        // as the listed marks.
        QTest::newRow("nul") << QString(QChar(0)) + "ab" << chars;
        QTest::newRow("zero-width") << QStringLiteral("a\u200Bb") << chars;
        // Two adjacent dots are refused anywhere in the name, while a lone dot falls under the
        // rule about the ends of the name.
        QTest::newRow("dot dot") << ".."
                                 << "Denumirea testului nu poate contine doua puncte alaturate";
        QTest::newRow("dot dot inside") << "a..b"
                                        << "Denumirea testului nu poate contine doua puncte alaturate";
        QTest::newRow("dot") << "."
                             << "Denumirea testului nu poate incepe sau se termina cu spatiu sau cu punct";
        QTest::newRow("leading dot") << ".test"
                                     << "Denumirea testului nu poate incepe";
        QTest::newRow("trailing dot") << "test."
                                      << "Denumirea testului nu poate incepe";
        QTest::newRow("leading blank") << " test"
                                       << "Denumirea testului nu poate incepe";
        // Reserved device names are refused in any case and with an extension. COM10 and CONSUM
        // only begin like them and are accepted.
        QTest::newRow("CON") << "CON"
                             << "Denumirea CON este rezervata de sistemul de operare";
        QTest::newRow("nul any case") << "nul"
                                      << "Denumirea nul este rezervata";
        QTest::newRow("COM1 with extension") << "com1.test"
                                             << "Denumirea com1.test este rezervata";
        QTest::newRow("LPT9") << "LPT9"
                              << "Denumirea LPT9 este rezervata";
        QTest::newRow("COM10 is a name") << "COM10"
                                         << "";
        QTest::newRow("CONSUM is a name") << "CONSUM"
                                          << "";
    }
    void nameRules() {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        // Only the start of the answer is compared, so the rows need not spell out the rest of
        // each message.
        const QString said = ManualTestRules::nameProblem(name);
        if (problem.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.startsWith(problem), qPrintable(said));
    }

    void columnRules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("problem"); // the start of the answer; empty: accepted
        const int text = int(FieldType::Text);
        // A float column has width 0 and is accepted; only text columns need a width, from 1 to
        // 255.
        const int number = int(FieldType::Float);
        const QString bad = QStringLiteral("Denumirea coloanei");
        QTest::newRow("number") << "Timp" << number << 0 << "";
        QTest::newRow("text") << "Mana_2" << text << 10 << "";
        QTest::newRow("empty") << "" << number << 0 << "Scrieti denumirea coloanei";
        QTest::newRow("blank inside") << "Timp total" << number << 0 << bad;
        QTest::newRow("digit first") << "2Timp" << number << 0 << bad;
        // A blank, a leading digit, a Romanian letter, a quote and 26 characters all fall under
        // the one general message.
        QTest::newRow("Romanian letter") << QStringLiteral("Mână") << number << 0 << bad;
        QTest::newRow("quote") << "Ti\"mp" << number << 0 << bad;
        QTest::newRow("26 characters") << QString(26, QLatin1Char('T')) << number << 0 << bad;
        // The lower-case cnp is still taken for one of the five columns that identify the subject,
        // so this check ignores case.
        QTest::newRow("subject's column")
            << "cnp" << number << 0 << "Coloana cnp este una din cele cinci coloane care identifica subiectul";
        QTest::newRow("subject's date") << "DATA_EX" << number << 0 << "Coloana DATA_EX este una din cele cinci";
        // Names that the storage uses for a row's place, in a file and on the server, are
        // reserved, as is a system column of the server.
        QTest::newRow("the row's place") << "RowId" << number << 0
                                         << "Denumirea coloanei RowId este rezervata de baza de date";
        QTest::newRow("the row's place on the server")
            << "varden_rn" << number << 0 << "Denumirea coloanei varden_rn este rezervata";
        QTest::newRow("a server's column") << "xmin" << number << 0 << "Denumirea coloanei xmin este rezervata";
        // corecte collides with Corecte, the first column in every case's list, so duplicates are
        // found regardless of case.
        QTest::newRow("twice") << "corecte" << number << 0 << "Coloana corecte exista deja in test";
        QTest::newRow("text without width") << "Obs" << text << 0 << "Latimea unei coloane text este intre 1 si 255";
        QTest::newRow("text too wide") << "Obs" << text << 256 << "Latimea unei coloane text este intre 1 si 255";
    }
    void columnRules() {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, width);
        QFETCH(QString, problem);
        // Each case's column comes second, after an integer column Corecte.
        const FieldList columns{intField("Corecte"), FieldDef{name, FieldType(type), width, true}};
        const QString said = ManualTestRules::columnsProblem(columns);
        if (problem.isEmpty())
            QVERIFY2(said.isEmpty(), qPrintable(said));
        else
            QVERIFY2(said.startsWith(problem), qPrintable(said));
        // An empty list is refused with a message of its own.
        QCOMPARE(ManualTestRules::columnsProblem({}), "Definiti cel putin o coloana de valori a testului");
    }

    // The name is written last; when it cannot be, the table made for it is taken back.
    void aNameThatCannotBeWrittenLeavesNoTable() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        const QString names = Layouts::denumireManual().fileName;
        {
            // The connection closes at the end of this block, before the catalog opens the file.
            Connection db(TableFiles::resolve(dir.path(), names), Connection::Mode::OpenExisting);
            // The trigger aborts every update of the names table, so the name cannot be written
            // once the table has been made.
            db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON DenumireManual BEGIN SELECT RAISE(ABORT, 'refused'); END");
        }
        ManualTestCatalog catalog(dir.path());
        const ManualTestCatalog::Outcome done = catalog.create("MEMORIE", {intField("Corecte")});
        QCOMPARE(done.problem,
                 "Nu se poate scrie denumirea testului MEMORIE in DenumireManual.db; tabelul lui nu a fost pastrat");
        // Position -1 means that no position was taken.
        QCOMPARE(done.position, -1);
        QVERIFY(!TableFiles::exists(dir.path(), "MEMORIE.dbf"));
        // Every position is still empty.
        QCOMPARE(storedNames(dir.path()), QStringList(ManualTestCatalog::Positions));
    }

    // A making cut short between the table and its name (the program killed) leaves the empty table: the same name
    // makes the test again. A table under the name that holds results, or is not a manual test's, still refuses it.
    void aTestWhoseMakingWasCutShortIsMadeAgain() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        // The table of MEMORIE exists as if just made, with no name stored for it.
        const TableLayout left = Layouts::manualTest("MEMORIE", {intField("Corecte")});
        TableFiles::create(dir.path(), left.fileName, left.fields);
        ManualTestCatalog catalog(dir.path());
        // The name differs in case and the columns differ, yet the empty leftover gives way: the
        // new test's value columns are the new ones.
        const ManualTestCatalog::Outcome done = catalog.create("Memorie", {textField("Obs", 10)});
        QVERIFY2(done.ok(), qPrintable(done.problem));
        QCOMPARE(storedNames(dir.path()).value(0), "Memorie");
        QCOMPARE(catalog.valueColumns("Memorie"), FieldList{textField("Obs", 10)});

        const TableLayout held = Layouts::manualTest("ATENTIE", {intField("Corecte")});
        // ATENTIE gets one row with a CNP, so it holds a result.
        TableFiles::create(dir.path(), held.fileName, held.fields);
        {
            Table t(dir.path(), held.fileName);
            t.open();
            t.append();
            t.setString("CNP", "1850312123456");
            t.post();
        }
        // A table named Altceva that holds only CNP does not have a manual test's layout.
        TableFiles::create(dir.path(), "Altceva.dbf", {textField("CNP", 13)});
        for (const QString& name : {QStringLiteral("ATENTIE"), QStringLiteral("Altceva")})
            QCOMPARE(catalog.create(name, {intField("Corecte")}).problem,
                     QStringLiteral("Exista deja un test sau un tabel cu denumirea %1").arg(name));
        Table t(dir.path(), held.fileName);
        t.open();
        // The refused create left the result in ATENTIE untouched.
        QCOMPARE(t.recordCount(), 1);
    }

    void noFreePositionMakesNothing() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        {
            Table t(dir.path(), Layouts::denumireManual().fileName);
            t.open();
            t.first();
            t.edit();
            // Every position gets a name, from T1 onward.
            for (int p = 0; p < ManualTestCatalog::Positions; ++p)
                t.setString(p, QStringLiteral("T%1").arg(p + 1));
            t.post();
        }
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        ManualTestCatalog catalog(dir.path());
        QCOMPARE(catalog.create("MEMORIE", {intField("Corecte")}).problem,
                 "Nu mai este nici-o pozitie libera: toate cele 15 pozitii au teste");
        // The directory holds exactly the files it held before: none made, none removed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), before);
    }

    // A directory without the names table yet gets it, with the new test at the first position.
    void theNamesTableIsMadeWhenMissing() {
        // The directory starts with none of the tables, the names table included.
        TestDataDir dir(TestDataDir::Content::Empty);
        QVERIFY(dir.isValid());
        ManualTestCatalog catalog(dir.path());
        const ManualTestCatalog::Outcome done = catalog.create("MEMORIE", {intField("Corecte")});
        QVERIFY2(done.ok(), qPrintable(done.problem));
        // The newly made names table holds the test at the first position.
        QCOMPARE(done.position, 0);
        QCOMPARE(storedNames(dir.path()).value(0), "MEMORIE");
        QCOMPARE(catalog.valueColumns("MEMORIE"), FieldList{intField("Corecte")});
    }
};

QTEST_GUILESS_MAIN(TestManualTestCatalog)
#include "tst_ManualTestCatalog.moc"
