#include "../ConsoleHandOff.h"
#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"

#include <QFile>
#include <QTest>

// Kestrel end to end with the console, as real processes: the console's hand-off, the program on a scripted panel in
// simulated time, then the console's final write.
class TestKestrelProcess : public QObject {
    Q_OBJECT

private slots:
    // The main button held from the dynamic adaptation's first tick to FOND's end: every light is anticipated and
    // every car omitted, whatever the foreperiods drawn.
    void mainButtonHeldThroughTheWholeProgram() {
        TestDataDir dir(TestDataDir::Content::Demo);
        ExamenCurent exam = ConsoleHandOff::subject(900);
        const QDate today = QDate::currentDate();
        QVERIFY(ConsoleHandOff::handOff(dir.path(), exam, today));

        // The adaptation's 16 trials last at most 45 s and FOND's 200 at most 560 s of simulated time; each ends
        // with a message that waits for Enter.
        QString script = "@2000ms menu ADAPTARE > DINAMICA\n+1r down 1 0x08\n+60000ms key Enter\n"
                         "+500ms menu FOND\n+600000ms key Enter\n";
        for (int i = 0; i < 5; ++i)
            script += "+2000ms key Enter\n";
        script += "+1000ms menu TERMINARE\n";
        const ApparatusTesting::Run run = ApparatusTesting::runProgram("Kestrel", dir.path(), script);
        QVERIFY2(run.clean(), qPrintable(run.errors)); // TERMINARE ends it, with nothing leaked
        QVERIFY2(!run.errors.contains("panel script"), qPrintable(run.errors));
        const auto read = [&](const QString& table, const QString& keyName, const QVariant& field) {
            return ApparatusTesting::stored(dir.path(), table, keyName, exam.CNP, today, field);
        };

        Table serie(dir.path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test8"), QStringLiteral("D"));

        // The detail row of the held button, worked out in the logic's own test: 200 trials, 20 cars all omitted
        // (5, 10 and 5 in the car intervals), every mean and count 0, every number 0.
        QList<int> integers;
        for (int f = 7; f <= 36; ++f)
            integers << read("Kestrel.dbf", Layouts::DetailKey, f).toInt();
        const QList<int> expected{200, 0, 0,  0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 5,
                                  10,  5, 20, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
        QCOMPARE(integers, expected);
        for (int f = 37; f <= 57; ++f) {
            const QVariant v = read("Kestrel.dbf", Layouts::DetailKey, f);
            QVERIFY2(f < 49 ? v.isNull() : v.toDouble() == 0.0, qPrintable(QString::number(f)));
        }
        QCOMPARE(read("Kestrel.dbf", Layouts::DetailKey, 0).toString(), exam.NumePrenume);

        const int column = TestColumns::classColumn(TestColumns::Rne1);
        for (const char* code : {"B1", "B2", "B5", "C1", "C3", "C5", "C6", "A3"})
            QCOMPARE(read(QString("Coef%1.db").arg(code), Layouts::ClassKey, column).toDouble(), 0.0);
        // No correct reaction: B2 stays unclassed. C1 keeps its ascending class (20 car omissions: no override).
        QCOMPARE(read("B2.db", Layouts::ClassKey, column).toInt(), 0);
        for (const char* code : {"B1", "B5", "C1", "C3", "C5", "C6", "A3"})
            QVERIFY(read(QString("%1.db").arg(code), Layouts::ClassKey, column).toInt() >= 1);

        QVERIFY(ConsoleHandOff::writeArchive(dir.path(), exam));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, 9).toString(), QStringLiteral("D"));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, 6).toString(), QStringLiteral("N"));
    }
};

QTEST_GUILESS_MAIN(TestKestrelProcess)
#include "tst_kestrel_process.moc"
