#include "layouts/DataDirSchema.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/Query.h"
#include "tables/Statement.h"
#include "tables/Table.h"
#include "tables/TableSession.h"
#include "ui/ProgramStart.h"
#include "ui/RecordingMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <future>

namespace {

QStringList tableFiles(const QString& dir) {
    return QDir(dir).entryList({QStringLiteral("*.db"), QStringLiteral("*.dbf")}, QDir::Files);
}

QStringList indexes(const QString& dir, const QString& file) {
    Connection db(QDir(dir).filePath(file), Connection::Mode::OpenExisting);
    Statement s(db.handle(),
                QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT LIKE 'sqlite_%' "
                               "ORDER BY name"),
                file);
    QStringList names;
    while (s.step())
        names << s.column(0).toString();
    return names;
}

// A directory as the initializer made it before versions were kept: no index and no version file.
void makeVersionOne(const QString& dir) {
    for (const QString& file : tableFiles(dir)) {
        const QStringList names = indexes(dir, file);
        if (names.isEmpty())
            continue;
        Connection db(QDir(dir).filePath(file), Connection::Mode::OpenExisting);
        for (const QString& name : names)
            db.exec(QStringLiteral("DROP INDEX \"%1\"").arg(name));
    }
    QFile::remove(QDir(dir).filePath(DataDirSchema::VersionFile));
}

// Every row of a table in the order a positional read meets it, every field as text.
QStringList rows(const QString& dir, const QString& file) {
    Table t(dir, file);
    t.open();
    QStringList out;
    for (t.first(); !t.eof(); t.next()) {
        QStringList fields;
        for (int i = 0; i < t.fieldCount(); ++i)
            fields << t.asString(i);
        out << fields.join(QLatin1Char('|'));
    }
    return out;
}

// What the archive screen's and the battery's look-ups return, in the order they return it.
QStringList lookups(const QString& dir) {
    QStringList out;
    const auto run = [&](const QString& sql, const QVariant& param) {
        Query q(dir, sql);
        q.setParam(0, param);
        q.open();
        for (q.first(); !q.eof(); q.next())
            out << q.asString(0) + QLatin1Char('|') + q.asString(1) + QLatin1Char('|') + q.asString(10);
    };
    run(QStringLiteral("SELECT * FROM  PILOTSOFERI WHERE NumePrenume =:s COLLATE NOCASE ORDER BY rowid"),
        QStringLiteral("POPESCU ION"));
    run(QStringLiteral("SELECT * FROM  PILOTSOFERI WHERE CNP =:CNP ORDER BY rowid"), QStringLiteral("2820304123456"));
    return out;
}

} // namespace

// The data directory's schema version: a new directory is born current, an older one is brought up to date once,
// whoever starts first, without a row changing place, and a directory that cannot be upgraded says which file.
class TestDataDirSchema : public QObject {
    Q_OBJECT

private slots:
    void init() { TableSession::setBusyTimeoutMs(8000); }

