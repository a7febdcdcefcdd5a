/*
 * Runs SQL through Query against two tables that initTestCase creates and fills once. They are
 * table files, or tables on the server named in the constructor. The test functions share that
 * data and run in declaration order, so the UPDATE in statementsThatWrite is seen only by the
 * tests after it. The tests cover parameter parsing, joins with ordering, statements that write,
 * errors, and two forked processes writing one table at once.
 */
#include "support/ServerTesting.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/wait.h>
#include <unistd.h>

// SQL over table files (or the archive server), and two processes sharing a table.
class TestQuery : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    const QString server_; // empty: the tables are files

public:
    // An empty string keeps the tables as files; any other value is handed to
    // ServerTesting::useServer in initTestCase.
    explicit TestQuery(QString server) : server_(std::move(server)) {}

private:
    // Adds one row to PilotSoferi and, unless tr is a null QString, a matching row with the same
    // CNP and date to TestEfSoferi. Each row is posted through its own Table object.
    void addExam(const QString& cnp, const QDate& date, const QString& name, const QString& tr) {
        Table p(dir_.path(), "PilotSoferi.db");
        p.open();
        p.append();
        p.setString("CNP", cnp);
        p.setDate("Data_examinarii", date);
        p.setString("NumePrenume", name);
        p.post();
        if (tr.isNull())
            return;
        Table e(dir_.path(), "TestEfSoferi.db");
        e.open();
        e.append();
        e.setString("CNP", cnp);
        e.setDate("Data_examinarii", date);
        e.setString("TR", tr);
        e.post();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // The directory is pointed at the server before the tables are created, so they are made
        // there and not as files.
        if (!server_.isEmpty())
            QVERIFY(ServerTesting::useServer(dir_.path(), server_));
        TableFiles::create(dir_.path(), "PilotSoferi.db",
                           {textField("CNP", 13), textField("NumePrenume", 60), dateField("Data_examinarii")});
        TableFiles::create(dir_.path(), "TestEfSoferi.db",
                           {textField("CNP", 13), dateField("Data_examinarii"), textField("TR", 1),
                            textField("6PF_CH", 1)});
        addExam("1", QDate(2024, 3, 24), "ZETA", "D");
        addExam("2", QDate(2024, 3, 25), "BETA", "D");
        addExam("3", QDate(2024, 4, 5), "ALFA", "N");
        addExam("4", QDate(2024, 4, 6), "GAMA", "D");
        addExam("5", QDate(2024, 3, 30), "DELTA", QString()); // no tests row: not in the join
        // A second exam for CNP 2 on another date means the CNP alone no longer picks one row. The
        // join on CNP and date, and the two-row UPDATE, rely on this.
        addExam("2", QDate(2024, 4, 1), "BETA", "D");
    }

    void joinsTwoFilesOverADateRangeInOrder() {
        // BETWEEN is inclusive, so 25/3 and 5/4 are in and 24/3 and 6/4 are out. DELTA on 30/3 has
        // no TestEfSoferi row. That leaves ALFA 5/4, BETA 25/3 and BETA 1/4, in name-then-date
        // order. The table is named in a different case from its file.
        Query q(dir_.path(), "SELECT p.CNP, p.NumePrenume, p.Data_examinarii, t.TR, t.\"6PF_CH\" FROM PILOTSOFERI p "
                             "JOIN TestEfSoferi t ON p.CNP = t.CNP AND p.Data_examinarii = t.Data_examinarii "
                             "WHERE p.Data_examinarii BETWEEN :Start AND :Stop ORDER BY p.NumePrenume, p.Data_examinarii");
        QCOMPARE(q.paramCount(), 2);
        q.setParam(0, QDate(2024, 3, 25));
        q.setParam(1, QDate(2024, 4, 5));
        q.open();
        QStringList seen;
        for (q.first(); !q.eof(); q.next())
            seen << q.asString(1) + " " + q.asString("Data_examinarii") + " " + q.asString("TR");
        QCOMPARE(seen, (QStringList{"ALFA 5/4/2024 N", "BETA 25/3/2024 D", "BETA 1/4/2024 D"}));
        QCOMPARE(q.field(2).type, FieldType::Date);
        // After eof is reached the last row read is still current, so field 2 still gives its
        // date, 1/4/2024.
        QCOMPARE(q.asDate(2), QDate(2024, 4, 1));
    }

    void parametersByPlaceWithLikeAndDottedNames() {
        // A parameter name may contain a dot, and a colon right after LIKE still starts one; the
        // doubled spaces do not matter.
        Query q(dir_.path(), "SELECT * FROM  PILOTSOFERI WHERE NumePrenume =:Forma.s  AND CNP LIKE:CNP ");
        QCOMPARE(q.paramCount(), 2);
        QCOMPARE(q.paramName(0), QStringLiteral("Forma.s"));
        q.setParam(0, "BETA");
        q.setParam(1, "2");
        q.open();
        // 'BETA' together with a plain '2' pattern matches the two rows of CNP 2.
        QCOMPARE(q.recordCount(), 2);
        // Setting a parameter by name replaces the value given by position, and reopening runs the
        // query again; no CNP contains a 9.
        q.setParam("CNP", "%9%");
        q.open();
        QVERIFY(q.isEmpty());
        QVERIFY(q.eof());
    }

    void quotedTextIsNotAParameter() {
        // A colon inside a quoted literal is text, so only :c counts as a parameter.
        Query q(dir_.path(), "SELECT ':x' AS a, CNP FROM PilotSoferi WHERE CNP = :c");
        QCOMPARE(q.paramCount(), 1);
        q.setParam(0, "3");
        q.open();
        QCOMPARE(q.asString("a"), QStringLiteral(":x"));
    }

    void statementsThatWrite() {
        Query q(dir_.path(), "UPDATE TestEfSoferi SET \"6PF_CH\" = :v WHERE CNP = :c");
        q.setParam(0, "D");
        q.setParam(1, "2");
        // execute returns the number of rows changed: both TestEfSoferi rows of CNP 2.
        QCOMPARE(q.execute(), 2);
        Table t(dir_.path(), "TestEfSoferi.db");
        t.open();
        QVERIFY(t.locate("CNP;Data_examinarii", {"2", QDate(2024, 4, 1)}));
        QCOMPARE(t.asString("6PF_CH"), QStringLiteral("D"));
    }

    void failuresRaiseDatabaseError() {
        Query missing(dir_.path(), "SELECT * FROM NoSuchTable");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, missing.open());
        Query bad(dir_.path(), "SELEKT nothing");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, bad.open());
        // A table created with a password cannot be opened through SQL until the session knows it.
        // The passwords belong to TableSession and not to a Query, so they are cleared again
        // before the next test.
        TableFiles::create(dir_.path(), "Locked.db", {textField("A", 1)}, QStringLiteral("plank"));
        TableSession::removeAllPasswords();
        Query locked(dir_.path(), "SELECT * FROM Locked");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, locked.open());
        TableSession::addPassword("plank");
        locked.open();
        QVERIFY(locked.isEmpty());
        TableSession::removeAllPasswords();
    }

    // The console and a test program write the same tables at once: nothing posted may be lost.
    void twoProcessesWritingLoseNothing() {
        TableFiles::create(dir_.path(), "Shared.db", {textField("Who", 1), intField("N"), intField("Count")});
        // Each of two forked children appends Rows rows tagged a or b. After each append it adds
        // one to Count in the single row whose Who is '*'. The parent waits for both children and
        // then checks that every write landed.
        constexpr int Rows = 150;
        pid_t children[2];
        for (int c = 0; c < 2; ++c) {
            children[c] = fork();
            QVERIFY(children[c] >= 0);
            if (children[c] == 0) {
                int status = 0;
                try {
                    Table t(dir_.path(), "Shared.db");
                    t.open();
                    for (int i = 0; i < Rows; ++i) {
                        t.append();
                        t.setString(0, c == 0 ? "a" : "b");
                        t.setInteger(1, i);
                        t.post();
                        // Both bump one shared row as an upsert inside a write transaction.
                        t.inTransaction([&] {
                            t.editOrAppend("Who", {"*"});
                            // The read of Count and the write back share one transaction, and an
                            // empty Count reads as 0 the first time; a final total of 2 * Rows
                            // shows no increment was lost.
                            t.setInteger(2, t.asInteger(2) + 1);
                            t.post();
                        });
                    }
                } catch (const DatabaseError& e) {
                    fprintf(stderr, "%s\n", e.what());
                    status = 1;
                }
                // _exit leaves the child without unwinding or exit handlers, so it never returns
                // into the test runner or runs teardown meant for the parent; its status reports
                // whether a DatabaseError occurred.
                _exit(status);
            }
        }
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        // '*' sorts before 'a' and 'b', so the first group is the shared row: one row with a total
        // of 2 * 150 = 300. The a and b groups follow with Rows rows each.
        Query q(dir_.path(), "SELECT Who, COUNT(*) AS n, SUM(Count) AS total FROM Shared GROUP BY Who ORDER BY Who");
        q.open();
        QCOMPARE(q.asString(0) + q.asString(1), QStringLiteral("*1"));
        QCOMPARE(q.asInteger("total"), 2 * Rows);
        q.next();
        QCOMPARE(q.asInteger("n"), Rows);
        q.next();
        QCOMPARE(q.asInteger("n"), Rows);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The same test class runs once per backend through ServerTesting, after the core application
    // object exists.
    return ServerTesting::runOnBothBackends<TestQuery>(argc, argv);
}
#include "tst_query.moc"
