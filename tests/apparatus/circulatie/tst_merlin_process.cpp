#include "battery/ExaminationWriter.h"
#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "trials/TrialFile.h"

#include <QFile>
#include <QTest>

#include <array>

#include <cmath>

// CIRCULATIE end to end with the console, as real processes: the console's hand-off, Merlin on a scripted panel
// in simulated time through EXERCITIU and FOND, then the console's final write.
class TestMerlinProcess : public QObject {
    Q_OBJECT

    static QVariant read(const QString& dir, const QString& table, const QString& key, const QVariantList& k,
                         const QVariant& field) {
        try {
            Table t(dir, table);
            t.open();
            if (!t.locate(key, k))
                return QVariant();
            return field.typeId() == QMetaType::Int ? t.value(field.toInt()) : t.value(field.toString());
        } catch (const DatabaseError&) {
            return QVariant(); // written at this very moment: ask again
        }
    }

    // The subject presses the six colour keys and the two circle keys in turn, each for 40 ms with 20 ms between:
    // every wagon waiting at its semaphore is let go within half a second. Enter every few seconds closes the
    // end-of-phase message once it is up (Enter does nothing to the test itself).
    static QString keysFor(int seconds) {
        static const char* keys[8] = {"2 0x10", "2 0x40", "4 0x08", "4 0x10", "2 0x20", "2 0x08", "1 0x20", "1 0x40"};
        QString s;
        const int cycles = seconds * 1000 / 480;
        for (int c = 0; c < cycles; ++c) {
            for (const char* k : keys)
                s += QString("+20ms down %1\n+40ms up %1\n").arg(k);
            if (c % 8 == 0)
                s += "+0ms key Enter\n";
        }
        return s;
    }

    // The console's hand-off of one subject, examined today.
    static ExamenCurent handOff(const QString& dir) {
        ExamenCurent exam;
        exam.NumePrenume = "IONESCU MARIA";
        exam.CNP = "2820304123456";
        exam.NrRegistru = 900;
        exam.Studii = "superioare";
        exam.Functie = "SOFER";
        exam.IndexMotiv1 = 1;
        exam.ModTestare = 1;
        if (ExaminationWriter::handOff(dir, exam, QDate::currentDate()) != ExaminationWriter::HandOffResult::Written)
            qFatal("hand-off not written");
        return exam;
    }

