/*
 * Runs BackupJob and RestoreJob end to end on temporary data directories and checks what lands on
 * disk. Helpers hash files and map a folder to its relative files, so a directory before a backup
 * can be compared with its restored copy. Other tests tamper with archives through ArchiveEdit,
 * write from a second thread during a backup, cap the file size to make the disk full, or use a
 * database server. They then check that failures name the file and leave targets and older backups
 * untouched.
 */
#include "ArchiveEdit.h"
#include "core/BackupArchive.h"
#include "core/BackupFolder.h"
#include "core/BackupJob.h"
#include "core/RestoreJob.h"
#include "core/TableCopy.h"
#include "init/DataDirInitializer.h"
#include "support/ServerTesting.h"
#include "support/SpoiledTable.h"
#include "support/TestDataDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// A missing or unreadable file gives an empty array instead of a hash.
QByteArray sha256Of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// Parent folders are made first, so a test can name a file several levels deep; the result is true
// only if every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every file of a folder, relative, with its hash (tables by their rows instead: their pages may be laid out anew).
QMap<QString, QByteArray> contents(const QString& dir) {
    QMap<QString, QByteArray> result;
    // Hidden lets dot files count; only files are listed, so an empty folder leaves no key and is
    // checked separately.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(dir).relativeFilePath(path);
        // A table maps to its check result followed by each table's row count, e.g. "ok Lucru=12",
        // so two copies with the same rows compare equal even when their bytes differ.
        if (TableCopy::isTableName(rel)) {
            const TableCopy::Check c = TableCopy::check(path);
            QByteArray rows = c.ok ? "ok" : "damaged";
            for (const TableCopy::TableRows& t : c.tables)
                rows += " " + t.name.toUtf8() + "=" + QByteArray::number(t.rows);
            result.insert(rel, rows);
        } else {
            result.insert(rel, sha256Of(path));
        }
    }
    return result;
}

} // namespace

