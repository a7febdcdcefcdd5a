#include "import/ArchiveImporter.h"
#include "import/DataDirTable.h"
#include "import/ImportCatalog.h"

#include "domain/DataDirSettings.h"
#include "init/DataDirInitializer.h"
#include "layouts/DataDirSchema.h"
#include "layouts/Layouts.h"
#include "support/ProcessTesting.h"
#include "support/ServerTesting.h"
#include "tables/ServerArchive.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString OldPassword = QStringLiteral("parola-veche");

// Every file under a directory (hidden ones and links included) with a digest of its bytes.
QMap<QString, QByteArray> snapshot(const QString& dir) {
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QByteArray digest = info.isSymLink() ? info.symLinkTarget().toUtf8() : QByteArray("dir");
        if (info.isFile() && !info.isSymLink()) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                digest = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        }
        files.insert(QDir(dir).relativeFilePath(path), digest);
    }
    return files;
}

// A table's rows in physical order, each as the text of the named fields (numbers and dates exactly).
QStringList rowsOf(const QString& dir, const QString& file, const QStringList& names) {
    Table t(dir, file);
    t.open();
    QStringList rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        for (const QString& n : names) {
            const int p = t.fieldIndex(n);
            row << (t.field(p).type == FieldType::Text ? t.asString(p) : QString::number(t.asFloat(p), 'g', 17));
        }
        rows << row.join(QLatin1Char('|'));
    }
    return rows;
}

// The tables of a one-computer directory that go onto the server: not the station's own, not a moment's.
QStringList movedTables(const QString& oldDir) {
    QStringList moved;
    QStringList entries;
    {
        Table names(oldDir, Layouts::denumireManual().fileName);
        names.open();
        names.first();
        for (int i = 0; i < names.fieldCount(); ++i)
            if (!names.asString(i).isEmpty())
                entries << QStringLiteral("Temp") + names.asString(i) + QStringLiteral(".dbf");
    }
    for (const QString& f : DataDirInitializer::existingTables(oldDir))
        if (!ServerArchive::isStationTable(f) && !ImportCatalog::isTransient(f) && !entries.contains(f))
            moved << f;
    return moved;
}

// Field names a moved table is compared by: all the old table's, but the password copy the archive drops.
QStringList comparedFields(const QString& oldDir, const QString& file) {
    Table t(oldDir, file);
    t.open();
    QStringList names;
    for (const FieldDef& f : t.fields())
        if (f.name != QLatin1String("ParolaPsiholog"))
            names << f.name;
    return names;
}

