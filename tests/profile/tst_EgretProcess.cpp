#include "ProfileFixtures.h"
#include "core/ProfileBuilder.h"
#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"

#include <QFile>
#include <QProcess>
#include <QtTest>

#include <memory>

using namespace ProfileFixtures;

// Egret as the console starts it: in the data directory, no arguments, its messages written to a file instead of
// waiting on a box. It writes the category values when its window is shown and then waits for the psychologist;
// the session's logout ends it as TERMINARE does. Either way it ends with nothing leaked.
class TestEgretProcess : public QObject {
    Q_OBJECT

    static std::unique_ptr<QProcess> start(const QString& dir) {
        auto egret = std::make_unique<QProcess>();
        egret->setWorkingDirectory(dir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VARDEN_MESSAGES_TO", QDir(dir).filePath("messages.txt"));
        egret->setProcessEnvironment(env);
        egret->start(QStringLiteral(VARDEN_BIN_DIR "/Egret"), {});
        return egret;
    }

    static QString said(const QString& dir) {
        QFile f(QDir(dir).filePath("messages.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void writesTheCategoryValues() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        handOver(dir.path());
        setFlags(dir.path(), exam(), {{9, "D"}});
        setClasses(dir.path(), "C5", exam(), {{7, 4}});
        setClasses(dir.path(), "A3", exam(), {{7, 2}});
        setClasses(dir.path(), "D3", exam(), {}); // the last category written

        const auto egret = start(dir.path());
        QVERIFY(egret->waitForStarted());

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
        QCOMPARE(egret->state(), QProcess::Running); // waiting for the psychologist

        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(*egret);
        QVERIFY2(ending.clean(), qPrintable(ending.errors));
        QCOMPARE(said(dir.path()), QString());
    }

    void endsWhenTheHandOffCannotBeRead() {
        TestDataDir dir; // the archive never handed a subject over
        QVERIFY(dir.isValid());
        const auto egret = start(dir.path());
        QVERIFY(egret->waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(egret->readAllStandardError());
        QVERIFY2(ProcessTesting::sanitizerReport(errors).isEmpty(), qPrintable(errors));
        QCOMPARE(egret->exitStatus(), QProcess::NormalExit);
        QCOMPARE(egret->exitCode(), 1);
        QCOMPARE(said(dir.path()), "plain\t" + ProfileBuilder::HandOffFailedText + "\n");
    }
};

QTEST_MAIN(TestEgretProcess)
#include "tst_EgretProcess.moc"
