#include "ProfileFixtures.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using namespace ProfileFixtures;

// Egret as the console starts it: in the data directory, no arguments. It writes the category values when its
// window is shown and then waits for the psychologist.
class TestEgretProcess : public QObject {
    Q_OBJECT

private slots:
    void writesTheCategoryValues() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        handOver(dir.path());
        setFlags(dir.path(), exam(), {{9, "D"}});
        setClasses(dir.path(), "C5", exam(), {{7, 4}});
        setClasses(dir.path(), "A3", exam(), {{7, 2}});
        setClasses(dir.path(), "D3", exam(), {}); // the last category written

        QProcess egret;
        egret.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        egret.setProcessEnvironment(env);
        egret.start(QStringLiteral(VARDEN_BIN_DIR "/Egret"), {});
        QVERIFY(egret.waitForStarted());

        const auto written = [&](const QString& table, int pos) {
            try {
                const auto v = stored(dir.path(), table, Layouts::ClassKey, exam(), pos);
                return v && !v->isNull() ? v->toDouble() : -1.0;
            } catch (const DatabaseError&) {
                return -1.0; // being written just now
            }
        };
        QTRY_VERIFY_WITH_TIMEOUT(written("D3.db", Layouts::ClassProfileWeightField) >= 0, 60000);
        QCOMPARE(written("D3.db", Layouts::ClassProfileValueField), 0.0);
        QCOMPARE(written("C5.db", Layouts::ClassProfileValueField), 4.0);
        QCOMPARE(written("C5.db", Layouts::ClassProfileWeightField), 1.0);
        QCOMPARE(written("A3.db", Layouts::ClassProfileValueField), 2.0);
        QCOMPARE(written("A3.db", Layouts::ClassProfileWeightField), 0.5);
        QCOMPARE(egret.state(), QProcess::Running); // waiting for the psychologist

        QVERIFY(::kill(pid_t(egret.processId()), SIGTERM) == 0);
        QVERIFY(egret.waitForFinished(30000));
    }
};

QTEST_MAIN(TestEgretProcess)
#include "tst_EgretProcess.moc"
