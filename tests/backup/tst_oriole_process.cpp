#include "ui/SingleInstance.h"
#include "core/BackupFolder.h"
#include "core/BackupManifest.h"
#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

std::unique_ptr<QProcess> oriole(const QString& dir, const QStringList& args, const QString& stopAt = QString()) {
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    if (!stopAt.isEmpty())
        env.insert("VARDEN_BACKUP_STOP_AT", stopAt);
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VARDEN_BIN_DIR "/Oriole"), args);
    return p;
}

QByteArray sha256Of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

} // namespace

// Oriole as cron, a script or the console runs it: a separate process in the data directory.
class TestOrioleProcess : public QObject {
    Q_OBJECT

private slots:
    // The command line's exit status is 0 only for a backup that was written and checked; a restore names each
    // table's rows.
    void commandLine() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        auto missing = oriole(dir.path(), {"--backup", dest.filePath("lipsa")});
        QVERIFY(missing->waitForFinished(60000));
        QCOMPARE(missing->exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(missing->readAllStandardError()).contains("nu exista"));

        auto backup = oriole(dir.path(), {"--backup", dest.path()});
        QVERIFY(backup->waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(backup->readAllStandardOutput());
        QVERIFY2(backup->exitCode() == 0, qPrintable(backup->readAllStandardError()));
        QVERIFY(out.contains("PilotSoferi.db"));
        QVERIFY(out.contains("Salvare verificata"));
        QCOMPARE(ProcessTesting::sanitizerReport(QString::fromLocal8Bit(backup->readAllStandardError())), QString());
        const QList<BackupFolder::Entry> taken = BackupFolder::list(dest.path());
        QCOMPARE(taken.size(), 1);

        QTemporaryDir out2;
        auto restore = oriole(dir.path(), {"--restore", taken[0].path, out2.filePath("inapoi")});
        QVERIFY(restore->waitForFinished(120000));
        QVERIFY2(restore->exitCode() == 0, qPrintable(restore->readAllStandardError()));
        QVERIFY(QString::fromLocal8Bit(restore->readAllStandardOutput()).contains("PilotSoferi.db: 15 randuri"));

        // Over the files just restored: refused without --replace.
        auto again = oriole(dir.path(), {"--restore", taken[0].path, out2.filePath("inapoi")});
        QVERIFY(again->waitForFinished(120000));
        QCOMPARE(again->exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(again->readAllStandardError()).contains("nu este gol"));
        QCOMPARE(BackupFolder::list(dest.path()).size(), 1);
    }

    // Killed in the middle of the archive: no file carries a backup's final name but the older one, which is as it
    // was; the next run makes a whole backup.
    void killedBackupLeavesNoBackup() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        const QString older = dest.filePath("Salvare-20200101-000000.tar.zst");
        {
            auto first = oriole(dir.path(), {"--backup", dest.path()});
            QVERIFY(first->waitForFinished(120000));
            QCOMPARE(first->exitCode(), 0);
            QVERIFY(QFile::rename(BackupFolder::list(dest.path()).at(0).path, older));
        }
        const QByteArray olderHash = sha256Of(older);

        auto killed = oriole(dir.path(), {"--backup", dest.path()}, "PilotSoferi.db");
        QVERIFY(killed->waitForStarted());
        QString said;
        QDeadlineTimer deadline(60000);
        while (!said.contains("oprit la") && killed->state() == QProcess::Running && !deadline.hasExpired()) {
            killed->waitForReadyRead(100);
            said += QString::fromLocal8Bit(killed->readAllStandardError());
            said += QString::fromLocal8Bit(killed->readAllStandardOutput());
        }
        QVERIFY2(said.contains("oprit la PilotSoferi.db"), qPrintable(said));
        // A backup taken meanwhile leaves the running one's unfinished file alone.
        const QStringList running = QDir(dest.path()).entryList({"*.part-*"}, QDir::Files);
        QCOMPARE(running.size(), 1);
        {
            auto meanwhile = oriole(dir.path(), {"--backup", dest.path()});
            QVERIFY(meanwhile->waitForFinished(120000));
            QCOMPARE(meanwhile->exitCode(), 0);
            QCOMPARE(QDir(dest.path()).entryList({"*.part-*"}, QDir::Files), running);
            QVERIFY(QFile::remove(BackupFolder::list(dest.path()).at(0).path));
        }
        ::kill(pid_t(killed->processId()), SIGKILL);
        QVERIFY(killed->waitForFinished(10000));
        QCOMPARE(killed->exitStatus(), QProcess::CrashExit);

        const QList<BackupFolder::Entry> found = BackupFolder::list(dest.path());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].path, older);
        QCOMPARE(sha256Of(older), olderHash);
        const QStringList parts = QDir(dest.path()).entryList({"*.part-*"}, QDir::Files);
        QCOMPARE(parts.size(), 1); // what the killed run left, under a name no one takes for a backup

        auto next = oriole(dir.path(), {"--backup", dest.path()});
        QVERIFY(next->waitForFinished(120000));
        QCOMPARE(next->exitCode(), 0);
        QCOMPARE(BackupFolder::list(dest.path()).size(), 2);
        // The next run cleared what the killed one left.
        QVERIFY(QDir(dest.path()).entryList({"*.part-*"}, QDir::Files).isEmpty());
    }

    // A second Oriole in the same data directory hands over to the first and ends; one in another directory runs.
    void secondStartHandsOver() {
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        auto first = oriole(dir.path(), {});
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ProcessTesting::handlesSignal(first->processId(), SIGTERM), 60000);
        // Listening once its window is up.
        const auto listening = [&] {
            QLocalSocket probe;
            probe.connectToServer(SingleInstance::serverName("Oriole", dir.path()));
            return probe.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);

        auto second = oriole(dir.path(), {});
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        TestDataDir other(TestDataDir::Content::Installation);
        auto third = oriole(other.path(), {});
        QVERIFY(third->waitForStarted());
        QVERIFY(!third->waitForFinished(3000));
        QVERIFY(ProcessTesting::endAsAtLogout(*third).clean());

        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(*first);
        QVERIFY2(ending.clean(), qPrintable(ending.errors));
    }
};

QTEST_GUILESS_MAIN(TestOrioleProcess)
#include "tst_oriole_process.moc"
