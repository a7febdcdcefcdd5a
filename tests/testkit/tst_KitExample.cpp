#include "KitFixtures.h"

#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"

#include <QProcess>
#include <QtTest>

using namespace KitFixtures;

// The example program as a process, the way the console starts a test: in the data directory, the panel chosen
// by VARDEN_PANEL, played back from a script that also makes the psychologist's choices.
class TestKitExample : public QObject {
    Q_OBJECT

private slots:
    void runsEndToEndOnAScriptedPanel() {
        TestDataDir dir;
        const Subject s;
        handOver(dir.path(), s);
        QProcess program;
        program.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VARDEN_PANEL", "script:" VARDEN_FIXTURES "/testkit/example-run.panel");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(env);
        program.start(VARDEN_BIN_DIR "/kit-example", {});
        QVERIFY(program.waitForStarted());
        const bool finished = program.waitForFinished(30000);
        if (!finished) {
            program.kill();
            program.waitForFinished();
        }
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        QVERIFY2(finished, qPrintable("the script did not bring the program to its end\n" + errors));
        QVERIFY2(ProcessTesting::sanitizerReport(errors).isEmpty(), qPrintable(errors)); // nothing leaked at its end
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(errors));
        QVERIFY2(!errors.contains("panel script"), qPrintable(errors)); // every scripted choice was taken

        QCOMPARE(serieField(dir.path(), "Test5"), QString("D"));
        // The button held through FOND: each of the 5 lights answered at the first tick that can count it,
        // 2 ticks after its onset.
        QCOMPARE(stored(dir.path(), "Plover.dbf", Layouts::DetailKey, s, 7).value.toInt(), 5);
        QCOMPARE(stored(dir.path(), "Plover.dbf", Layouts::DetailKey, s, 8).value.toInt(), 5);
        QCOMPARE(stored(dir.path(), "Plover.dbf", Layouts::DetailKey, s, 12).value.toInt(), 2);
        QCOMPARE(stored(dir.path(), "CoefB2.db", Layouts::ClassKey, s, 6).value.toDouble(), 0.02);
    }
};

QTEST_MAIN(TestKitExample)
#include "tst_KitExample.moc"
