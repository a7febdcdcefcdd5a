/*
 * Drives the Table API on a People.db that init() recreates empty before every test, so no test
 * sees another's rows. It runs on table files, or on the server named in the constructor. Tests
 * open extra Table objects on the same file to act as other programs, and walk() reads the rows
 * afresh to check what was actually stored. The tests cover field conversions, row order and
 * current-row rules, locate and upsert, schema changes through TableFiles, case-insensitive names,
 * errors that name the file, edit mode and passwords.
 */
#include "support/ServerTesting.h"
#include "support/SpoiledTable.h"
#include "tables/DatabaseError.h"
#include "tables/PgConnection.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The table engine as the programs use it: walking, reading and writing fields, locate and upsert; on the data
// directory's files and on the archive server.
class TestTable : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    const QString server_; // empty: the tables are files

public:
    explicit TestTable(QString server) : server_(std::move(server)) {}

    // Six fields in the order CNP, Data_ex, Nume, Varsta, Scor, 6PF. Nume is only 5 characters
    // wide, which several tests use to show text being cut.
    FieldList people() {
        return {textField("CNP", 13), dateField("Data_ex"), textField("Nume", 5),
                intField("Varsta"),   floatField("Scor"),   textField("6PF", 1)};
    }

    // Appends and posts one row per list, setting fields by position from the first; a shorter
    // list leaves the remaining fields empty.
    void fill(Table& t, const QList<QVariantList>& rows) {
        for (const QVariantList& r : rows) {
            t.append();
            for (int i = 0; i < r.size(); ++i)
                t.setValue(i, r[i]);
            t.post();
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!server_.isEmpty())
            QVERIFY(ServerTesting::useServer(dir_.path(), server_));
    }
    // Creating the table again replaces the old one, as emptyKeepsTheStructureAndCreateReplaces
    // shows, so each test starts with no rows.
    void init() { TableFiles::create(dir_.path(), "People.db", people()); }

    void writesAndReadsEveryType() {
        Table t(dir_.path(), "People.db");
        t.open();
        // An empty table is at both ends at once.
        QVERIFY(t.isEmpty() && t.eof() && t.bof());
        t.append();
        t.setString("CNP", "1800229123456");
        t.setDate("Data_ex", QDate(2004, 3, 5));
        t.setString("Nume", "POPESCU");             // cut to the width of 5
        t.setValue("Varsta", QStringLiteral("41")); // typed text into a number
        t.setFloat(4, 0.3125);
        t.setString(5, "D");
        t.post();

        Table r(dir_.path(), "People.db");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        QCOMPARE(r.asString(0), QStringLiteral("1800229123456"));
        QCOMPARE(r.asDate("Data_ex"), QDate(2004, 3, 5));
        // A date reads as day/month/year without leading zeros. As a number it counts days from
        // 30/12/1899, the date that zero gives below, so 5/3/2004 is 38051.
        QCOMPARE(r.asString("Data_ex"), QStringLiteral("5/3/2004"));
        QCOMPARE(r.asFloat("Data_ex"), 38051.0);
        QCOMPARE(r.asString("Nume"), QStringLiteral("POPES"));
        QCOMPARE(r.asInteger("Varsta"), 41);
        QCOMPARE(r.asFloat("Scor"), 0.3125);
        QCOMPARE(r.asString("6PF"), QStringLiteral("D"));
    }

    // A bulk load on the server (one COPY): text with the separators COPY uses, nulls, numbers and dates read back
    // exactly, at the row places given; a row that cannot be written leaves the table as it was.
    void bulkCopyOnTheServerKeepsEveryValue() {
        if (server_.isEmpty())
            QSKIP("the server's bulk load");
        PgConnection db(server_);
        const QString table = db.quote(QStringLiteral("People"));
        // The first column is the row number that sets each row's place. Here it is 7 and 9, with
        // gaps, and the rows are still read in that order.
        QStringList columns{QString::fromLatin1(PgConnection::RowNumberColumn)};
        for (const FieldDef& f : people())
            columns << db.quote(f.name);
        // The first row has a tab, a backslash and a newline, which the bulk text format uses as
        // separators and escape. The second row leaves most fields null and has a very small
        // negative float.
        const QList<std::vector<QVariant>> rows{
            {qint64(7), QStringLiteral("18\t0\\2"), QDate(2004, 3, 5), QStringLiteral("A\tB\nC"), qint64(41), 0.3125,
             QStringLiteral("D")},
            {qint64(9), QStringLiteral("2"), QVariant(), QVariant(), QVariant(), -1.5e-7, QString()}};
        int next = 0;
        // The generator fills one row per call and returns false once all rows are given; copyRows
        // returns how many rows it loaded.
        QCOMPARE(db.copyRows(table, columns,
                             [&](std::vector<QVariant>& row) {
                                 if (next == rows.size())
                                     return false;
                                 row = rows[next++];
                                 return true;
                             },
                             "People.db"),
                 qint64(2));
        Table t(dir_.path(), "People.db");
        t.open();
        QCOMPARE(t.recordCount(), 2);
        QCOMPARE(t.asString("CNP"), QStringLiteral("18\t0\\2"));
        QCOMPARE(t.asDate("Data_ex"), QDate(2004, 3, 5));
        QCOMPARE(t.asString("Nume"), QStringLiteral("A\tB\nC"));
        QCOMPARE(t.asInteger("Varsta"), 41);
        QCOMPARE(t.asFloat("Scor"), 0.3125);
        t.next();
        QCOMPARE(t.asString("CNP"), QStringLiteral("2"));
        QVERIFY(t.value("Data_ex").isNull() && t.value("Nume").isNull());
        QCOMPARE(t.asFloat("Scor"), -1.5e-7);
        // Written after the rows copied, not over them.
        t.append();
        t.setString("CNP", "3");
        t.post();
        QCOMPARE(t.recordCount(), 3);
        t.close();

        // A row too wide for its column: nothing of the load is written.
        next = 0;
        // The second generated row has a 17-character CNP where the field holds 13. The whole load
        // fails, and the valid first row is not kept either, so the count stays at 3.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.copyRows(table, columns, [&](std::vector<QVariant>& row) {
            if (next == 2)
                return false;
            row = {qint64(20 + next), next ? QStringLiteral("12345678901234567") : QStringLiteral("4"), QVariant(),
                   QVariant(), QVariant(), QVariant(), QVariant()};
            ++next;
            return true;
        }, "People.db"));
        Table again(dir_.path(), "People.db");
        again.open();
        QCOMPARE(again.recordCount(), 3);
    }

    void emptyFieldsReadAsEmptyOrZeroAndDateZeroIsEpoch() {
        Table t(dir_.path(), "People.db");
        t.open();
        t.append();
        // A date of 0.0 is not empty: it reads as 30/12/1899 both as a date and as text.
        t.setDateValue(1, 0.0);
        t.post();
        // Fields never set read as empty text and as zero numbers.
        QCOMPARE(t.asString(0), QString());
        QCOMPARE(t.asInteger(3), 0);
        QCOMPARE(t.asFloat(4), 0.0);
        QCOMPARE(t.asDate(1), QDate(1899, 12, 30));
        QCOMPARE(t.asString(1), QStringLiteral("30/12/1899"));
        t.edit();
        // A cleared date still gives the epoch as a date but empty text, so only asString tells an
        // empty date from a zero one.
        t.clearField(1);
        t.post();
        QCOMPARE(t.asDate(1), QDate(1899, 12, 30));
        QCOMPARE(t.asString(1), QString());
    }

    void textIsCutToItsWidthInCharacters() {
        Table t(dir_.path(), "People.db");
        t.open();
        t.append();
        t.setString("Nume", QStringLiteral("ȘTEFĂNESCU")); // Romanian letters count as one character each
        t.post();
        QCOMPARE(t.asString("Nume"), QStringLiteral("ȘTEFĂ"));
    }

    void walksInPhysicalOrderKeptAfterEdits() {
        Table t(dir_.path(), "People.db");
        t.open();
        // Rows stay where they were written, unsorted: 3, 1, 2.
        fill(t, {{"3"}, {"1"}, {"2"}});
        t.first();
        QVERIFY(t.locate("CNP", {"1"}));
        // recNo counts from 1 in physical order.
        QCOMPARE(t.recNo(), 2);
        t.edit();
        t.setString(0, "9");
        // Changing the value leaves the row in place, still at 2.
        t.post();

        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asString(0) + "@" + QString::number(t.recNo());
        QCOMPARE(seen, (QStringList{"3@1", "9@2", "2@3"}));
        // last() lands on the final row and already reports eof, yet that row stays current and
        // prior() moves back from it.
        t.last();
        QVERIFY(t.eof());
        QCOMPARE(t.asString(0), QStringLiteral("2"));
        t.prior();
        QCOMPARE(t.asString(0), QStringLiteral("9"));
    }

    void insertGoesBeforeTheCurrentRowAndDeleteMovesOn() {
        Table t(dir_.path(), "People.db");
        t.open();
        fill(t, {{"a"}, {"c"}});
        QVERIFY(t.locate("CNP", {"c"}));
        // insert puts the new row before the current one, c, and the new row becomes current at 2.
        t.insert();
        t.setString(0, "b");
        t.post();
        QCOMPARE(t.recNo(), 2);
        QVERIFY(t.locate("CNP", {"a"}));
        // After a delete, the following row becomes current.
        t.remove();
        QCOMPARE(t.asString(0), QStringLiteral("b"));
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asString(0);
        QCOMPARE(seen, (QStringList{"b", "c"}));
    }

    void locateIsExactAndCaseSensitiveOnSeveralFields_data() {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("expectedRecNo");
        // The rows are 111 on 1/1, 111 on 2/1 and ABC on 2/1. A match needs every listed field to
        // be equal, with exact case and the whole text.
        QTest::newRow("both match the second row") << "111" << QDate(2020, 1, 2) << 2;
        QTest::newRow("code alone is not enough") << "111" << QDate(2020, 1, 3) << 0;
        QTest::newRow("other letter case") << "abc" << QDate(2020, 1, 2) << 0;
        QTest::newRow("exact text") << "ABC" << QDate(2020, 1, 2) << 3;
        QTest::newRow("prefix is not a match") << "11" << QDate(2020, 1, 2) << 0;
    }
    void locateIsExactAndCaseSensitiveOnSeveralFields() {
        QFETCH(QString, cnp);
        QFETCH(QDate, date);
        QFETCH(int, expectedRecNo);
        Table t(dir_.path(), "People.db");
        t.open();
        fill(t, {{"111", QDate(2020, 1, 1)}, {"111", QDate(2020, 1, 2)}, {"ABC", QDate(2020, 1, 2)}});
        t.first();
        // Field names go in one string separated by semicolons, with the values in the same order.
        const bool found = t.locate("CNP;Data_ex", {cnp, date});
        QCOMPARE(found, expectedRecNo != 0);
        QCOMPARE(found ? t.recNo() : 0, expectedRecNo);
    }

    // Opens a separate Table, so it shows what is stored rather than what the test's own object
    // holds in memory.
    QStringList walk(const QString& file = "People.db") {
        Table t(dir_.path(), file);
        t.open();
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asString(0);
        return seen;
    }

    // A table opened and located without a walk reads its rows by rowid and learns their order only when asked:
    // the place, the walk on, inserting before and deleting must be those of the located row.
    void locatedRowIsCurrentForEveryOperation_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("recNo");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("walk on") << "next" << 3 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("walk back") << "prior" << 1 << QStringList{"a", "b", "c", "d"};
        QTest::newRow("edit") << "edit" << 2 << QStringList{"a", "B", "c", "d"};
        QTest::newRow("insert before") << "insert" << 2 << QStringList{"a", "new", "b", "c", "d"};
        QTest::newRow("delete") << "remove" << 2 << QStringList{"a", "c", "d"};
    }
    void locatedRowIsCurrentForEveryOperation() {
        QFETCH(QString, operation);
        QFETCH(int, recNo);
        QFETCH(QStringList, after);
        {
            // This Table is written in its own scope and closed, so the next Table opens without
            // having walked the rows.
            Table t(dir_.path(), "People.db");
            t.open();
            // Rows a to d have Varsta 7, 8, 9 and empty. Locating 8 gives b at 2. From there next
            // goes to 3 and prior to 1; edit stays at 2, insert puts the new row at 2 ahead of b,
            // and delete makes c the row at 2.
            fill(t, {{"a", QDate(2020, 1, 1), "x", 7}, {"b", {}, "y", 8}, {"c", {}, "z", 9}, {"d"}});
        }
        Table t(dir_.path(), "People.db");
        t.open();
        QVERIFY(t.locate("Varsta", {8}));
        QCOMPARE(t.asString("Nume"), QStringLiteral("y"));
        if (operation == "next")
            t.next();
        else if (operation == "prior")
            t.prior();
        else if (operation == "edit") {
            t.edit();
            t.setString(0, "B");
            t.post();
        } else if (operation == "insert") {
            t.insert();
            t.setString(0, "new");
            t.post();
        } else
            t.remove();
        QCOMPARE(t.recNo(), recNo);
        QCOMPARE(t.recordCount(), int(after.size()));
        // after[recNo - 1] is the row expected to be current, and walk() then checks the stored
        // order.
        QCOMPARE(t.asString(0), after[recNo - 1]);
        QCOMPARE(walk(), after);
    }

    // A table keeps its list of rows up to date itself after its own appends and inserts, and reads it anew when
    // another program wrote between them.
    void appendsAndInsertsKeepOrderBesideAnotherWriter() {
        Table t(dir_.path(), "People.db");
        t.open();
        fill(t, {{"1"}, {"3"}});
        QCOMPARE(t.recordCount(), 2);
        QVERIFY(t.locate("CNP", {"3"}));
        t.insert();
        t.setString(0, "2");
        t.post();
        // The insert puts 2 before 3, at place 2.
        QCOMPARE(t.recNo(), 2);
        {
            // A second Table appends 4 and closes before t writes again. t must learn of that row
            // so that its own append of 5 comes last, at 5.
            Table other(dir_.path(), "People.db");
            other.open();
            fill(other, {{"4"}});
        }
        fill(t, {{"5"}});
        QCOMPARE(t.recNo(), 5);
        QCOMPARE(t.recordCount(), 5);
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asString(0);
        QCOMPARE(seen, (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(walk(), seen);
    }

    // Appending to a large table that was opened but never walked: the new row is current and last.
    void appendAfterOpeningALargeTable() {
        {
            Table t(dir_.path(), "People.db");
            t.open();
            // All 3000 appends go in one transaction.
            t.inTransaction([&] {
                for (int i = 0; i < 3000; ++i) {
                    t.append();
                    t.setString(0, QString::number(i));
                    t.post();
                }
            });
            QCOMPARE(t.recNo(), 3000);
        }
        Table t(dir_.path(), "People.db");
        t.open();
        // A freshly opened table stands on its first row before any walk.
        QCOMPARE(t.asString(0), QStringLiteral("0"));
        fill(t, {{"new"}});
        QCOMPARE(t.asString(0), QStringLiteral("new"));
        // The appended row follows all 3000 rows read from the file.
        QCOMPARE(t.recNo(), 3001);
        t.last();
        QCOMPARE(t.asString(0), QStringLiteral("new"));
        t.first();
        QCOMPARE(t.asString(0), QStringLiteral("0"));
    }

    // A row located, then deleted by another program: deleting it here takes no other row with it.
    void deletingARowAnotherProgramDeletedTakesNoOther() {
        {
            Table t(dir_.path(), "People.db");
            t.open();
            fill(t, {{"a"}, {"b"}, {"c"}});
        }
        Table t(dir_.path(), "People.db");
        t.open();
        QVERIFY(t.locate("CNP", {"b"}));
        {
            Table other(dir_.path(), "People.db");
            other.open();
            // Another Table deletes b while t still has b located.
            QVERIFY(other.locate("CNP", {"b"}));
            other.remove();
        }
        // Deleting a row that is already gone must leave a and c, and t then stands on c.
        t.remove();
        QCOMPARE(walk(), (QStringList{"a", "c"}));
        QCOMPARE(t.asString(0), QStringLiteral("c"));
    }

    // A torn page: the rows read in a walk, but a lookup by rowid misses one. A write to it must fail, not report
    // success having changed nothing.
    void writesThatChangeNoRowFail_data() {
        QTest::addColumn<QString>("operation");
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
        QTest::newRow("upsert") << "upsert";
    }
    void writesThatChangeNoRowFail() {
        QFETCH(QString, operation);
        if (!server_.isEmpty())
            QSKIP("a torn page is a damage of a table file");
        {
            Table t(dir_.path(), "People.db");
            t.open();
            fill(t, {{"a"}, {"b"}, {"c"}, {"d"}, {"e"}});
        }
        QVERIFY(disorderRowids(dir_.filePath("People.db"), 2, 4));
        Table t(dir_.path(), "People.db");
        t.open();
        QVERIFY(t.locate("CNP", {"d"})); // found by the scan, at rowid 2 now out of place
        // Each operation goes through its usual Table path: remove, edit and post, or an upsert
        // inside a transaction.
        const auto write = [&] {
            if (operation == "delete") {
                t.remove();
            } else if (operation == "edit") {
                t.edit();
                t.setInteger("Varsta", 7);
                t.post();
            } else {
                t.inTransaction([&] {
                    t.editOrAppend("CNP", {"d"});
                    t.setInteger("Varsta", 7);
                    t.post();
                });
            }
        };
        // The write must throw, and the error must name the table file.
        try {
            write();
            QFAIL("the write reported success");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.file(), QStringLiteral("People.db"));
        }
        // Nothing written, nothing lost: a scan reads every row as it was.
        Query q(dir_.path(), "SELECT CNP, Varsta FROM People");
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << q.asString(0) + QString::number(q.asInteger(1));
        // Every Varsta still reads 0, so the 7 landed nowhere, and all five rows are still there.
        QCOMPARE(rows, (QStringList{"a0", "b0", "c0", "d0", "e0"}));
    }

    void upsertLeavesOneRowAndKeepsOtherColumns() {
        // Two passes each open their own Table and upsert the same CNP and date; the first pass
        // appends the row and the second finds it.
        for (int pass = 0; pass < 2; ++pass) {
            Table t(dir_.path(), "People.db");
            t.open();
            t.inTransaction([&] {
                t.editOrAppend("CNP;Data_ex", {"1800229123456", QDate(2021, 6, 1)});
                t.setInteger(pass == 0 ? "Varsta" : "6PF", pass == 0 ? 40 : 1); // each writer its own column
                t.post();
            });
        }
        Table t(dir_.path(), "People.db");
        t.open();
        // There is one row holding both passes' values: the second pass set only 6PF and left
        // Varsta as the first pass wrote it. The integer 1 is stored in the text field as 1.
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.asInteger("Varsta"), 40);
        QCOMPARE(t.asString("6PF"), QStringLiteral("1"));
    }

    void emptyKeepsTheStructureAndCreateReplaces() {
        {
            Table t(dir_.path(), "People.db");
            t.open();
            fill(t, {{"1"}, {"2"}});
            // emptyTable removes the rows but keeps all six fields, and the table takes rows again
            // afterwards.
            t.emptyTable();
            QCOMPARE(t.recordCount(), 0);
            QCOMPARE(t.fieldCount(), 6);
            fill(t, {{"3"}});
        }
        // Creating under a name in another case replaces the existing table. On files the file
        // takes the new name's case; on the server the table is found under either case and no
        // local file is made.
        TableFiles::create(dir_.path(), "PEOPLE.DB", {textField("Other", 3)});
        if (server_.isEmpty()) {
            QVERIFY(QFile::exists(dir_.filePath("PEOPLE.DB")));
            QVERIFY(!QFile::exists(dir_.filePath("People.db")));
        } else {
            QVERIFY(TableFiles::exists(dir_.path(), "People.db"));
            QVERIFY(!QFile::exists(dir_.filePath("People.db")));
        }
        // The lowercase name opens the replacement, with no rows and only its one field.
        Table t(dir_.path(), "people.db");
        t.open();
        QCOMPARE(t.recordCount(), 0);
        QCOMPARE(t.fieldCount(), 1);
        QCOMPARE(t.field(0), textField("Other", 3));
    }

    // A table's fields change without losing a row: added fields read empty in the rows there, a table is given
    // other fields only while it is empty, and removing a table leaves no trace of it.
    void fieldsChangeWithoutLosingRows() {
        {
            Table t(dir_.path(), "People.db");
            t.open();
            // A date can be given as its day number: 38051.0 is 5/3/2004.
            fill(t, {{"1", 38051.0, "ION", 41, 0.5, "D"}});
        }
        // Names match regardless of case for addFields, replaceEmpty and remove alike.
        TableFiles::addFields(dir_.path(), "people.db", {intField("Corecte"), textField("Obs", 4)});
        // replaceEmpty refuses a table that still has a row, and the file is left in place.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 TableFiles::replaceEmpty(dir_.path(), "PEOPLE.DB", {textField("CNP", 13)}));
        if (server_.isEmpty())
            QVERIFY(QFile::exists(dir_.filePath("People.db")));
        {
            Table t(dir_.path(), "People.db");
            t.open();
            QCOMPARE(t.fieldCount(), 8);
            QCOMPARE(t.field(6), intField("Corecte"));
            QCOMPARE(t.field(7), textField("Obs", 4));
            QCOMPARE(t.recordCount(), 1);
            t.first();
            QCOMPARE(t.asString("Nume"), QStringLiteral("ION"));
            QCOMPARE(t.asInteger("Varsta"), 41);
            // The added fields are empty in the existing row, and Obs is cut to its 4 characters.
            QVERIFY(t.value("Corecte").isNull());
            t.edit();
            t.setString("Obs", "foarte");
            t.post();
            QCOMPARE(t.asString("Obs"), QStringLiteral("foar"));
            t.emptyTable();
        }
        // A field of that name already there: nothing is added.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, TableFiles::addFields(dir_.path(), "People.db", {intField("Extra"), intField("Corecte")}));
        {
            // Extra was new but Corecte already existed, so the call failed and neither field was
            // added; there are still eight fields.
            Table t(dir_.path(), "People.db");
            t.open();
            QCOMPARE(t.fieldCount(), 8);
            QVERIFY(!t.hasField("Extra"));
        }
        // Now that the table is empty, it can be given a different set of fields.
        TableFiles::replaceEmpty(dir_.path(), "People.db", {textField("CNP", 13), floatField("Scor")});
        {
            Table t(dir_.path(), "People.db");
            t.open();
            QCOMPARE(t.fieldCount(), 2);
            QCOMPARE(t.field(1), floatField("Scor"));
            fill(t, {{"2", 1.5}});
        }
        // remove takes the table away under any case. Removing it again raises no error, but
        // replaceEmpty on a missing table does.
        TableFiles::remove(dir_.path(), "PEOPLE.db");
        QVERIFY(!TableFiles::exists(dir_.path(), "People.db"));
        QVERIFY(!QFile::exists(dir_.filePath("People.db")));
        TableFiles::remove(dir_.path(), "People.db"); // gone already: no error
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 TableFiles::replaceEmpty(dir_.path(), "People.db", {textField("CNP", 13)}));
    }

    // A station's connections keep the tables' descriptions they have read: another station changing a table's
    // fields is heard of, and the next opening shows them (here the other station is a second connection of this
    // process, the one the table was read on held meanwhile, so the change comes from elsewhere).
    void anotherStationsNewFieldsAreSeen() {
        if (server_.isEmpty())
            QSKIP("the server's connections");
        {
            Table t(dir_.path(), "People.db");
            t.open();
            fill(t, {{"1", 38051.0, "ION"}});
        }
        {
            // The held connection stays open while addFields runs, so it keeps its description of
            // the table from before the change.
            PgConnection held(server_); // the connection that read the table, with its description
            TableFiles::addFields(dir_.path(), "People.db", {intField("Corecte")});
        }
        // The change is told to the other connections once it is committed; it arrives within moments.
        const auto fieldsSeen = [this] {
            Table t(dir_.path(), "People.db");
            t.open();
            if (!t.locate("CNP", {"1"}) || t.asString("Nume") != QStringLiteral("ION"))
                return -1;
            return t.fieldCount();
        };
        // QTRY_COMPARE retries until its timeout, because the notice of the change reaches the
        // other connections later. A result of -1 means the row itself did not read right. The
        // expected seven is the six fields plus Corecte.
        QTRY_COMPARE(fieldsSeen(), 7);
        Table t(dir_.path(), "People.db");
        t.open();
        QVERIFY(t.value("Corecte").isNull());
        QCOMPARE(t.asString("CNP"), QStringLiteral("1")); // the first row, looked up when read
        // A new open stands on a row at neither end, and next from the only row reaches eof.
        QVERIFY(!t.eof() && !t.bof());
        t.next();
        QVERIFY(t.eof());
    }

    void fileNamesAreFoundRegardlessOfCase() {
        TableFiles::create(dir_.path(), "SerieSoferi.db", {textField("CNP", 13)});
        Table t(dir_.path(), "SerieSoferi.DB");
        t.open();
        // The path keeps the stored file's own case, not the case that was asked for.
        QCOMPARE(QFileInfo(t.path()).fileName(), QStringLiteral("SerieSoferi.db"));
    }

    void failuresNameTheFile_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("field");
        QTest::newRow("missing file") << "Missing.db"
                                      << "";
        QTest::newRow("not a table") << "Garbage.db"
                                     << "";
        QTest::newRow("unknown field") << "People.db"
                                       << "NoSuchField";
    }
    void failuresNameTheFile() {
        QFETCH(QString, file);
        QFETCH(QString, field);
        // Garbage.db is 4096 bytes that are not a table; it is written on every data row so the
        // not-a-table row can open it.
        QFile g(dir_.filePath("Garbage.db"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(QByteArray(4096, 'x'));
        g.close();
        try {
            Table t(dir_.path(), file);
            t.open();
            // For the first two rows, open fails before this call; for the third, the field name
            // is unknown.
            t.asString(field);
            QFAIL("no DatabaseError");
        } catch (const DatabaseError& e) {
            // e.file() is the name exactly as given, and text() and message() carry the file and
            // field names.
            QCOMPARE(e.file(), file);
            QVERIFY(e.text().contains(file));
            if (!field.isEmpty())
                QVERIFY(e.message().contains(field));
        }
    }

    void writingOutsideEditModeIsRefused() {
        Table t(dir_.path(), "People.db");
        t.open();
        fill(t, {{"1"}});
        // Setting a field without append, insert or edit is refused.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.setString(0, "2"));
        t.append();
        // Text that is not a number is refused for an integer field.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.setValue("Varsta", QStringLiteral("many")));
        // cancel drops the appended row, so only the first row remains.
        t.cancel();
        QCOMPARE(t.recordCount(), 1);
    }

    void protectedTableNeedsItsPassword() {
        TableFiles::create(dir_.path(), "Secret.db", {textField("A", 3)}, QStringLiteral("plank"));
        TableSession::removeAllPasswords();
        Table t(dir_.path(), "Secret.db");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
        // A password that differs only in case does not open the table.
        TableSession::addPassword(QStringLiteral("Plank")); // passwords are exact
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
        TableSession::addPassword(QStringLiteral("plank"));
        t.open();
        QVERIFY(t.isProtected());
        // TableSession keeps its passwords across tests, so they are cleared at the end.
        TableSession::removeAllPasswords();
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Runs the class once per backend through ServerTesting, after the core application object
    // exists.
    return ServerTesting::runOnBothBackends<TestTable>(argc, argv);
}
#include "tst_table.moc"