    void aNewDirectoryIsBornCurrent() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        QCOMPARE(DataDirSchema::version(dir.path()), DataDirSchema::Current);
        QCOMPARE(indexes(dir.path(), "PilotSoferi.db"),
                 (QStringList{"PilotSoferi_cnp", "PilotSoferi_data", "PilotSoferi_nume"}));
        QCOMPARE(indexes(dir.path(), "TestEfSoferi.db"), QStringList{"TestEfSoferi_cnp"});
        QCOMPARE(indexes(dir.path(), "A1.db"), QStringList{"A1_cnp"});
        QCOMPARE(indexes(dir.path(), "Aviz.db"), QStringList{}); // a dictionary has no person in it
        // The look-ups use them: the archive screen's name and a row located by its key, as the engine asks.
        const auto plan = [&](const QString& file, const QString& sql) {
            Connection db(dir.filePath(file), Connection::Mode::OpenExisting);
            Statement s(db.handle(), "EXPLAIN QUERY PLAN " + sql, file);
            QStringList steps;
            while (s.step())
                steps << s.column(3).toString();
            return steps.join("; ");
        };
        const QString byName = plan("PilotSoferi.db", "SELECT * FROM PilotSoferi WHERE NumePrenume = ?1 COLLATE NOCASE "
                                                      "ORDER BY rowid");
        QVERIFY2(byName.contains("PilotSoferi_nume"), qPrintable(byName));
        const QString byKey =
            plan("A1.db", "SELECT rowid FROM A1 WHERE \"CNP\" = ? AND \"Data_ex\" = ? ORDER BY rowid LIMIT 1");
        QVERIFY2(byKey.contains("A1_cnp") && !byKey.contains("TEMP B-TREE"), qPrintable(byKey));
        Table a1(dir.path(), "A1.db");
        a1.open();
        QVERIFY(a1.field(a1.fieldIndex("CNP")).textAffinity);
    }

    void anOlderDirectoryIsBroughtUpToDate() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        makeVersionOne(dir.path());
        QCOMPARE(DataDirSchema::version(dir.path()), 1);
        QVERIFY(indexes(dir.path(), "PilotSoferi.db").isEmpty());
        const QStringList archive = rows(dir.path(), "PilotSoferi.db");
        const QStringList tests = rows(dir.path(), "TestEfSoferi.db");
        const QStringList found = lookups(dir.path());
        QVERIFY(archive.size() > 5 && found.size() >= 3);

        const DataDirSchema::Outcome up = DataDirSchema::upgrade(dir.path());
        QVERIFY2(up.ok, qPrintable(up.failedFile + ": " + up.reason));
        QVERIFY(up.upgraded);
        QCOMPARE(up.from, 1);
        QCOMPARE(DataDirSchema::version(dir.path()), DataDirSchema::Current);
        QCOMPARE(indexes(dir.path(), "PilotSoferi.db").size(), 3);
        QCOMPARE(indexes(dir.path(), "COORDONARE.dbf"), QStringList{"COORDONARE_cnp"}); // a manual test's table too
        // The same rows in the same order, read by position and looked up.
        QCOMPARE(rows(dir.path(), "PilotSoferi.db"), archive);
        QCOMPARE(rows(dir.path(), "TestEfSoferi.db"), tests);
        QCOMPARE(lookups(dir.path()), found);

        // Done once: the next start finds it current.
        const DataDirSchema::Outcome again = DataDirSchema::upgrade(dir.path());
        QVERIFY(again.ok && !again.upgraded);
        QVERIFY(!QFile::exists(dir.filePath(DataDirSchema::VersionFile + ".lock")));
    }

    // Two programs starting at once: one upgrades, the other waits for it and finds the work done.
    void twoProgramsStartingTogether() {
        TestDataDir dir(TestDataDir::Content::Demo);
        makeVersionOne(dir.path());
        auto first = std::async(std::launch::async, [&] { return DataDirSchema::upgrade(dir.path()); });
        auto second = std::async(std::launch::async, [&] { return DataDirSchema::upgrade(dir.path()); });
        const DataDirSchema::Outcome a = first.get(), b = second.get();
        QVERIFY(a.ok && b.ok);
        QCOMPARE(int(a.upgraded) + int(b.upgraded), 1);
        QCOMPARE(DataDirSchema::version(dir.path()), DataDirSchema::Current);
    }

    // A table another program holds past the wait: the program is told which, goes on, and the next start finishes.
    void aTableThatCannotBeUpgradedIsNamed() {
        TestDataDir dir(TestDataDir::Content::Installation);
        makeVersionOne(dir.path());
        QFile stray(dir.filePath("Altceva.db"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.write("not a table at all, and it stops nothing");
        stray.close();
        TableSession::setBusyTimeoutMs(100);
        {
            Connection holder(dir.filePath("TestEfSoferi.db"), Connection::Mode::OpenExisting);
            holder.begin();
            holder.exec("DELETE FROM TestEfSoferi WHERE 0");
            RecordingMessages said;
            ScopedMessages scoped(said);
            ProgramStart::upgradeDataDir(dir.path());
            QCOMPARE(said.count(), 1);
            QVERIFY2(said.last().text.startsWith("Tabelele din directorul de date nu au putut fi aduse la zi "
                                                 "(TestEfSoferi.db: "),
                     qPrintable(said.last().text));
            QCOMPARE(DataDirSchema::version(dir.path()), 1);
            holder.rollback();
        }
        const DataDirSchema::Outcome up = DataDirSchema::upgrade(dir.path());
        QVERIFY2(up.ok, qPrintable(up.failedFile + ": " + up.reason));
        QCOMPARE(DataDirSchema::version(dir.path()), DataDirSchema::Current);
        QCOMPARE(indexes(dir.path(), "TestEfSoferi.db"), QStringList{"TestEfSoferi_cnp"});
    }

    void versionFileCases_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("version");
        QTest::newRow("current") << QByteArray::number(DataDirSchema::Current) + '\n' << DataDirSchema::Current;
        QTest::newRow("older") << QByteArray("2\n") << 2;
        QTest::newRow("newer build") << QByteArray("7") << 7;
        QTest::newRow("garbage") << QByteArray("doi") << 0;
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void versionFileCases() {
        QFETCH(QByteArray, content);
        QFETCH(int, version);
        TestDataDir dir(TestDataDir::Content::Installation);
        QFile f(dir.filePath(DataDirSchema::VersionFile));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        QCOMPARE(DataDirSchema::version(dir.path()), version);
        // A directory a newer build made is left alone; an unreadable version is brought up to date again.
        const DataDirSchema::Outcome up = DataDirSchema::upgrade(dir.path());
        QVERIFY(up.ok);
        QCOMPARE(up.upgraded, version < DataDirSchema::Current);
        QCOMPARE(DataDirSchema::version(dir.path()), std::max(version, DataDirSchema::Current));
    }
};

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TestDataDirSchema test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DataDirSchema.moc"
