/*
 * Tests that a TableGroup writes several table files as one unit, names the file it cannot open,
 * and refuses a table file that is a link. main runs every test on both backends, and a non-empty
 * server name points the directory at that server in initTestCase. Before each test, init creates
 * Archive.db, Marks.db and Other.db, each holding the single row old:x, so record counts start at
 * one.
 */
#include "support/ServerTesting.h"
#include "support/SpoiledTable.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableGroup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Rows that must not exist apart (an archive row and its done marks) are written through a group: both files or
// neither.
class TestTableGroup : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    const QString server_; // empty: the tables are files

public:
    explicit TestTableGroup(QString server) : server_(std::move(server)) {}

private:
    // Opens a fresh Table outside any group and lists every row as K:V, so the result shows what
    // actually reached the file rather than what the group holds.
    QStringList walk(const QString& file) {
        Table t(dir_.path(), file);
        t.open();
        QStringList seen;
        for (t.first(); !t.eof(); t.next())
            seen << t.asString(0) + ":" + t.asString(1);
        return seen;
    }

    // Edits the row whose K equals key, or appends one if there is none, then posts it. Inside
    // inTransaction, the test below shows these posts stay in the files only if the whole lambda
    // returns without throwing.
    void write(TableGroup& g, int table, const QString& key, const QString& value) {
        Table& t = g.table(table);
        t.editOrAppend("K", {key});
        t.setString("V", value);
        t.post();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!server_.isEmpty())
            QVERIFY(ServerTesting::useServer(dir_.path(), server_));
    }

    void init() {
        for (const char* name : {"Archive.db", "Marks.db", "Other.db"}) {
            TableFiles::create(dir_.path(), name, {textField("K", 13), textField("V", 5)});
            Table t(dir_.path(), name);
            t.open();
            t.append();
            t.setString("K", "old");
            t.setString("V", "x");
            t.post();
        }
    }

    void commitsEveryFileOrNone_data() {
        QTest::addColumn<bool>("fail");
        QTest::newRow("committed") << false;
        QTest::newRow("second write fails") << true;
    }
    // The braces end the group's life before walk reopens the files, so the check reads each file
    // on its own.
    void commitsEveryFileOrNone() {
        QFETCH(bool, fail);
        {
            TableGroup g(dir_.path(), {"archive.DB", "Marks.db"}); // found regardless of case
            try {
                g.inTransaction([&] {
                    write(g, 0, "new", "a");
                    write(g, 0, "old", "y"); // an edit in the same file
                    if (fail)
                        g.table(1).setString("V", "b"); // not in edit mode: the engine's error
                    write(g, 1, "new", "b");
                });
                QVERIFY(!fail);
            } catch (const DatabaseError& e) {
                // The error names Marks.db, the second file, even though Archive.db already had
                // two posts in the same transaction.
                QVERIFY(fail);
                QCOMPARE(e.file(), QStringLiteral("Marks.db"));
            }
            // Written through the group, read through it before and after the commit.
            QCOMPARE(g.table(0).recordCount(), fail ? 1 : 2);
        }
        // Committed, old is edited to y and new:a is appended, giving old:y then new:a. Failed,
        // only the seed row old:x is left, so the first file's posts were undone along with the
        // second's.
        QCOMPARE(walk("Archive.db"), fail ? QStringList{"old:x"} : (QStringList{"old:y", "new:a"}));
        QCOMPARE(walk("Marks.db"), fail ? QStringList{"old:x"} : (QStringList{"old:x", "new:b"}));
    }

    void aFileThatCannotBeOpenedIsNamed_data() {
        QTest::addColumn<QString>("bad");
        QTest::newRow("missing") << "Missing.db";
        QTest::newRow("not a table") << "Other.db";
    }
    void aFileThatCannotBeOpenedIsNamed() {
        QFETCH(QString, bad);
        if (bad == "Other.db" && !server_.isEmpty())
            QSKIP("a spoilt file is a damage of a table file");
        // Damages Other.db so that it exists but cannot be opened as a table; Missing.db simply
        // does not exist.
        if (bad == "Other.db")
            QVERIFY(spoilTable(dir_.path(), bad));
        try {
            TableGroup g(dir_.path(), {"Archive.db", bad});
            QFAIL("opened");
        } catch (const DatabaseError& e) {
            QCOMPARE(e.file(), bad);
        }
    }

    // A table file that is a link is never followed out of the data directory, to read or to replace.
    void aLinkedTableIsRefused() {
        if (!server_.isEmpty())
            QSKIP("only a table file can be a link");
        QTemporaryDir outside;
        TableFiles::create(outside.path(), "Secret.db", {textField("K", 13)});
        QFile target(outside.filePath("Secret.db"));
        QVERIFY(target.open(QIODevice::ReadOnly));
        // Keeps the target's bytes so that the last check proves neither the open, the create nor
        // the group wrote through the link.
        const QByteArray before = target.readAll();
        target.close();
        QVERIFY(QFile::link(outside.filePath("Secret.db"), dir_.filePath("Linked.db")));
        Table t(dir_.path(), "Linked.db");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TableFiles::create(dir_.path(), "Linked.db", {textField("A", 1)}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, TableGroup(dir_.path(), {"Archive.db", "Linked.db"}));
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), before);
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return ServerTesting::runOnBothBackends<TestTableGroup>(argc, argv);
}
#include "tst_tablegroup.moc"