// The backup and the restore as the program's command line and window call them, on real data directories.
class TestBackupRestore : public QObject {
    Q_OBJECT

private slots:
    // Everything in the directory comes back, tables with all their rows; what a backup must leave out stays out;
    // the archive is an ordinary tar archive.
    void roundTripKeepsEverything() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        // A path with a space inside a nested folder, then an empty folder that has to come back
        // as a folder.
        QVERIFY(writeFile(dir.filePath("Probe/Sofer 12/proba.txt"), "rezultate"));
        QVERIFY(QDir().mkpath(dir.filePath("Gol")));
        // The next three files are ones a backup leaves out; they are removed from the expected
        // map below.
        QVERIFY(writeFile(dir.filePath("Vechi.db-journal"), "journal"));
        QVERIFY(writeFile(dir.filePath("schema-version.lock"), "lock"));
        QVERIFY(writeFile(dir.filePath("Antet.rtf.part-x1y2"), "half"));
        // A .db name that holds no database must travel as a plain file, not as a table.
        QVERIFY(writeFile(dir.filePath("Thumbs.db"), "not a database at all"));
        const QMap<QString, QByteArray> before = contents(dir.path());
        QTemporaryDir dest;

        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10);
        QVERIFY2(b.ok, qPrintable(b.message));
        QVERIFY(BackupFolder::isBackupName(QFileInfo(b.archivePath).fileName()));
        // The destination holds nothing but the archive, so no work file was left beside it.
        QCOMPARE(QDir(dest.path()).entryList(QDir::Files), QStringList{QFileInfo(b.archivePath).fileName()});
        const BackupManifest::File* pilot = b.manifest.find("PilotSoferi.db");
        QVERIFY(pilot && pilot->table && pilot->rows() > 0);
        QVERIFY(b.manifest.find("Thumbs.db") && !b.manifest.find("Thumbs.db")->table);

        // An outside tar program must be able to list the archive and find the nested file, a
        // plain file and the manifest.
        QProcess tar;
        tar.start("tar", {"-tf", b.archivePath});
        QVERIFY(tar.waitForFinished(30000));
        QCOMPARE(tar.exitCode(), 0);
        const QStringList listed = QString::fromUtf8(tar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QVERIFY(listed.contains("Probe/Sofer 12/proba.txt"));
        QVERIFY(listed.contains("CitesteSoferi.txt"));
        QVERIFY(listed.contains(BackupManifest::EntryName));

        QTemporaryDir out;
        const QString target = out.filePath("nou/date");
        const RestoreJob::Result r = RestoreJob::run(b.archivePath, target, false);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(QFileInfo(target + "/Gol").isDir());
        QMap<QString, QByteArray> expected = before;
        // remove returning 1 also proves that each left-out file existed before the backup.
        for (const char* left : {"Vechi.db-journal", "schema-version.lock", "Antet.rtf.part-x1y2"})
            QVERIFY(expected.remove(left) == 1);
        // The key-by-key loop gives a message naming the file whose content differs; the key
        // comparison after it catches files that appear only in the restore.
        const QMap<QString, QByteArray> restored = contents(target);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(restored.value(it.key()) == it.value(),
                     qPrintable(it.key() + ": " + restored.value(it.key()) + " / " + it.value()));
        QCOMPARE(restored.keys(), expected.keys());
        // The restore report gives a table's row count in this form, e.g. "PilotSoferi.db: 42
        // randuri" when the manifest counted 42 rows.
        QVERIFY(r.rowLines().contains(QStringLiteral("PilotSoferi.db: %1 randuri").arg(pilot->rows())));
    }

    // Another connection keeps committing transactions that write two rows into one table and one row into a second
    // table file (attached, one commit; the two files at either end of the directory's order, so that the other
    // tables are copied between them): every restored copy passes integrity_check and holds whole transactions
    // only, in both files alike.
    void backupWhileWriting() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        sqlite3* db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(dir.filePath("ALucru.db")).constData(), &db), SQLITE_OK);
        // The writer waits up to ten seconds for a lock that the backup holds, instead of failing
        // at once.
        sqlite3_busy_timeout(db, 10000);
        const QByteArray attach = "ATTACH '" + QFile::encodeName(dir.filePath("ZMarcaj.db")) + "' AS m";
        QCOMPARE(sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db,
                              "CREATE TABLE Lucru (Tranzactie INTEGER, Parte INTEGER, Text TEXT);"
                              "CREATE TABLE m.Marcaj (Tranzactie INTEGER)",
                              nullptr, nullptr, nullptr),
                 SQLITE_OK);
        std::atomic<bool> stop{false};
        std::atomic<int> committed{0};
        // The connection db is used only by this thread until join, and is closed by the test
        // thread after it.
        std::thread writer([&] {
            for (int t = 1; !stop; ++t) {
                // Transaction t writes rows (t,1) and (t,2) into Lucru and t into m.Marcaj; BEGIN
                // IMMEDIATE takes the write lock before the first insert.
                const QByteArray sql =
                    QStringLiteral("BEGIN IMMEDIATE; INSERT INTO Lucru VALUES (%1, 1, hex(randomblob(300))); "
                                   "INSERT INTO Lucru VALUES (%1, 2, hex(randomblob(300))); "
                                   "INSERT INTO m.Marcaj VALUES (%1); COMMIT;")
                        .arg(t)
                        .toUtf8();
                // A failed transaction is rolled back so that the next BEGIN does not find one
                // still open; only commits are counted.
                if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
                    ++committed;
                else
                    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                // A program writes an examination in a few transactions, not without a pause.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Waits until more than 50 transactions are committed, so every backup starts on tables
        // that are being written.
        QTRY_VERIFY(committed > 50);
        QTemporaryDir dest;
        QStringList archives;
        // Four backups taken while the writer runs give more chances to catch a commit in the
        // middle of a copy.
        for (int i = 0; i < 4; ++i) {
            const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10);
            QVERIFY2(b.ok, qPrintable(b.message));
            archives.append(b.archivePath);
        }
        stop = true;
        writer.join();
        sqlite3_close(db);

        for (const QString& archive : archives) {
            QTemporaryDir out;
            const RestoreJob::Result r = RestoreJob::run(archive, out.filePath("d"), false);
            QVERIFY2(r.ok, qPrintable(r.message));
            // Every restored table file must pass the check, not just the two being written.
            for (const QString& name : QDir(out.filePath("d")).entryList({"*.db", "*.dbf"}, QDir::Files))
                QVERIFY2(TableCopy::check(out.filePath("d/" + name)).ok, qPrintable(name));
            sqlite3* copy = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(out.filePath("d/ALucru.db")).constData(), &copy), SQLITE_OK);
            const QByteArray attachCopy = "ATTACH '" + QFile::encodeName(out.filePath("d/ZMarcaj.db")) + "' AS m";
            QCOMPARE(sqlite3_exec(copy, attachCopy.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_stmt* st = nullptr;
            // Columns: all Lucru rows, distinct transactions, transactions without exactly parts 1
            // and 2 (count 2, sum 3), all marks, and marks whose transaction has no rows.
            QCOMPARE(sqlite3_prepare_v2(copy,
                                        "SELECT count(*), count(DISTINCT Tranzactie), "
                                        "(SELECT count(*) FROM (SELECT Tranzactie FROM Lucru GROUP BY Tranzactie "
                                        "HAVING count(*) <> 2 OR sum(Parte) <> 3)), "
                                        "(SELECT count(*) FROM m.Marcaj), "
                                        "(SELECT count(*) FROM m.Marcaj WHERE Tranzactie NOT IN "
                                        "(SELECT Tranzactie FROM Lucru)) FROM Lucru",
                                        -1, &st, nullptr),
                     SQLITE_OK);
            QCOMPARE(sqlite3_step(st), SQLITE_ROW);
            const qint64 rows = sqlite3_column_int64(st, 0);
            const qint64 transactions = sqlite3_column_int64(st, 1);
            const qint64 broken = sqlite3_column_int64(st, 2);
            const qint64 marks = sqlite3_column_int64(st, 3);
            const qint64 strayMarks = sqlite3_column_int64(st, 4);
            sqlite3_finalize(st);
            sqlite3_close(copy);
            // Example: a copy with 60 transactions must hold 120 Lucru rows and 60 marks, with no
            // broken group and no stray mark; a mark without its rows would mean the two files
            // were taken at different moments.
            QVERIFY(transactions > 0);
            QCOMPARE(rows, 2 * transactions);
            QCOMPARE(broken, 0);
            QCOMPARE(marks, transactions);
            QCOMPARE(strayMarks, 0);
        }
    }

    // A program writes its file, then marks its work done in a table. A file finished before the tables are taken
    // (here: while the backup starts on them) is in the backup, so a backup never holds the mark without the file.
    void fileWrittenBeforeTheTablesMomentIsIn() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QTemporaryDir dest;
        QVERIFY(dir.isValid() && dest.isValid());
        const QString trial = QStringLiteral("Probe/1850312123456_proba.csv");
        bool written = false;
        // The callback runs as the backup reports progress; the first call writes the trial file,
        // and the flag keeps later calls from writing it again.
        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10, [&](int, int, const QString&) {
            if (!written)
                written = writeFile(dir.filePath(trial), "trial rows\n");
        });
        QVERIFY2(b.ok, qPrintable(b.message));
        QVERIFY(written);
        QTemporaryDir out;
        const RestoreJob::Result r = RestoreJob::run(b.archivePath, out.filePath("d"), false);
        QVERIFY2(r.ok, qPrintable(r.message));
        // A restored copy without the file hashes to an empty array and fails this comparison.
        QCOMPARE(sha256Of(out.filePath("d/" + trial)), sha256Of(dir.filePath(trial)));
    }

    // A changed byte, a missing file, a table that fails integrity_check under a forged hash, an entry that climbs
    // out of the target: each is refused naming the file, and the target is left as it was.
    void damagedArchiveIsRefused_data() {
        // Each row gives a kind of damage and the archive path that the restore must name as
        // failed.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("file");
        QTest::newRow("changed bytes") << "changed"
                                       << "Antet.rtf";
        QTest::newRow("missing file") << "missing"
                                      << "CitesteSoferi.txt";
        QTest::newRow("table failing integrity_check") << "spoiled"
                                                       << "TipActivitate.db";
        QTest::newRow("entry outside the target") << "escape"
                                                  << "../evadat.txt";
        QTest::newRow("missing manifest") << "nomanifest" << BackupManifest::EntryName;
    }
    void damagedArchiveIsRefused() {
        QFETCH(QString, damage);
        QFETCH(QString, file);
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10);
        QVERIFY2(b.ok, qPrintable(b.message));

        QList<ArchiveEdit::Entry> entries = ArchiveEdit::read(b.archivePath);
        QVERIFY(!entries.isEmpty());
        // Returns a reference into entries, so edits made through it change the list that is
        // written back.
        const auto at = [&](const QString& path) -> ArchiveEdit::Entry& {
            return *std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.path == path; });
        };
        if (damage == "changed") {
            // Flips one bit of the eleventh byte; the manifest keeps the old hash, so the hash
            // check has to catch it.
            at(file).data[10] = at(file).data[10] ^ 0x20;
        } else if (damage == "missing" || damage == "nomanifest") {
            // The same removal serves a missing data file and a missing manifest; file says which
            // of the two.
            entries.removeIf([&](const auto& e) { return e.path == file; });
        } else if (damage == "spoiled") {
            // The table is copied out, its rows are disordered in place, and it is read back. The
            // manifest gets the new size and hash, so only integrity_check can find the damage.
            QTemporaryDir work;
            const QString copy = work.filePath(file);
            QVERIFY(writeFile(copy, at(file).data));
            QVERIFY(disorderRowids(copy, 1, 2));
            QFile f(copy);
            QVERIFY(f.open(QIODevice::ReadOnly));
            at(file).data = f.readAll();
            at(BackupManifest::EntryName).data =
                ArchiveEdit::forgeManifest(at(BackupManifest::EntryName).data, file, at(file).data);
        } else if (damage == "escape") {
            // Inserted first so it comes before any good entry; its path climbs one folder above
            // the target.
            entries.insert(0, {file, false, "x"});
        }
        const QString tampered = dest.filePath("Salvare-20200101-000000.tar.zst");
        QVERIFY(ArchiveEdit::write(tampered, entries));

        QTemporaryDir out;
        // A file beside the target shows that a refused restore touches nothing next to the target
        // either.
        QVERIFY(writeFile(out.filePath("altceva.txt"), "pastrat"));
        const QString target = out.filePath("date");
        QVERIFY(QDir().mkpath(target));
        const RestoreJob::Result r = RestoreJob::run(tampered, target, false);
        QVERIFY(!r.ok);
        QCOMPARE(r.failedFile, file);
        QVERIFY2(r.message.contains(file), qPrintable(r.message));
        // The target existed and was empty; it must still be empty after the refusal.
        QVERIFY(RestoreJob::contentsOf(target).isEmpty());
        QCOMPARE(RestoreJob::contentsOf(out.path()), (QStringList{"altceva.txt", "date"}));
        // Reading the archive on its own already refuses it, without any restore.
        QVERIFY(!BackupArchive::read(tampered).ok);
        // A directory that did not exist is not made.
        const RestoreJob::Result intoNew = RestoreJob::run(tampered, out.filePath("nou/date"), false);
        QVERIFY(!intoNew.ok);
        QCOMPARE(intoNew.failedFile, file);
        QVERIFY(!QFileInfo::exists(out.filePath("nou/date")));
    }

    // A directory that holds files is not replaced unless allowed; allowed, its old content is backed up first.
    void restoreOverFilesAsksFirst() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10);
        QVERIFY2(b.ok, qPrintable(b.message));
        QTemporaryDir out;
        QVERIFY(writeFile(out.filePath("PilotSoferi.db"), "date de pastrat"));
        QVERIFY(writeFile(out.filePath("note.txt"), "note"));

        // The fourth argument is the folder for a safety backup of the replaced content; without
        // permission to replace, the job only reports what is there.
        const RestoreJob::Result refused = RestoreJob::run(b.archivePath, out.path(), false, dest.path());
        QVERIFY(!refused.ok);
        QVERIFY(refused.needsConfirmation);
        // existing lists the target's entries in name order, and the same list then shows that the
        // target is unchanged.
        QCOMPARE(refused.existing, (QStringList{"PilotSoferi.db", "note.txt"}));
        QVERIFY(refused.message.contains("note.txt"));
        QCOMPARE(RestoreJob::contentsOf(out.path()), refused.existing);
        // No safety backup is made for a refused restore.
        QCOMPARE(BackupFolder::list(dest.path()).size(), 1);

        // With permission, the old content goes: note.txt is not in the archive, and the fake
        // PilotSoferi.db is replaced by a real table.
        const RestoreJob::Result replaced = RestoreJob::run(b.archivePath, out.path(), true, dest.path());
        QVERIFY2(replaced.ok, qPrintable(replaced.message));
        QVERIFY(!QFileInfo::exists(out.filePath("note.txt")));
        QVERIFY(TableCopy::check(out.filePath("PilotSoferi.db")).ok);
        // The replaced content is in a backup of its own beside the first.
        QCOMPARE(BackupFolder::list(dest.path()).size(), 2);
        // safetyBackup is the path of the new archive; its manifest must list the old note.txt.
        const auto saved = BackupArchive::manifestOf(replaced.safetyBackup);
        QVERIFY(saved && saved->find("note.txt"));
        // No work folder is left, beside it or in it.
        for (const QString& where : {QFileInfo(out.path()).path(), out.path()})
            QVERIFY(QDir(where).entryList({"*.part-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    }

    // A folder that cannot take the backup is named; nothing half-written stays behind and older backups are
    // untouched.
    void unusableFolderIsNamed() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        // Three cases: a folder that does not exist, a path that is a file, and a folder without
        // write permission; each message must name the problem.
        const BackupJob::Result missing = BackupJob::run(dir.path(), dest.filePath("stick"), 10);
        QVERIFY(!missing.ok);
        QVERIFY(missing.message.contains(dest.filePath("stick")));
        QVERIFY(missing.message.contains("nu exista"));
        QVERIFY(writeFile(dest.filePath("fisier"), "x"));
        const BackupJob::Result notFolder = BackupJob::run(dir.path(), dest.filePath("fisier"), 10);
        QVERIFY(!notFolder.ok);
        QVERIFY2(notFolder.message.contains("nu este un dosar"), qPrintable(notFolder.message));
        // Read-only: root writes anywhere, so only another user sees this case.
        if (::geteuid() != 0) {
            QVERIFY(QDir().mkpath(dest.filePath("protejat")));
            QVERIFY(QFile::setPermissions(dest.filePath("protejat"), QFile::ReadOwner | QFile::ExeOwner));
            const BackupJob::Result readOnly = BackupJob::run(dir.path(), dest.filePath("protejat"), 10);
            QVERIFY(!readOnly.ok);
            QVERIFY2(readOnly.message.contains("nu se poate scrie"), qPrintable(readOnly.message));
            // The refused backup leaves nothing in the read-only folder.
            QVERIFY(QDir(dest.filePath("protejat")).isEmpty());
            // Write permission is given back so the temporary folder can be removed.
            QFile::setPermissions(dest.filePath("protejat"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    void fullDiskLeavesNothing() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        // An older file named like a backup; with a keep count of 1 below, its bytes must still be
        // unchanged after the failed run.
        QVERIFY(writeFile(dest.filePath("Salvare-20200101-000000.tar.zst"), "o salvare mai veche"));
        const QByteArray older = sha256Of(dest.filePath("Salvare-20200101-000000.tar.zst"));
        // A file size limit makes the disk "full" part of the way through the archive.
        std::signal(SIGXFSZ, SIG_IGN);
        // SIGXFSZ is ignored just above, so a write past the limit fails with an error instead of
        // ending the process; the old limit is saved so it can be restored.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        // 60 KiB: the limit applies to every file this process writes, so the archive fails
        // partway through.
        small.rlim_cur = 60 * 1024;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 1);
        // The limit is restored before any check, because a failing QVERIFY returns at once and
        // would leave it in force.
        setrlimit(RLIMIT_FSIZE, &saved);
        QVERIFY(!b.ok);
        QVERIFY2(b.message.contains(dest.path()), qPrintable(b.message));
        // Only the older file remains, hidden files included, so neither a partial archive nor a
        // work file is left.
        QCOMPARE(QDir(dest.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"Salvare-20200101-000000.tar.zst"});
        QCOMPARE(sha256Of(dest.filePath("Salvare-20200101-000000.tar.zst")), older);
    }

    // A damaged table in the data directory fails the backup, naming it; nothing is left that looks like a backup.
    void damagedTableFailsTheBackup_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("rows out of order") << "disorder";
        QTest::newRow("unreadable b-tree") << "tree";
    }
    void damagedTableFailsTheBackup() {
        QFETCH(QString, damage);
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        // Either the rows of TipActivitate.db are put out of order or its b-tree is made
        // unreadable; both must stop the backup.
        if (damage == "disorder")
            QVERIFY(disorderRowids(dir.filePath("TipActivitate.db"), 1, 2));
        else
            QVERIFY(damageTableTree(dir.path(), "TipActivitate.db"));
        QTemporaryDir dest;
        const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 10);
        QVERIFY(!b.ok);
        QVERIFY2(b.message.contains("TipActivitate.db"), qPrintable(b.message));
        // Not even a partial file is left in the destination.
        QVERIFY(QDir(dest.path()).isEmpty());
    }

    // The newest are kept; files that are not backups are never touched.
    // A laboratory whose archive is on a server: the backup holds the server's database too, as the server's own
    // dump that pg_restore reads.
    void serverArchiveIsDumpedToo() {
        // Needs a reachable database server; otherwise isValid is false and error() gives the
        // reason.
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString dir = root.filePath("d");
        // makeStation creates a data directory whose archive is kept on that server.
        const DataDirInitializer::Result made = ServerTesting::makeStation(dir, server.address());
        QVERIFY2(made.ok, qPrintable(made.message));
        QTemporaryDir dest;
        const BackupJob::Result b = BackupJob::run(dir, dest.path(), 10);
        QVERIFY2(b.ok, qPrintable(b.message));
        QTemporaryDir out;
        const RestoreJob::Result r = RestoreJob::run(b.archivePath, out.filePath("d"), false);
        QVERIFY2(r.ok, qPrintable(r.message));
        QProcess list;
        // pg_restore --list prints the dump's table of contents; the restored dump must list the
        // schema of one checked table and the data of another.
        list.start(QStringLiteral("pg_restore"), {QStringLiteral("--list"), out.filePath("d/arhiva-server.dump")});
        QVERIFY(list.waitForFinished(60000));
        const QByteArray contents = list.readAllStandardOutput();
        QVERIFY2(contents.contains("TABLE public pilotsoferi") && contents.contains("TABLE DATA public varden_tables"),
                 contents.constData());
    }

    // With a keep count of 2 and three runs, only the two latest backups are listed; the older
    // backup-named file and the first run are not among them, while a file not named as a backup
    // stays.
    void keepsTheNewest() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        QVERIFY(writeFile(dest.filePath("Salvare-20200101-000000.tar.zst"), "veche"));
        QVERIFY(writeFile(dest.filePath("de citit.txt"), "alt fisier"));
        QStringList taken;
        for (int i = 0; i < 3; ++i) {
            const BackupJob::Result b = BackupJob::run(dir.path(), dest.path(), 2);
            QVERIFY2(b.ok, qPrintable(b.message));
            taken.append(QFileInfo(b.archivePath).fileName());
        }
        QStringList kept;
        for (const BackupFolder::Entry& e : BackupFolder::list(dest.path()))
            kept.append(e.fileName);
        // list gives the newest first, so the third run comes before the second.
        QCOMPARE(kept, (QStringList{taken[2], taken[1]}));
        QVERIFY(QFileInfo::exists(dest.filePath("de citit.txt")));
    }

    // A backup folder inside the data directory is not backed up into itself.
    void folderInsideDataDirIsLeftOut() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(dir.filePath("Salvari")));
        // The first run puts an archive inside Salvari; the second must not take that archive or
        // the folder into its manifest.
        const BackupJob::Result first = BackupJob::run(dir.path(), dir.filePath("Salvari"), 10);
        QVERIFY2(first.ok, qPrintable(first.message));
        const BackupJob::Result second = BackupJob::run(dir.path(), dir.filePath("Salvari"), 10);
        QVERIFY2(second.ok, qPrintable(second.message));
        for (const BackupManifest::File& f : second.manifest.files)
            QVERIFY2(!f.path.startsWith("Salvari"), qPrintable(f.path));
    }
};

// Runs the tests with a core application only, without any windows.
QTEST_GUILESS_MAIN(TestBackupRestore)
#include "tst_BackupRestore.moc"
