#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"
#include "ui/SingleInstance.h"

#include <QLocalSocket>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

std::unique_ptr<QProcess> nightjar(const QString& dir) {
    auto p = std::make_unique<QProcess>();
    p->setWorkingDirectory(dir);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p->setProcessEnvironment(env);
    p->start(QStringLiteral(VARDEN_BIN_DIR "/Nightjar"), {});
    return p;
}

} // namespace

// The program itself, started in a data directory as the console starts it.
class TestNightjarProcess : public QObject {
    Q_OBJECT

private slots:
    // A second Nightjar in the same data directory hands over to the first and ends; the first ends cleanly at logout.
    void runsOncePerDataDirectory() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        auto first = nightjar(dir.path());
        QVERIFY(first->waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ProcessTesting::handlesSignal(first->processId(), SIGTERM), 60000);
        const auto listening = [&] {
            QLocalSocket probe;
            probe.connectToServer(SingleInstance::serverName("Nightjar", dir.path()));
            return probe.waitForConnected(200);
        };
        QTRY_VERIFY_WITH_TIMEOUT(listening(), 30000);

        auto second = nightjar(dir.path());
        QVERIFY(second->waitForFinished(60000));
        QCOMPARE(second->exitStatus(), QProcess::NormalExit);
        QCOMPARE(second->exitCode(), 0);
        QCOMPARE(first->state(), QProcess::Running);

        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(*first);
        QVERIFY2(ending.clean(), qPrintable(ending.errors));
    }
};

QTEST_GUILESS_MAIN(TestNightjarProcess)
#include "tst_nightjar_process.moc"
