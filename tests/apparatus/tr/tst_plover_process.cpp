#include "../ConsoleHandOff.h"
#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "trials/TrialFile.h"

#include <QFile>
#include <QTest>

// The first apparatus test end to end with the console, as real processes: the console's hand-off, Plover run by a
// scripted panel in the data directory, then the console's final write.
class TestPloverProcess : public QObject {
    Q_OBJECT

private slots:
    void fondThroughTheWholeProgram() {
        TestDataDir dir(TestDataDir::Content::Demo);
        ExamenCurent exam = ConsoleHandOff::subject(900);
        const QDate today = QDate::currentDate();
        QVERIFY(ConsoleHandOff::handOff(dir.path(), exam, today));

        // The psychologist's choices, then the button held from FOND's first status read: every light is answered
        // on the tick after it comes on. "Ati terminat proba" comes after 50 random foreperiods (two and a half
        // minutes of simulated time); Enter is pressed every two seconds until then (Enter does nothing to the test
        // itself), and TERMINARE ends the program.
        const ApparatusTesting::Run run =
            ApparatusTesting::runProgram("Plover", dir.path(), ApparatusTesting::ploverFondScript());
        QVERIFY2(run.clean(), qPrintable(run.errors)); // TERMINARE ends it, with nothing leaked
        QVERIFY2(!run.errors.contains("panel script"), qPrintable(run.errors));

        const auto read = [&](const QString& table, const QString& key, const QString& field) {
            return ApparatusTesting::stored(dir.path(), table, key, exam.CNP, today, field);
        };
        const QString column = QString("T%1").arg(TestColumns::Tr);
        Table serie(dir.path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test5"), QStringLiteral("D"));
        // Held through the foreperiods: each stimulus anticipated, then answered 2 ticks after its onset.
        QCOMPARE(read("Plover.dbf", Layouts::DetailKey, "CORECTE").toInt(), 50);
        QCOMPARE(read("Plover.dbf", Layouts::DetailKey, "ANTICIPATE").toInt(), 50);
        QCOMPARE(read("Plover.dbf", Layouts::DetailKey, "TRMEDIU").toInt(), 2);
        QCOMPARE(read("CoefB2.db", Layouts::ClassKey, column).toDouble(), 0.02);
        QVERIFY(read("B2.db", Layouts::ClassKey, column).toInt() >= 1);
        QCOMPARE(read("CoefB5.db", Layouts::ClassKey, column).toDouble(), 0.0); // no good trial: all anticipated
        QVERIFY(QFile::exists(TrialFile::path(dir.path(), exam.CNP, today, "Plover")));

        QVERIFY(ConsoleHandOff::writeArchive(dir.path(), exam));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, "TR").toString(), QStringLiteral("D"));
        QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, "RCM1").toString(), QStringLiteral("N"));
    }
};

QTEST_GUILESS_MAIN(TestPloverProcess)
#include "tst_plover_process.moc"