    // Through the still picture and the EXERCITIU, up to choosing FOND.
    static QString upToFond() {
        QString script = "@1000ms menu ADAPTARE > ADAPTARE CU IMAGINI\n+500ms key Enter\n"
                         "+500ms menu ADAPTARE > EXERCITIU\n";
        script += keysFor(150);
        return script + "+0ms wait FOND\n+300ms menu FOND\n";
    }

private slots:
    void exerciseAndFondThroughTheWholeProgram() {
        TestDataDir dir(TestDataDir::Content::Demo);
        const ExamenCurent exam = handOff(dir.path());
        const QDate today = QDate::currentDate();

        QString script = upToFond();
        script += keysFor(500);
        script += "+0ms wait AFISARE\n+300ms menu AFISARE\n+500ms menu TERMINARE\n";
        const ApparatusTesting::Run run = ApparatusTesting::runProgram("Merlin", dir.path(), script, 300000);
        QVERIFY2(run.clean(), qPrintable(run.errors)); // TERMINARE ends it, with nothing leaked
        QVERIFY2(!run.errors.contains("panel script"), qPrintable(run.errors));

        const QVariantList key{exam.CNP, today};
        Table serie(dir.path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test11"), QStringLiteral("D"));
        auto detail = [&](int f) { return read(dir.path(), "Merlin.dbf", Layouts::DetailKey, key, f); };
        auto coefficient = [&](const char* code) {
            return read(dir.path(), QString("Coef%1.db").arg(code), Layouts::ClassKey, key,
                        QString("T%1").arg(TestColumns::Circulatie))
                .toDouble();
        };
        QCOMPARE(detail(7).toInt(), 90);
        // B1, B4 and C6 again from the stored counts, and the coefficient rows against the detail row.
        const int n = detail(7).toInt();
        const double b1 =
            double(n - detail(8).toInt() - detail(10).toInt() - detail(11).toInt() - detail(12).toInt()) / n;
        const int answers = detail(14).toInt() + detail(15).toInt();
        const int lightings = detail(13).toInt() + detail(18).toInt();
        QVERIFY(answers > 0);
        const double b4 = (detail(16).toDouble() + detail(17).toDouble()) / answers;
        const double c6 = double(answers) / lightings;
        QCOMPARE(detail(21).toDouble(), b1);
        QCOMPARE(detail(22).toDouble(), b4);
        QCOMPARE(detail(24).toDouble(), c6);
        const char* codes[6] = {"A3", "B1", "B4", "C4", "C6", "B5"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(coefficient(codes[i]), detail(20 + i).toDouble());

        ReasonSelection reasons;
        reasons.reasons = QStringList{"ANGAJARE"};
        reasons.activityCodes[0] = QStringList{"1"};
        QCOMPARE(ExaminationWriter::writeArchive(dir.path(), exam, reasons), ExaminationWriter::WriteResult::Written);
        QCOMPARE(read(dir.path(), "TestEfSoferi.db", Layouts::ArchiveKey, key, "CIRC").toString(), QStringLiteral("D"));
    }

    // A circle answer is seen on a simulation step, so it takes a whole number of 30 ms steps, at least one; its
    // ticks of the 2 ms test clock and its milliseconds tell the same time. The right circle key, held from the start
    // of the FOND, answers the first lighting (the right circle's, when the wagon of track 2 first leaves) on the
    // very next step.
    void circleAnswersTakeWholeSteps() {
        TestDataDir dir(TestDataDir::Content::Demo);
        const ExamenCurent exam = handOff(dir.path());
        const QDate today = QDate::currentDate();
        QString script = upToFond();
        script += "+200ms down 1 0x40\n+8000ms up 1 0x40\n";
        script += keysFor(500);
        script += "+0ms wait AFISARE\n+300ms menu TERMINARE\n";
        const ApparatusTesting::Run run = ApparatusTesting::runProgram("Merlin", dir.path(), script, 300000);
        QVERIFY2(run.clean(), qPrintable(run.errors));
        QVERIFY2(!run.errors.contains("panel script"), qPrintable(run.errors));

        QFile file(TrialFile::path(dir.path(), exam.CNP, today, "Merlin"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.takeFirst(), TrialFile::timedHeader());
        QVERIFY(!lines.isEmpty());
        const QStringList first = lines.first().split(',');
        QCOMPARE(first.mid(2, 1) + first.mid(4, 1) + first.mid(7, 2),
                 (QStringList{"cerc dreapta", "tasta cerc dreapta", "30.000", "raspuns"}));
        QCOMPARE(first[5].toLongLong() - first[3].toLongLong(), 15);
        // To the millisecond: the held key was first seen 200 ms into the FOND, long before the circle lit.
        QVERIFY2(first[10].toDouble() >= 200 && first[10].toDouble() <= 202, qPrintable(lines.first()));
        QCOMPARE(first[11].toDouble(), first[10].toDouble() - first[9].toDouble());

        std::array<int, 2> lightings{}, answers{};
        std::array<qint64, 2> sumsMs{};
        for (const QString& line : lines) {
            const QStringList f = line.split(',');
            const int circle = f[2] == "cerc stanga" ? 0 : 1;
            ++lightings[size_t(circle)];
            // The lit circle is painted on the step that lights it (the 2 ms ticks keep its onset).
            QVERIFY2(std::abs(f[9].toDouble() - 2.0 * f[3].toDouble()) <= 30, qPrintable(line));
            if (f[8] != "raspuns") {
                QVERIFY2(f[10].isEmpty() && f[11].isEmpty(), qPrintable(line));
                continue;
            }
            // A press is counted on the first step after it: its own moment is less than a step before the
            // step-dated time; the held key's is before the lighting.
            const double rtMs = f[11].toDouble();
            QCOMPARE(rtMs, f[10].toDouble() - f[9].toDouble());
            if (line != lines.first())
                QVERIFY2(rtMs >= 0 && rtMs <= f[7].toDouble() && f[7].toDouble() - rtMs < 30, qPrintable(line));
            ++answers[size_t(circle)];
            const double ms = f[7].toDouble();
            const qint64 ticks = f[5].toLongLong() - f[3].toLongLong();
            QVERIFY2(ms >= 30 && std::fmod(ms, 30.0) == 0, qPrintable(line));
            QVERIFY2(ticks * 2 == qint64(ms), qPrintable(line));
            sumsMs[size_t(circle)] += qint64(ms);
        }
        QVERIFY(answers[0] + answers[1] > 1); // more than the held key's answer
        const QVariantList key{exam.CNP, today};
        auto detail = [&](int f) { return read(dir.path(), "Merlin.dbf", Layouts::DetailKey, key, f); };
        QCOMPARE(detail(13).toInt(), lightings[0]);
        QCOMPARE(detail(18).toInt(), lightings[1]);
        QCOMPARE(detail(14).toInt(), answers[0]);
        QCOMPARE(detail(15).toInt(), answers[1]);
        QCOMPARE(qRound64(detail(16).toDouble() * 1000), sumsMs[0]);
        QCOMPARE(qRound64(detail(17).toDouble() * 1000), sumsMs[1]);
    }
};

QTEST_GUILESS_MAIN(TestMerlinProcess)
#include "tst_merlin_process.moc"
