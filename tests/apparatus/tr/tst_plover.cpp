#include "../WindowTesting.h"
#include "chart/ChartAxisTitle.h"
#include "chart/ResultChart.h"
#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"
#include "support/ApparatusTesting.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "trials/TrialFile.h"
#include "ui/PrintService.h"
#include "ui/RecordingMessages.h"
#include "window/PloverWindow.h"
#include "window/TrIntervalView.h"

#include <QAction>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QTest>

// Plover's window driven as the psychologist and the subject would: the menus, the static adaptation, a whole FOND
// on the scripted panel with the foreperiods drawn by the test, the stored rows and the result views.
class TestPlover : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages said_;
    std::unique_ptr<ScopedMessages> scope_;
    ManualClock ms_;
    ScriptedRandom random_;
    ManualTestClock* clock_ = nullptr;
    const QString cnp_ = "1750612400011";
    const QDate examDate_ = QDate(2026, 3, 10);

    std::unique_ptr<PloverWindow> makeWindow(const QString& script) {
        auto parsed = PanelScript::parse(script);
        if (!parsed)
            qFatal("bad script");
        const TestWindow::Options o = WindowTesting::manualClocks(dir_->path(), ms_, clock_);
        auto w = std::make_unique<PloverWindow>(std::make_unique<ScriptedPanel>(*parsed), o);
        if (!w->startUp())
            qFatal("panel not found");
        w->show();
        return w;
    }
    void handOver() { ApparatusTesting::handOver(dir_->path(), cnp_, examDate_); }
    QVariant stored(const QString& table, const QString& key, int field) {
        return ApparatusTesting::stored(dir_->path(), table, key, cnp_, examDate_, field);
    }
    // The static adaptation, which FOND waits for; its message is forgotten.
    void adaptAndStartFond(PloverWindow& w) {
        QVERIFY(w.chooseEntry("ADAPTARE  STATICA"));
        QTest::keyClick(&w, Qt::Key_Return);
        QTest::keyClick(&w, Qt::Key_Return);
        said_.clear();
        QVERIFY(w.chooseEntry("FOND"));
    }
    bool enabled(PloverWindow& w, const char* id) { return w.entry(QString::fromLatin1(id))->isEnabled(); }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        said_.clear();
        scope_ = std::make_unique<ScopedMessages>(said_);
        setCurrentClock(&ms_);
        setCurrentRandom(&random_);
    }
    void cleanup() {
        setCurrentRandom(nullptr);
        setCurrentClock(nullptr);
        scope_.reset();
        dir_.reset();
    }

    void menusThroughThePhasesAndTheStaticAdaptation() {
        auto w = makeWindow("@1r down 1 0x08");
        QCOMPARE(w->size(), QSize(800, 558));
        QVERIFY(enabled(*w, "menuAdaptare"));
        QVERIFY(!enabled(*w, "menuFond"));
        QVERIFY(!enabled(*w, "menuAfisare"));
        QVERIFY(w->chooseEntry("ADAPTARE  STATICA"));
        QVERIFY(!enabled(*w, "menuAdaptare") && !enabled(*w, "menuFond"));
        QVERIFY(w->testPanel()->isVisible());
        QVERIFY(!w->lightsShownOn());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(w->lightsShownOn());
        QVERIFY(said_.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(said_.texts(), QStringList{"Ati terminat adaptarea statica"});
        QVERIFY(!w->testPanel()->isVisible());
        QVERIFY(enabled(*w, "menuFond"));
        QTest::keyClick(w.get(), Qt::Key_Return); // later Enters do nothing
        QCOMPARE(said_.count(), 1);
        QVERIFY(!clock_->isActive());
    }

    // Presses placed by status read (one read a tick) and foreperiods drawn by the test: the measured reaction
    // times are the scripted ones, tick for tick.
    void scriptedFondIsMeasuredTickForTick() {
        handOver();
        const int foreperiodsMs[] = {1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500};
        QList<int> rts;
        for (int i = 0; i < TrLogic::Stimuli; ++i)
            rts << 2 + (i * 37) % 60; // 2 to 61 ticks
        QString script;
        qint64 start = 1; // the read on which the trial's first tick falls
        for (int i = 0; i < TrLogic::Stimuli; ++i) {
            const int r = i % 8;
            random_.enqueue(r);
            const int onset = foreperiodsMs[r] / 10;
            const qint64 press = start + onset + rts[i] - 1;
            script += QStringLiteral("@%1r down 1 0x08\n@%2r up 1 0x08\n").arg(press).arg(press + 1);
            start = press + 1;
        }
        random_.enqueue(0); // the 51st trial only decides the 50th stimulus
        auto w = makeWindow(script);
        adaptAndStartFond(*w);
        QVERIFY(clock_->isActive());
        QVERIFY(!enabled(*w, "menuAdaptare") && !enabled(*w, "menuFond"));
        clock_->advanceUntil([&] { return !clock_->isActive(); });
        QCOMPARE(said_.texts(), QStringList{"Ati terminat proba"});

        QList<int> measured;
        for (int i = 1; i <= TrLogic::Stimuli; ++i)
            measured << w->logic().reactionTime(i);
        QCOMPARE(measured, rts);
        const TrResults& r = w->logic().results();
        QCOMPARE(r.correct, 50);
        QCOMPARE(r.anticipated + r.late + r.omitted, 0);
        QVERIFY(enabled(*w, "menuAfisare"));
        QVERIFY(!w->testPanel()->isVisible());

        // Stored through the kit: done mark, classes and rounded coefficients in column 6, the detail row.
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test5"), QStringLiteral("D"));
        QCOMPARE(stored("CoefB2.db", Layouts::ClassKey, 6).toDouble(),
                 QString::number(r.meanSeconds, 'f', 4).toDouble());
        QCOMPARE(stored("B2.db", Layouts::ClassKey, 6).toInt(), w->classOf(1));
        QVERIFY(w->classOf(1) >= 1 && w->classOf(2) >= 1);
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 7).toInt(), 50);
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 8).toInt(), 50);
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 12).toInt(), r.integerMean);
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 14).toInt(), r.typologyPercents[1]);
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 18).toDouble(), r.performance);

        // The trial file tells the same story as the detail row: 50 correct trials with the measured times.
        QFile trials(TrialFile::path(dir_->path(), cnp_, examDate_, "Plover"));
        QVERIFY(trials.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(trials.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.value(0), TrialFile::header());
        QCOMPARE(lines.size(), 51);
        int correct = 0;
        long long sum = 0;
        for (int i = 1; i <= 50; ++i) {
            const QStringList f = lines[i].split(',');
            QCOMPARE(f.size(), 9);
            QCOMPARE(f[0].toInt(), i);
            QCOMPARE(f[6].toInt(), rts[i - 1]);
            QCOMPARE(f[7].toDouble(), rts[i - 1] * 10.0);
            QCOMPARE(f[5].toInt() - f[3].toInt() + 1, rts[i - 1]); // counted from the tick before the lights
            correct += f[8] == "corecta";
            sum += f[6].toInt();
        }
        QCOMPARE(correct, stored("Plover.dbf", Layouts::DetailKey, 8).toInt());
        QCOMPARE(int(TrLogic::roundHalfEven(double(sum) / correct)),
                 stored("Plover.dbf", Layouts::DetailKey, 12).toInt());

        // The result views.
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE"));
        ResultChart* chart = w->histogram();
        QVERIFY(chart->isVisible());
        QCOMPARE(chart->titleLines().value(0), QStringLiteral("POPESCU ION"));
        QCOMPARE(chart->titleLines().value(1), QStringLiteral(" TIMP REACTIE LA APARITIE CULOARE"));
        QCOMPARE(chart->titleLines().value(2), QStringLiteral("corecte: 50"));
        QCOMPARE(chart->titleLines().value(6), QStringLiteral("media timpilor de reactie (msec.): %1  in clasa: %2")
                                                   .arg(r.exactMean, 0, 'f', 3)
                                                   .arg(w->classOf(1)));
        QCOMPARE(chart->data().values.size(), size_t(50));
        QCOMPARE(chart->data().values.front(), double(rts.front()));

        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE PE INTERVALE SI TIPOLOGIA TIMPILOR DE REACTIE"));
        TrIntervalView* view = w->intervalView();
        QVERIFY(view->isVisible() && !chart->isVisible());
        QCOMPARE(view->intervals()->chart()->series().size(), qsizetype(r.intervalPercents.size()));
        QCOMPARE(view->typology()->chart()->series().size(), 3);
        QVERIFY(
            view->typology()->chart()->title().contains(QStringLiteral("anticipativ: %1;").arg(r.typologyPercents[0])));
        // The left axis titles are drawn whole beside the plots, not cut short by the axes.
        const struct {
            QChartView* chart;
            QString title;
        } axisTitles[] = {{view->intervals(), "FRECV.  RELATIVA A REACTIILOR CORECTE (%)"},
                          {view->typology(), "PROC.  ANTICIPATIV,NORMAL,INTARZIAT"}};
        for (const auto& [chart, title] : axisTitles) {
            auto* drawn = chart->chart()->findChild<ChartAxisTitle*>();
            QVERIFY(drawn);
            QCOMPARE(drawn->text(), title);
            QVERIFY(!drawn->lines().isEmpty());
            QCOMPARE(chart->chart()->axes(Qt::Vertical).value(0)->titleText(), QString());
        }

        // Chosen again, the charts are drawn anew: the first drawing's series, the lines they span and the axes are
        // deleted, not left behind.
        QChart* intervals = view->intervals()->chart();
        auto* firstArea = qobject_cast<QAreaSeries*>(intervals->series().value(0));
        QVERIFY(firstArea);
        const QList<QPointer<QObject>> firstDrawing{firstArea, firstArea->upperSeries(), intervals->axes().value(0),
                                                    intervals->axes().value(1)};
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE"));
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE PE INTERVALE SI TIPOLOGIA TIMPILOR DE REACTIE"));
        for (const QPointer<QObject>& gone : firstDrawing)
            QVERIFY(gone.isNull());
        QCOMPARE(intervals->series().size(), qsizetype(r.intervalPercents.size()));
        QCOMPARE(intervals->axes().size(), 2);

        // Its print button prints the two charts, one job each.
        PdfCapture pdf;
        QTest::mouseClick(w->findChild<QPushButton*>("ButonTipareste"), Qt::LeftButton);
        QCOMPARE(QDir(pdf.path()).entryList({"*.pdf"}).size(), 2);
    }

    // A subject who presses in every foreperiod and never after the lights: no correct reaction, so neither the mean
    // (0, the best value of a descending slot) nor the performance built on it is classed.
    void everyLightAnticipatedIsStoredUnclassed() {
        handOver();
        // The trial file cannot be written here (a file stands where its folder should): said, and nothing stored is
        // lost.
        QFile blocker(dir_->filePath("trials"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString script;
        constexpr int TrialTicks = 301; // a 1000-ms foreperiod and a response window without a reaction
        for (int i = 0; i < TrLogic::Stimuli; ++i) {
            const int start = 1 + i * TrialTicks;
            script += QStringLiteral("@%1r down 1 0x08\n@%2r up 1 0x08\n").arg(start + 40).arg(start + 41);
        }
        for (int i = 0; i <= TrLogic::Stimuli; ++i)
            random_.enqueue(0);
        auto w = makeWindow(script);
        adaptAndStartFond(*w);
        clock_->advanceUntil([&] { return !clock_->isActive(); });
        QCOMPARE(said_.texts().value(0), QStringLiteral("Ati terminat proba"));
        QVERIFY(said_.texts().value(1).startsWith("Nu s-a putut scrie fisierul cu probele testului"));
        QCOMPARE(stored("Plover.dbf", Layouts::DetailKey, 9).toInt(), 50);
        QCOMPARE(w->logic().results().anticipated, 50);
        QCOMPARE(w->logic().results().correct, 0);

        QCOMPARE(stored("CoefB2.db", Layouts::ClassKey, 6).toDouble(), 0.0);
        QCOMPARE(stored("B2.db", Layouts::ClassKey, 6).toInt(), 0);
        QCOMPARE(stored("B5.db", Layouts::ClassKey, 6).toInt(), 0);
        QCOMPARE(w->classOf(1), 0);
        QVERIFY(w->chooseEntry("HISTOGRAMA TIMPILOR DE REACTIE"));
        QCOMPARE(w->histogram()->titleLines().value(6),
                 QStringLiteral("media timpilor de reactie (msec.): 0.000  in clasa: 0"));
    }

    void tenOmissionsInARowStopWithTheEquipmentMessage() {
        handOver();
        auto w = makeWindow("# nobody presses\n");
        adaptAndStartFond(*w);
        clock_->advanceUntil([&] { return !clock_->isActive(); });
        QCOMPARE(said_.texts(), QStringList{"Aveti probleme cu echipamentul deci nu veti putea face testul"});
        QCOMPARE(w->logic().omitted(), 10);
        QVERIFY(!enabled(*w, "menuAfisare"));
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test5"), QStringLiteral("N")); // nothing stored
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->hasEnded());
    }

    void aClickOnTheRoadIsAPress() {
        random_.enqueue(0);
        auto w = makeWindow("# the mouse only\n");
        adaptAndStartFond(*w);
        clock_->advanceUntil([&] { return w->lightsShownOn(); });
        QTest::mouseClick(w->testPanel(), Qt::LeftButton);
        clock_->advance(1);
        QCOMPARE(w->logic().correct(), 1);
        QCOMPARE(w->logic().reactionTime(1), 2);
    }
};

QTEST_MAIN(TestPlover)
#include "tst_plover.moc"
