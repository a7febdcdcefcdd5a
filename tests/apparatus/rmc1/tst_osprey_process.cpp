#include "../ConsoleHandOff.h"
#include "core/Rmc1Stimulus.h"
#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"

#include <QFile>
#include <QTest>

// Osprey end to end with the console, as real processes in simulated time: the console's hand-off, the program on a
// scripted panel through the adaptation, the exercise and the three parts of FOND, then the console's final write.
class TestOspreyProcess : public QObject {
    Q_OBJECT

    // The keys of a set of controls (bit 0 MS ... bit 3 MD) going down `after` reads past the event before, and up
    // on the next read unless the answer ends the test (no read comes after it).
    static QString press(int after, quint8 controls, bool release = true) {
        static const char* bits[4] = {"0x08", "0x20", "0x40", "0x10"};
        QString down, up;
        bool first = true;
        for (int i = 0; i < 4; ++i)
            if ((controls >> i) & 1) {
                down += QStringLiteral("+%1r down 1 %2\n").arg(first ? after : 0).arg(bits[i]);
                up += QStringLiteral("+%1r up 1 %2\n").arg(up.isEmpty() ? 1 : 0).arg(bits[i]);
                first = false;
            }
        return release ? down + up : down;
    }

private slots:
    void wholeTestThroughTheProgram() {
        TestDataDir dir(TestDataDir::Content::Demo);
        ExamenCurent exam = ConsoleHandOff::subject(901);
        const QDate today = QDate::currentDate();
        QVERIFY(ConsoleHandOff::handOff(dir.path(), exam, today));

        // The psychologist leaves the dynamic adaptation with Esc and lets the exercise run without a press (13
        // omissions, 71.6 s). In FOND the subject answers every stimulus right: at speeds 1 and 2 on its second
        // tick (10 ms), a stimulus lasting 551 and 401 ticks; in autotempo on the tick after it shows (20 ms after
        // the blank, 42 ticks a stimulus). Each message is closed with Enter once it is up.
        QString script = "@2000ms menu ADAPTARE > DINAMIC\n+300ms key Escape\n+300ms menu EXERCITIU\n"
                         "+75000ms key Enter\n+300ms menu FOND\n";
        const auto fond = Rmc1Stimulus::fond();
        for (int stride : {551, 401}) {
            for (int k = 0; k < Rmc1Stimulus::FondStimuli; ++k)
                script += press(k == 0 ? 2 : stride - 1, fond[size_t(k)].expected());
            script += "+6000ms key Enter\n";
        }
        for (int k = 0; k < Rmc1Stimulus::FondStimuli; ++k)
            script += press(k == 0 ? 42 : 41, fond[size_t(k)].expected(), k + 1 < Rmc1Stimulus::FondStimuli);
        script += "+1000ms key Enter\n+500ms menu AFISARE\n+500ms menu TERMINARE\n";
        const ApparatusTesting::Run run = ApparatusTesting::runProgram("Osprey", dir.path(), script);
        QVERIFY2(run.clean(), qPrintable(run.errors)); // TERMINARE ends it, with nothing leaked
        QVERIFY2(!run.errors.contains("panel script"), qPrintable(run.errors));
        const auto read = [&](const QString& table, const QString& keyName, const QVariant& field) {
            return ApparatusTesting::stored(dir.path(), table, keyName, exam.CNP, today, field);
        };

        const auto detail = [&](const char* field) { return read("Osprey.dbf", Layouts::DetailKey, field); };
        Table serie(dir.path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test1"), QStringLiteral("D"));
        QCOMPARE(detail("EXSTIMULI").toInt(), 13);
        QCOMPARE(detail("EXOMISIUNI").toInt(), 13);
        QCOMPARE(detail("V1CORECTE").toInt(), 33);
        QCOMPARE(detail("V1OMISIUNI").toInt(), 0);
        QCOMPARE(detail("V2CORECTE").toInt(), 33);
        QCOMPARE(detail("ATCORECTE").toInt(), 33);
        QCOMPARE(detail("VIGCORECTE").toInt(), 15);
        QCOMPARE(detail("TRV1").toDouble(), 0.01);
        QCOMPARE(detail("TRV2").toDouble(), 0.01);
        QCOMPARE(detail("ATTIMP").toDouble(), 0.76);
        const QString column = QString("T%1").arg(TestColumns::Rmc1);
        QCOMPARE(read("CoefA3.db", Layouts::ClassKey, column).toDouble(), 0.0);
        QCOMPARE(read("CoefB4.db", Layouts::ClassKey, column).toDouble(), 0.01);
        QCOMPARE(read("CoefB6.db", Layouts::ClassKey, column).toDouble(), 0.76);
        QCOMPARE(read("C1.db", Layouts::ClassKey, column).toInt(), 5); // no fault after a vigilance
        QVERIFY(read("B6.db", Layouts::ClassKey, column).toInt() >= 1);

        QVERIFY(ConsoleHandOff::writeArchive(dir.path(), exam));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, "RCM1").toString(), QStringLiteral("D"));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, "TR").toString(), QStringLiteral("N"));
    }
};

QTEST_GUILESS_MAIN(TestOspreyProcess)
#include "tst_osprey_process.moc"