// A one-computer laboratory's data directory: the initializer's demonstration archive, then what years of work
// leave: a row written between two others (physical order is not the order of writing), a row deleted, a norm
// changed, the laboratory's own letterhead, a folder of trial files, settings. Its schema version file is gone, as
// in a directory of an older version.
void makeOldDir(const QString& dir, const QString& laboratory) {
    DataDirInitializer::Options o;
    o.dir = dir;
    o.demo = true;
    o.password = OldPassword;
    const DataDirInitializer::Result made = DataDirInitializer::run(o);
    QVERIFY2(made.ok, qPrintable(made.message));
    TableSession::addPassword(Layouts::TablePassword);
    {
        Table lab(dir, Layouts::codLaborator().fileName);
        lab.open();
        lab.first();
        lab.edit();
        lab.setString(0, laboratory);
        lab.post();
    }
    {
        Table pilot(dir, Layouts::pilotSoferi().fileName);
        pilot.open();
        pilot.first();
        pilot.next();
        pilot.insert();
        // A code the battery's check would refuse (no 13th month), written all the same: the laboratory's row.
        pilot.setString("CNP", QStringLiteral("1801301400010"));
        pilot.setString("NumePrenume", QStringLiteral("ŞERBAN ŢUŢU"));
        pilot.setDate("Data_examinarii", QDate(2024, 11, 5));
        pilot.post();
        pilot.first();
        for (int i = 0; i < 4; ++i)
            pilot.next();
        pilot.remove();
    }
    {
        Table norm(dir, Layouts::normTable(QStringLiteral("B2")).fileName);
        norm.open();
        norm.first();
        norm.next();
        norm.edit();
        norm.setFloat(1, 123.25);
        norm.post();
    }
    QFile antet(QDir(dir).filePath(QStringLiteral("Antet.rtf")));
    QVERIFY(antet.open(QIODevice::WriteOnly | QIODevice::Truncate));
    antet.write("{\\rtf1\\ansi LABORATORUL NOSTRU\\par}");
    antet.close();
    QVERIFY(QDir(dir).mkpath(QStringLiteral("Probe/2024")));
    QFile trial(QDir(dir).filePath(QStringLiteral("Probe/2024/proba1.txt")));
    QVERIFY(trial.open(QIODevice::WriteOnly));
    trial.write("1 2 3\n");
    trial.close();
    QFile hidden(QDir(dir).filePath(QStringLiteral(".ascuns")));
    QVERIFY(hidden.open(QIODevice::WriteOnly));
    hidden.close();
    QVERIFY(QFile::link(QStringLiteral("/etc/hostname"), QDir(dir).filePath(QStringLiteral("legatura"))));
    // Backups kept in a folder of the data directory itself.
    QVERIFY(QDir(dir).mkpath(QStringLiteral("Salvari")));
    QFile backup(QDir(dir).filePath(QStringLiteral("Salvari/salvare-1.zip")));
    QVERIFY(backup.open(QIODevice::WriteOnly));
    backup.close();
    DataDirSettings settings(dir);
    settings.setBackupFolder(QDir(dir).filePath(QStringLiteral("Salvari")));
    settings.setBackupsKept(4);
    QVERIFY(settings.save());
    QVERIFY(QFile::remove(QDir(dir).filePath(DataDirSchema::VersionFile)));
}

// Whether every moved table of the old directory is on the server with the same rows, in the same order.
void checkEverythingMoved(const QString& oldDir, const QString& newDir) {
    const QStringList moved = movedTables(oldDir);
    QVERIFY(moved.contains(QStringLiteral("PilotSoferi.db")) && moved.contains(QStringLiteral("EtB2.db")) &&
            moved.contains(QStringLiteral("COORDONARE.dbf")));
    for (const QString& file : moved) {
        QVERIFY2(!QFileInfo::exists(QDir(newDir).filePath(file)), qPrintable(file)); // on the server, not here
        const QStringList fields = comparedFields(oldDir, file);
        QCOMPARE(rowsOf(newDir, file, fields), rowsOf(oldDir, file, fields));
    }
}

struct Run {
    int exitCode = -1;
    QString output;
};

Run varden(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(VARDEN_BIN_DIR "/varden-init"), args);
    p.waitForFinished(180000);
    Run r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    if (const QString report = ProcessTesting::sanitizerReport(r.output); !report.isEmpty()) {
        qWarning("%s", qPrintable(r.output));
        r.exitCode = -1;
    }
    return r;
}

ArchiveImporter::Outcome moveLocal(const QString& oldDir, const QString& newDir, const QString& server,
                                   QStringList* finished = nullptr) {
    return ArchiveImporter::moveToServer(oldDir, newDir, server, [finished](const QString& file, int done, int total) {
        if (finished && done == total)
            finished->append(file);
    });
}

// Whether the server holds a laboratory's archive, asked through a folder that only names it.
bool serverHoldsArchive(const QString& address) {
    QTemporaryDir probe;
    if (!ServerTesting::useServer(probe.path(), address))
        return true;
    return DataDirSchema::serverHoldsArchive(probe.path());
}

} // namespace

