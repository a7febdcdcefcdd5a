#include "core/BackupJob.h"
#include "core/RestoreJob.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "trials/TrialFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <thread>

// Backups taken again and again while a real test program stores its results (Plover, run by a scripted panel in
// simulated time): each one, restored, holds the result whole (marked done, with every table's row and the trial
// file) or not marked done at all, and every table in it is sound.
class TestBackupDuringStore : public QObject {
    Q_OBJECT

    static const inline QString Cnp = QStringLiteral("1850312123456");

    // The subject's row in a keyed table of the restored directory: present or not.
    static bool hasRow(const QString& dir, const QString& table, int cnpField, int dateField, const QDate& day) {
        Table t(dir, table);
        t.open();
        for (t.first(); !t.eof(); t.next())
            if (t.asString(cnpField) == Cnp && t.asDate(dateField) == day)
                return true;
        return false;
    }

private slots:
    void everyBackupHoldsTheResultWholeOrNotAtAll() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QTemporaryDir folder;
        QVERIFY(dir.isValid() && folder.isValid());
        const QDate today = QDate::currentDate();
        ApparatusTesting::handOver(dir.path(), Cnp, today);

        std::atomic<bool> running{true};
        std::atomic<int> failed{0};
        QString failure;
        std::thread backups([&] {
            while (running) {
                const BackupJob::Result r = BackupJob::run(dir.path(), folder.path(), 1000);
                if (!r.ok && failed++ == 0)
                    failure = r.message;
            }
        });
        const ApparatusTesting::Run run =
            ApparatusTesting::runProgram("Plover", dir.path(), ApparatusTesting::ploverFondScript());
        running = false;
        backups.join();
        QVERIFY2(run.clean(), qPrintable(run.errors));
        QVERIFY2(failed == 0, qPrintable(failure));
        // One more once the store is over: it must hold the whole result, so the check below cannot pass empty.
        QVERIFY(BackupJob::run(dir.path(), folder.path(), 1000).ok);

        const QStringList archives = QDir(folder.path()).entryList({"Salvare-*.tar.zst"}, QDir::Files, QDir::Name);
        QVERIFY(archives.size() >= 2);
        int whole = 0;
        for (const QString& archive : archives) {
            QTemporaryDir target;
            const RestoreJob::Result r = RestoreJob::run(QDir(folder.path()).filePath(archive), target.path(), false);
            QVERIFY2(r.ok, qPrintable(archive + ": " + r.message)); // every table sound, every hash right
            Table serie(target.path(), "SerieSoferi.db");
            serie.open();
            if (serie.asString("Test5") != QLatin1String("D"))
                continue;
            ++whole;
            QVERIFY2(hasRow(target.path(), "B2.db", 0, 1, today), qPrintable(archive));
            QVERIFY2(hasRow(target.path(), "CoefB2.db", 0, 1, today), qPrintable(archive));
            QVERIFY2(hasRow(target.path(), "Plover.dbf", 1, 5, today), qPrintable(archive));
            QVERIFY2(QFile::exists(TrialFile::path(target.path(), Cnp, today, "Plover")), qPrintable(archive));
        }
        qInfo("%d backups, %d of them with the result stored", int(archives.size()), whole);
        QVERIFY(whole >= 1);
    }
};

QTEST_GUILESS_MAIN(TestBackupDuringStore)
#include "tst_backup_during_store.moc"
