#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// Petrel as the console's archive screen starts it: a program of its own in the data directory, one copy there,
// ended with the session like every program.
class TestPetrelProcess : public QObject {
    Q_OBJECT

private slots:
    void startsInTheDataDirectoryAndEndsCleanly() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        QProcess petrel;
        petrel.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        petrel.setProcessEnvironment(env);
        petrel.start(QStringLiteral(VARDEN_BIN_DIR "/Petrel"));
        QVERIFY(petrel.waitForStarted(10000));
        QVERIFY2(!petrel.waitForFinished(1500), qPrintable(petrel.readAllStandardError()));
        // A second Petrel in the same directory hands over to the first and ends.
        QProcess second;
        second.setWorkingDirectory(dir.path());
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(VARDEN_BIN_DIR "/Petrel"));
        QVERIFY(second.waitForFinished(30000));
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(petrel.state(), QProcess::Running);
        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(petrel);
        QVERIFY2(ending.finished && ending.clean(), qPrintable(ending.errors));
        // Looking at the positions writes nothing.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), files);
    }
};

QTEST_GUILESS_MAIN(TestPetrelProcess)
#include "tst_petrel_process.moc"
