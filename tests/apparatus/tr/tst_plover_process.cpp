#include "battery/ExaminationWriter.h"
#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// The first apparatus test end to end with the console, as real processes: the console's hand-off, Plover run by a
// scripted panel in the data directory, then the console's final write.
class TestPloverProcess : public QObject {
    Q_OBJECT

    static QVariant read(const QString& dir, const QString& table, const QString& key, const QVariantList& k,
                         const QString& field) {
        try {
            Table t(dir, table);
            t.open();
            if (!t.locate(key, k))
                return QVariant();
            return t.value(field);
        } catch (const DatabaseError&) {
            return QVariant(); // written at this very moment: ask again
        }
    }

private slots:
    void fondThroughTheWholeProgram() {
        TestDataDir dir(TestDataDir::Content::Demo);
        ExamenCurent exam;
        exam.NumePrenume = "IONESCU MARIA";
        exam.CNP = "2820304123456";
        exam.NrRegistru = 900;
        exam.Studii = "superioare";
        exam.Functie = "SOFER";
        exam.IndexMotiv1 = 1;
        exam.ModTestare = 1;
        const QDate today = QDate::currentDate();
        QCOMPARE(ExaminationWriter::handOff(dir.path(), exam, today), ExaminationWriter::HandOffResult::Written);

        // The psychologist's choices, then the button held from FOND's first status read: every light is answered
        // on the tick after it comes on. "Ati terminat proba" comes after 50 random foreperiods (two and a half
        // minutes of simulated time); Enter is pressed every two seconds until then (Enter does nothing to the test
        // itself).
        QString script = "@2000ms menu ADAPTARE  STATICA\n+400ms key Enter\n+400ms key Enter\n+600ms key Enter\n"
                         "+400ms menu FOND\n+1r down 1 0x08\n+100000ms key Enter\n";
        for (int i = 0; i < 80; ++i)
            script += "+2000ms key Enter\n";
        QFile file(dir.filePath("fond.panel"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();

        QProcess plover;
        plover.setWorkingDirectory(dir.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VARDEN_PANEL", "script:" + file.fileName());
        env.insert("VARDEN_CLOCK", "virtual"); // minutes of FOND in the seconds its ticks take
        env.insert("QT_QPA_PLATFORM", "offscreen");
        plover.setProcessEnvironment(env);
        plover.start(VARDEN_BIN_DIR "/Plover", {});
        QVERIFY(plover.waitForStarted());

        const QVariantList key{exam.CNP, today};
        QTRY_VERIFY_WITH_TIMEOUT(read(dir.path(), "Plover.dbf", Layouts::DetailKey, key, "OMISIUNI").isValid(), 60000);
        plover.terminate();
        plover.waitForFinished(10000);
        const QString errors = QString::fromLocal8Bit(plover.readAllStandardError());
        QVERIFY2(!errors.contains("panel script"), qPrintable(errors));

        Table serie(dir.path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test5"), QStringLiteral("D"));
        // Held through the foreperiods: each stimulus anticipated, then answered 2 ticks after its onset.
        QCOMPARE(read(dir.path(), "Plover.dbf", Layouts::DetailKey, key, "CORECTE").toInt(), 50);
        QCOMPARE(read(dir.path(), "Plover.dbf", Layouts::DetailKey, key, "ANTICIPATE").toInt(), 50);
        QCOMPARE(read(dir.path(), "Plover.dbf", Layouts::DetailKey, key, "TRMEDIU").toInt(), 2);
        QCOMPARE(read(dir.path(), "CoefB2.db", Layouts::ClassKey, key, QString("T%1").arg(TestColumns::Tr)).toDouble(),
                 0.02);
        QVERIFY(read(dir.path(), "B2.db", Layouts::ClassKey, key, QString("T%1").arg(TestColumns::Tr)).toInt() >= 1);
        QCOMPARE(read(dir.path(), "CoefB5.db", Layouts::ClassKey, key, QString("T%1").arg(TestColumns::Tr)).toDouble(),
                 0.0); // no good trial: every one was anticipated

        ReasonSelection reasons;
        reasons.reasons = QStringList{"ANGAJARE"};
        reasons.activityCodes[0] = QStringList{"1"};
        QCOMPARE(ExaminationWriter::writeArchive(dir.path(), exam, reasons), ExaminationWriter::WriteResult::Written);
        QCOMPARE(read(dir.path(), "TestEfSoferi.db", Layouts::ArchiveKey, key, "TR").toString(), QStringLiteral("D"));
        QCOMPARE(read(dir.path(), "TestEfSoferi.db", Layouts::ArchiveKey, key, "RCM1").toString(), QStringLiteral("N"));
    }
};

QTEST_GUILESS_MAIN(TestPloverProcess)
#include "tst_plover_process.moc"
