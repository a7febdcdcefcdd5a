#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

// The console as the psychologist starts it: in the data directory, no arguments, its messages written to a file
// instead of waiting on a box. It waits on its title screen; the session's logout ends it as TERMINARE does.
class TestAlbatrossProcess : public QObject {
    Q_OBJECT

private slots:
    void waitsOnItsTitleScreenAndEndsCleanly() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        const QString messages = dir.filePath("messages.txt");
        QProcess albatross;
        albatross.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VARDEN_MESSAGES_TO", messages);
        albatross.setProcessEnvironment(env);
        albatross.start(QStringLiteral(VARDEN_BIN_DIR "/Albatross"), {});
        QVERIFY(albatross.waitForStarted());
        QVERIFY2(!albatross.waitForFinished(1500), qPrintable(albatross.readAllStandardError()));

        // Every screen and what it owns freed, nothing said on the way.
        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(albatross);
        QVERIFY2(ending.clean(), qPrintable(ending.errors));
        QCOMPARE(QFileInfo(messages).size(), 0);
    }

    // A station whose archive server does not answer: the console says so with the server's address, in the
    // psychologist's words only, and ends before anything else is shown.
    void anArchiveServerThatDoesNotAnswerStopsItAtStart() {
        TestDataDir dir(TestDataDir::Content::Empty);
        QVERIFY(dir.isValid());
        const QString address =
            QStringLiteral("postgresql://varden@/laborator?host=%1").arg(dir.filePath("fara-server"));
        {
            QFile ini(dir.filePath("varden.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[server]\naddress=%1\n").arg(address).toUtf8());
        }
        const QString messages = dir.filePath("messages.txt");
        QProcess albatross;
        albatross.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VARDEN_MESSAGES_TO", messages);
        albatross.setProcessEnvironment(env);
        albatross.start(QStringLiteral(VARDEN_BIN_DIR "/Albatross"), {});
        QVERIFY(albatross.waitForFinished(30000));
        QCOMPARE(albatross.exitStatus(), QProcess::NormalExit);
        QCOMPARE(albatross.exitCode(), 3);
        QFile said(messages);
        QVERIFY(said.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(said.readAll()), "error\tServerul arhivei nu raspunde: " + address + "\n");
    }
};

QTEST_GUILESS_MAIN(TestAlbatrossProcess)
#include "tst_albatross_process.moc"