class TestFromLocal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TableSession::addPassword(Layouts::TablePassword); }

    void movesEveryRowInOrderOnceAndLeavesTheOldDirectoryAsItWas() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString oldDir = root.filePath("vechi");
        const QString newDir = root.filePath("statie");
        makeOldDir(oldDir, QStringLiteral("L3"));
        const auto before = snapshot(oldDir);

        QStringList finished;
        const ArchiveImporter::Outcome first = moveLocal(oldDir, newDir, server.address(), &finished);
        QVERIFY2(first.report.ok, qPrintable(first.report.error));
        QVERIFY2(first.report.failedTables() == 0 && first.report.totalRefused() == 0, qPrintable(first.report.text()));
        QVERIFY(first.madeDir);
        QVERIFY(first.generatedPassword.isEmpty());
        // The archive's row pair last, each table told as it ends.
        QCOMPARE(finished.mid(finished.size() - 2), (QStringList{"TestEfSoferi.db", "PilotSoferi.db"}));
        checkEverythingMoved(oldDir, newDir);

        // The new directory is a station of the server with the old station's own files.
        QCOMPARE(ServerArchive::address(newDir), server.address());
        for (const char* same : {"Antet.rtf", "Probe/2024/proba1.txt", "CitesteSoferi.txt"})
            QCOMPARE(snapshot(newDir).value(same), before.value(same));
        QVERIFY(!QFileInfo::exists(QDir(newDir).filePath(".ascuns")));
        QVERIFY(!QFileInfo::exists(QDir(newDir).filePath("legatura")));
        // Its other settings, but not a backup folder inside the old directory (nor that folder's backups).
        QCOMPARE(DataDirSettings(newDir).backupsKept(), 4);
        QCOMPARE(DataDirSettings(newDir).backupFolder(), QString());
        QVERIFY(!QFileInfo::exists(QDir(newDir).filePath("Salvari")));
        QVERIFY(first.report.stationTables.contains("SerieTesteCH.db"));

        // Again: nothing added twice, nothing changed.
        const ArchiveImporter::Outcome second = moveLocal(oldDir, newDir, server.address());
        QVERIFY2(second.report.ok, qPrintable(second.report.error));
        QVERIFY2(second.report.failedTables() == 0, qPrintable(second.report.text()));
        QCOMPARE(second.report.totalWritten(), 0);
        QCOMPARE(second.report.totalPresent(), first.report.totalRead());
        QVERIFY(!second.madeDir);
        checkEverythingMoved(oldDir, newDir);

        QCOMPARE(snapshot(oldDir), before);
    }

    // varden-init killed in the middle of the tables: the directory was made whole before them, no examination
    // shows without its results, and the next run finishes the move (the norms the first run did not reach
    // replace the server's defaults then).
    void aRunKilledMidwayIsFinishedByTheNext() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString oldDir = root.filePath("vechi");
        const QString newDir = root.filePath("statie");
        makeOldDir(oldDir, QStringLiteral("L3"));
        const auto before = snapshot(oldDir);
        const QStringList args{newDir, "--server", server.address(), "--from-local", oldDir};

        QProcess p;
        p.start(QStringLiteral(VARDEN_BIN_DIR "/varden-init"), args);
        QByteArray seen;
        while (!seen.contains("Plover.dbf") && p.state() != QProcess::NotRunning && p.waitForReadyRead(60000))
            seen += p.readAllStandardOutput();
        QVERIFY2(seen.contains("Plover.dbf"), seen.constData());
        p.kill();
        p.waitForFinished();
        QVERIFY(p.exitStatus() == QProcess::CrashExit);

        QVERIFY(QFileInfo::exists(QDir(newDir).filePath("CitesteSoferi.txt")));
        {
            Table pilot(newDir, Layouts::pilotSoferi().fileName);
            pilot.open();
            QCOMPARE(pilot.recordCount(), 0);
        }
        const QStringList norm = comparedFields(oldDir, "EtB2.db");
        QVERIFY(rowsOf(newDir, "EtB2.db", norm) != rowsOf(oldDir, "EtB2.db", norm));

        const Run again = varden(args);
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QVERIFY(again.output.contains("Data directory ready"));
        checkEverythingMoved(oldDir, newDir);
        QCOMPARE(snapshot(oldDir), before);
    }

    // A second one-computer station of the same laboratory joins the server the first moved onto: its examinations
    // follow the first's; a dictionary or norm the server holds otherwise than both it and the defaults is the
    // laboratory's own and stays, reported.
    void aSecondStationJoinsAndKeepsTheServersOwnTables() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString firstOld = root.filePath("vechi1");
        makeOldDir(firstOld, QStringLiteral("L3"));
        QVERIFY(moveLocal(firstOld, root.filePath("statie1"), server.address()).report.ok);
        const QString secondOld = root.filePath("vechi2");
        makeOldDir(secondOld, QStringLiteral("L3"));
        {
            // Its own examination, and the first station's norm left as the initializer wrote it.
            Table pilot(secondOld, Layouts::pilotSoferi().fileName);
            pilot.open();
            pilot.append();
            pilot.setString("CNP", QStringLiteral("2910202400027"));
            pilot.setDate("Data_examinarii", QDate(2026, 1, 7));
            pilot.post();
            Table norm(secondOld, Layouts::normTable(QStringLiteral("B2")).fileName);
            norm.open();
            norm.first();
            norm.next();
            norm.edit();
            norm.setFloat(1, 7.5);
            norm.post();
        }
        const QString secondNew = root.filePath("statie2");
        const Run run = varden({secondNew, "--server", server.address(), "--from-local", secondOld});
        QCOMPARE(run.exitCode, 3);
        QVERIFY2(run.output.contains("not everything was moved"), qPrintable(run.output));

        const ArchiveImporter::Outcome again = moveLocal(secondOld, secondNew, server.address());
        QCOMPARE(again.report.failedTables(), 1);
        const auto norm = std::find_if(again.report.tables.begin(), again.report.tables.end(),
                                       [](const ImportReport::TableResult& t) { return t.file == "EtB2.db"; });
        QVERIFY(norm != again.report.tables.end() && norm->failure.contains("a ramas cel de pe server"));
        const QStringList normFields = comparedFields(firstOld, "EtB2.db");
        QCOMPARE(rowsOf(secondNew, "EtB2.db", normFields), rowsOf(firstOld, "EtB2.db", normFields));
        QCOMPARE(again.report.totalWritten(), 0);

        // The examinations of both, the first's in its order, then the second's one of its own.
        const QStringList fields{"CNP", "Data_examinarii"};
        const QStringList firsts = rowsOf(firstOld, "PilotSoferi.db", fields);
        const QStringList seconds = rowsOf(secondOld, "PilotSoferi.db", fields);
        QCOMPARE(rowsOf(secondNew, "PilotSoferi.db", fields), firsts + QStringList{seconds.last()});
    }

    void refusesWithNothingWritten_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "nu este un director";
        QTest::newRow("empty folder") << "empty"
                                      << "nu este un director de date al acestui sistem";
        QTest::newRow("old Paradox tables") << "paradox"
                                            << "se muta cu varden-import";
        QTest::newRow("already on a server") << "server"
                                             << "isi tine deja arhiva pe serverul";
        QTest::newRow("another laboratory's server") << "other"
                                                     << "tine arhiva laboratorului L7";
        QTest::newRow("a directory of its own files") << "own files"
                                                      << "nu este un director de date al serverului";
        QTest::newRow("the new directory inside the old") << "inside"
                                                          << "unul se afla in celalalt";
    }

    void refusesWithNothingWritten() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString oldDir = root.filePath("vechi");
        const QString newDir = setup == "inside" ? root.filePath("vechi/statie") : root.filePath("statie");
        int examinations = -1;
        if (setup == "empty" || setup == "paradox") {
            QVERIFY(QDir().mkpath(oldDir));
            if (setup == "paradox")
                for (const char* name : {"PilotSoferi.db", "CodLaborator.db"}) {
                    QFile f(QDir(oldDir).filePath(name));
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    f.write(QByteArray(4096, '\x03'));
                }
        } else if (setup == "inside") {
            makeOldDir(oldDir, QStringLiteral("L3"));
        } else if (setup == "server") {
            makeOldDir(oldDir, QStringLiteral("L3"));
            QVERIFY(ServerTesting::useServer(oldDir, server.address()));
        } else if (setup == "own files") {
            makeOldDir(oldDir, QStringLiteral("L3"));
            DataDirInitializer::Options o;
            o.dir = newDir;
            o.password = QStringLiteral("alta");
            QVERIFY(DataDirInitializer::run(o).ok);
        } else if (setup == "other") {
            makeOldDir(oldDir, QStringLiteral("L3"));
            DataDirInitializer::Options o;
            o.dir = root.filePath("alt-laborator");
            o.demo = true;
            o.password = QStringLiteral("alta");
            o.server = server.address();
            QVERIFY(DataDirInitializer::run(o).ok);
            Table pilot(o.dir, Layouts::pilotSoferi().fileName);
            pilot.open();
            examinations = pilot.recordCount();
        }
        const auto before = snapshot(root.path());

        const Run run = varden({newDir, "--server", server.address(), "--from-local", oldDir});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.output.contains(message), qPrintable(run.output));
        QVERIFY(setup == "own files" || !QFileInfo::exists(newDir));
        QCOMPARE(snapshot(root.path()), before);
        if (examinations < 0) {
            QVERIFY(!serverHoldsArchive(server.address()));
        } else {
            Table pilot(root.filePath("alt-laborator"), Layouts::pilotSoferi().fileName);
            pilot.open();
            QCOMPARE(pilot.recordCount(), examinations);
        }
    }

    // A table another program left with a write unfinished (it died mid-write; the journal is hot) is read as it
    // was before that write, and neither the table nor its journal is touched.
    void aTableLeftMidWriteIsReadAsBeforeWithoutRollingItBack() {
        QTemporaryDir root;
        const QString file = root.filePath("Functii.db");
        const TableLayout layout = Layouts::functii();
        TableFiles::create(root.path(), layout.fileName, layout.fields);
        {
            Table t(root.path(), layout.fileName);
            t.open();
            t.inTransaction([&] {
                for (int i = 1; i <= 400; ++i) {
                    t.append();
                    t.setInteger(0, i);
                    t.setString(1, QStringLiteral("FUNCTIA %1 ").arg(i).leftJustified(90, QLatin1Char('x')));
                    t.post();
                }
            });
        }
        const pid_t child = ::fork();
        if (child == 0) {
            // A writer whose changes outgrow its cache writes them into the file before its commit; it dies there.
            sqlite3* db = nullptr;
            sqlite3_open(file.toUtf8().constData(), &db);
            sqlite3_exec(db, "PRAGMA cache_size=2; BEGIN; UPDATE Functii SET DenumireFunctie = 'STRICAT'", nullptr,
                         nullptr, nullptr);
            ::_exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(QFileInfo::exists(file + "-journal"));
        const auto before = snapshot(root.path());

        DataDirTable table(file);
        QCOMPARE(table.rowCount(), 400);
        std::vector<LegacyValue> row;
        for (int i : {0, 199, 399}) {
            QVERIFY(table.read(i, row));
            QCOMPARE(row[0].number, double(i + 1));
            QVERIFY2(row[1].text.startsWith(QStringLiteral("FUNCTIA %1 ").arg(i + 1)), qPrintable(row[1].text));
        }
        QCOMPARE(snapshot(root.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestFromLocal)
#include "tst_fromlocal.moc"
