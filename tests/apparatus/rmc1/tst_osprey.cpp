#include "../WindowTesting.h"
#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"
#include "support/ApparatusTesting.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "trials/TrialFile.h"
#include "ui/RecordingMessages.h"
#include "window/OspreyWindow.h"
#include "window/Rmc1ResultView.h"
#include "window/Rmc1TestPanel.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>

using Lamp = Rmc1Logic::Lamp;
using Phase = Rmc1Logic::Phase;

namespace {

// Records what was said and lets a test act while a message is up, as a person could before closing it.
class ProbeMessages final : public Messages {
public:
    void show(Kind kind, const QString& text) override {
        recorded.show(kind, text);
        if (onShow)
            onShow(text);
    }
    bool ask(Kind kind, const QString& text) override { return recorded.ask(kind, text); }
    void beep() override {}

    RecordingMessages recorded;
    std::function<void(const QString&)> onShow;
};

// Controls as bits: 1 MS, 2 PS, 4 PD, 8 MD.
constexpr int MS = 1, PS = 2, PD = 4, MD = 8;

const QString Speed1Message = "Ati terminat proba de fond viteza 1. Cand sunteti pregatit, continuati!";
const QString Speed2Message = "Ati terminat proba de fond viteza 2. Cand sunteti pregatit, continuati!";
const QString FondMessage = " Cu proba autotempo ati terminat fondul.";
const QString ForcedExitMessage = "Nu at actionat nimic timp de un minut; iesire fortata din autotempo";

} // namespace

// Osprey's window driven as the psychologist and the subject would: the menus through every phase, the static steps
// and the lamps, presses on the lamps with the mouse, a whole FOND with a known pattern of answers, what is stored
// and the grids of AFISARE. The manual test clock moves the millisecond clock 10 ms before every tick, so every time
// is exact: a lamp clicked after the tick that shows a stimulus is answered 10 ms after it came on, an autotempo
// stimulus 20 ms after its blank's last tick.
class TestOsprey : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    ProbeMessages said_;
    std::unique_ptr<ScopedMessages> scope_;
    ManualClock ms_;
    ManualTestClock* clock_ = nullptr;
    const QString cnp_ = "1750612400011";
    const QDate examDate_ = QDate(2026, 3, 10);

    std::unique_ptr<OspreyWindow> makeWindow() {
        auto parsed = PanelScript::parse("# the mouse only\n");
        const TestWindow::Options o = WindowTesting::manualClocks(dir_->path(), ms_, clock_);
        auto w = std::make_unique<OspreyWindow>(std::make_unique<ScriptedPanel>(*parsed), o);
        if (!w->startUp())
            qFatal("panel not found");
        w->show();
        return w;
    }
    void handOver() { ApparatusTesting::handOver(dir_->path(), cnp_, examDate_); }
    QVariant stored(const QString& table, const QString& key, int field) {
        return ApparatusTesting::stored(dir_->path(), table, key, cnp_, examDate_, field);
    }
    QString doneMark() {
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        return serie.asString("Test1");
    }
    static bool enabled(const OspreyWindow& w, const QString& id) { return w.entry(id)->isEnabled(); }
    // The entries a person can choose, in menu order.
    static QStringList choosable(const OspreyWindow& w) {
        QStringList ids;
        const bool adaptation = w.entry("menuAdaptare")->isEnabled();
        for (const QString& id : {OspreyWindow::Static, OspreyWindow::Dynamic})
            if (adaptation && enabled(w, id))
                ids << id;
        for (const QString& id : {OspreyWindow::Exercise, OspreyWindow::Fond, OspreyWindow::Display})
            if (enabled(w, id))
                ids << id;
        return ids;
    }
    static void click(OspreyWindow& w, int controls) {
        static const Lamp lamps[4] = {Lamp::MS, Lamp::PS, Lamp::PD, Lamp::MD};
        for (int i = 0; i < 4; ++i)
            if (controls & (1 << i))
                QTest::mouseClick(w.testPanelView()->lamp(lamps[i]), Qt::LeftButton);
    }
    bool lit(const OspreyWindow& w) { return w.logic().litLamps() || w.logic().vigilanceSignalling(); }
    // Waits for stimulus k of the phase to be shown (for a self-paced one, its showing tick) and clicks `controls`.
    void answer(OspreyWindow& w, Phase phase, int k, int controls) {
        const bool selfPaced = phase == Phase::DynamicAdaptation || phase == Phase::Autotempo;
        clock_->advanceUntil([&] {
            const Rmc1Logic& l = w.logic();
            return l.phase() == phase && l.stimulus() == k &&
                   (selfPaced ? l.tickCounter() == Rmc1Logic::ShowTick : lit(w));
        });
        QVERIFY2(w.logic().phase() == phase && w.logic().stimulus() == k, qPrintable(QString("stimulus %1").arg(k)));
        click(w, controls);
    }
    void runOut() {
        clock_->advanceUntil([] { return false; });
    }
    // The adaptation left with Esc and an exercise without a press: FOND is open.
    void reachFond(OspreyWindow& w) {
        QVERIFY(w.chooseEntry("DINAMIC"));
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.chooseEntry("EXERCITIU"));
        runOut();
        QVERIFY(enabled(w, OspreyWindow::Fond));
        said_.recorded.clear();
    }
    static int expected(int k) { return Rmc1Stimulus::fond()[size_t(k - 1)].expected(); }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        said_.recorded.clear();
        said_.onShow = nullptr;
        scope_ = std::make_unique<ScopedMessages>(said_);
        setCurrentClock(&ms_);
    }
    void cleanup() {
        setCurrentClock(nullptr);
        scope_.reset();
        dir_.reset();
    }

    void maximisedWithTheProfilesTexts() {
        auto w = makeWindow();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->findChild<QLabel*>("titleLabel")->text(), QStringLiteral("RCB  AUTO"));
        QCOMPARE(w->findChild<QLabel*>("hintLabel")->text(), QStringLiteral("F1-Activeaza instructajul"));
        QCOMPARE(choosable(*w), (QStringList{OspreyWindow::Static, OspreyWindow::Dynamic}));
    }

    // The static steps: the lamps' colours at each Enter, the message at the end, and nothing ticking.
    void staticStepsAndLampColours() {
        auto w = makeWindow();
        Rmc1TestPanel* p = w->testPanelView();
        const QColor silver = Rmc1TestPanel::Off, red = Rmc1TestPanel::Lit, green = Rmc1TestPanel::VigIdle;
        QCOMPARE(green.red() | green.green() << 8 | green.blue() << 16, Rmc1TestPanel::VigIdleStored);
        const auto colours = [&] {
            return QList<QColor>{p->colour(Lamp::MS), p->colour(Lamp::PS), p->colour(Lamp::PD), p->colour(Lamp::MD),
                                 p->colour(Lamp::Vig)};
        };
        QVERIFY(w->chooseEntry("STATIC"));
        QVERIFY(!enabled(*w, OspreyWindow::Static));
        QVERIFY(p->isVisible());
        QCOMPARE(colours(), (QList<QColor>{red, red, red, red, green}));
        QVERIFY(!p->errorLabel()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(colours(), (QList<QColor>{red, red, red, silver, red}));
        QVERIFY(!p->errorLabel()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(colours(), (QList<QColor>{red, red, red, red, green}));
        QVERIFY(p->errorLabel()->isVisible());
        QCOMPARE(p->errorLabel()->text(), QStringLiteral("Eroare"));
        // A lamp pressed now counts for nothing: the clock is not running.
        click(*w, MS | MD);
        QCOMPARE(w->logic().answer(), quint8(0));
        QVERIFY(said_.recorded.isEmpty());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QCOMPARE(said_.recorded.texts(), QStringList{"Ati terminat adaptarea statica"});
        QCOMPARE(colours(), (QList<QColor>{silver, silver, silver, silver, green}));
        QVERIFY(!p->isVisible());
        QCOMPARE(clock_->starts(), 0);
        QCOMPARE(choosable(*w), QStringList{OspreyWindow::Dynamic});
    }

    // Gating through every phase with the choices the test leaves open: the adaptations and FOND stay closed while
    // the dynamic adaptation or the exercise runs, an adaptation not yet run comes back after them, another phase
    // ends the static steps, and Esc acts in each phase as it should.
    void gatingThroughEveryPhase() {
        auto w = makeWindow();
        // The dynamic adaptation, answered right: its eight stimuli and the message.
        QVERIFY(w->chooseEntry("DINAMIC"));
        QVERIFY(clock_->isActive());
        QVERIFY(choosable(*w).isEmpty());
        QVERIFY(!w->chooseEntry("STATIC"));
        const int adaptation[] = {MS, MD, PS, PD, MS | PD, PS | MD, MS | PS | PD, MD};
        for (int k = 1; k <= 8; ++k)
            answer(*w, Phase::DynamicAdaptation, k, adaptation[k - 1]);
        clock_->advance(1);
        QVERIFY(!clock_->isActive());
        QCOMPARE(said_.recorded.texts(), QStringList{" Ati terminat adaptarea dinamica."});
        QVERIFY(!w->testPanel()->isVisible());
        QCOMPARE(choosable(*w), (QStringList{OspreyWindow::Static, OspreyWindow::Exercise}));

        // Esc stops an exercise where it stands: no FOND without a finished exercise.
        QVERIFY(w->chooseEntry("EXERCITIU"));
        QVERIFY(choosable(*w).isEmpty());
        clock_->advance(100);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!clock_->isActive());
        QVERIFY(!w->testPanel()->isVisible());
        QCOMPARE(choosable(*w), (QStringList{OspreyWindow::Static, OspreyWindow::Exercise}));

        // Thirteen stimuli without a press end the exercise; it may be repeated, and FOND opens.
        QVERIFY(w->chooseEntry("EXERCITIU"));
        runOut();
        QCOMPARE(said_.recorded.last().text, QStringLiteral("Ati terminat exercitiul"));
        QCOMPARE(w->logic().results().exercise.stimuli, 13);
        QCOMPARE(w->logic().results().exercise.omitted, 13);
        QCOMPARE(choosable(*w), (QStringList{OspreyWindow::Static, OspreyWindow::Exercise, OspreyWindow::Fond}));

        // The static steps end when another phase is chosen; Esc in them hides the panel.
        QVERIFY(w->chooseEntry("STATIC"));
        QCOMPARE(w->staticStep(), 1);
        QCOMPARE(choosable(*w), (QStringList{OspreyWindow::Exercise, OspreyWindow::Fond}));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QCOMPARE(w->staticStep(), 0);
        QVERIFY(!w->testPanel()->isVisible());

        // FOND closes everything; Esc does nothing to it.
        QVERIFY(w->chooseEntry("FOND"));
        QVERIFY(choosable(*w).isEmpty());
        clock_->advance(10);
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(clock_->isActive());
        QCOMPARE(w->logic().phase(), Phase::Speed1);
        QVERIFY(w->testPanel()->isVisible());
    }

    void escInTheDynamicAdaptationOpensTheExercise() {
        auto w = makeWindow();
        QVERIFY(w->chooseEntry("STATIC"));
        QVERIFY(w->chooseEntry("DINAMIC"));
        QCOMPARE(w->staticStep(), 0); // ended by the new phase
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(said_.recorded.isEmpty()); // no static step is left to take
        clock_->advance(60);
        QVERIFY(w->logic().lampLit(1)); // stimulus 1 lights lamp 1
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(!clock_->isActive());
        QVERIFY(!w->testPanel()->isVisible());
        QVERIFY(said_.recorded.isEmpty());
        QCOMPARE(choosable(*w), QStringList{OspreyWindow::Exercise});
    }

    // A whole test with a known pattern of answers: the messages, the speed messages shown with the clock stopped
    // (a lamp pressed then counts for nothing) and the next part going on after them, what is stored, the trial
    // file and every cell of the three grids.
    void wholeTestWithAKnownPattern() {
        handOver();
        auto w = makeWindow();
        QVERIFY(w->chooseEntry("DINAMIC"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
        // The exercise from the start: three right lamps and a right vigilance pass it after stimulus 5.
        QVERIFY(w->chooseEntry("EXERCITIU"));
        const int exercise[] = {MS | PD, PS | MD, MS | PS | MD, PS | MD, MD};
        for (int k = 1; k <= 5; ++k)
            answer(*w, Phase::Exercise, k, exercise[k - 1]);
        runOut();
        QCOMPARE(said_.recorded.texts(),
                 QStringList{"Ati terminat exercitiul facand 3 stimuli consecutivi corecti si o vigilenta"});
        said_.recorded.clear();

        QList<bool> clockStoppedAtMessage;
        quint8 answerUnderMessage = 0;
        said_.onShow = [&](const QString& text) {
            clockStoppedAtMessage << !clock_->isActive();
            if (text == Speed1Message) {
                click(*w, MS | PS | PD | MD);
                answerUnderMessage = w->logic().answer();
            }
        };
        QVERIFY(w->chooseEntry("FOND"));
        // Speed 1: a substitution at 7, an omission after it at 8, a wrong answer after the disturbance at 15.
        const std::map<int, int> speed1{{7, MS | PS | PD}, {8, 0}, {15, MS}};
        // Speed 2: an identification error at 14, a vigilance omission at 21.
        const std::map<int, int> speed2{{14, PS | PD | MD}, {21, 0}};
        for (auto [phase, plan] : {std::pair{Phase::Speed1, speed1}, std::pair{Phase::Speed2, speed2}}) {
            for (int k = 1; k <= 38; ++k) {
                const int c = plan.count(k) ? plan.at(k) : expected(k);
                answer(*w, phase, k, c);
            }
        }
        // Autotempo: a wrong lamp at 1, a substitution at 7 and a wrong lamp after the disturbance at 8, each
        // followed by the right answer after a new blank.
        const std::map<int, int> wrongFirst{{1, MD}, {7, MS}, {8, PS}};
        for (int k = 1; k <= 38; ++k) {
            if (wrongFirst.count(k)) {
                answer(*w, Phase::Autotempo, k, wrongFirst.at(k));
                clock_->advance(1);
                QVERIFY(w->testPanelView()->errorLabel()->isVisible());
            }
            answer(*w, Phase::Autotempo, k, expected(k));
        }
        runOut();
        QCOMPARE(said_.recorded.texts(), (QStringList{Speed1Message, Speed2Message, FondMessage}));
        QCOMPARE(clockStoppedAtMessage, (QList<bool>{true, true, true}));
        QCOMPARE(answerUnderMessage, quint8(expected(38))); // the last stimulus's answer, nothing added
        QVERIFY(!w->testPanel()->isVisible());
        QCOMPARE(choosable(*w), QStringList{OspreyWindow::Display});

        // Stored: the done mark, classes and values in column 2, C1 with the override, the detail row.
        QCOMPARE(doneMark(), QStringLiteral("D"));
        const int column = 2;
        QCOMPARE(stored("CoefA3.db", Layouts::ClassKey, column).toDouble(), 1.0);
        QCOMPARE(stored("CoefA4.db", Layouts::ClassKey, column).toDouble(), 0.9561); // 109 / 114
        QCOMPARE(stored("CoefB4.db", Layouts::ClassKey, column).toDouble(), 0.0096); // 0.71 / 74 s
        QCOMPARE(stored("CoefC1.db", Layouts::ClassKey, column).toDouble(), 0.8);    // (0.6 + 1) / 2
        QCOMPARE(stored("CoefB6.db", Layouts::ClassKey, column).toDouble(), 0.76);
        QCOMPARE(stored("C1.db", Layouts::ClassKey, column).toInt(), 4); // counts 1, 1, 0, 0
        const QStringList codes{"A3", "A4", "B1", "B5", "B4", "C1", "C2", "C4", "C6", "B6"};
        for (int s = 0; s < codes.size(); ++s) {
            QVERIFY2(w->classOf(s + 1) >= 1, qPrintable(codes[s]));
            QCOMPARE(stored(codes[s] + ".db", Layouts::ClassKey, column).toInt(), w->classOf(s + 1));
        }
        const std::map<int, double> detail{{7, 5},
                                           {8, 0},
                                           {9, 0},
                                           {11, 31},
                                           {12, 1},
                                           {13, 1},
                                           {14, 32.0 / 34},
                                           {15, 33},
                                           {16, 0},
                                           {17, 0},
                                           {18, 1},
                                           {19, 33},
                                           {20, 2},
                                           {21, 0.76},
                                           {22, 33 / 0.76},
                                           {23, 12},
                                           {24, 2},
                                           {25, 1},
                                           {26, 1},
                                           {27, 2},
                                           {28, 1},
                                           {29, 0.8},
                                           {30, 0.010071},
                                           {31, 0.35 / 37},
                                           {32, 0.36 / 37},
                                           {33, 1},
                                           {34, 109.0 / 114},
                                           {35, 71.0 / 76},
                                           {36, (2 * 3700.0 / 38 + 35 / 0.76) / 3},
                                           {37, 0.71 / 74},
                                           {38, 0.8},
                                           {39, 3.0 / 38},
                                           {40, 36.0 / 38},
                                           {41, 11.0 / 15},
                                           {42, 0.76}};
        for (const auto& [field, value] : detail) {
            const QVariant v = stored("Osprey.dbf", Layouts::DetailKey, field);
            QVERIFY2(qAbs(v.toDouble() - value) < 1e-5,
                     qPrintable(QString("field %1: %2").arg(field).arg(v.toString())));
        }
        QVERIFY(stored("Osprey.dbf", Layouts::DetailKey, 10).isNull());

        // The trial file: 5 + 38 + 38 + 38 rows, in the words and times of the test.
        QFile trials(TrialFile::path(dir_->path(), cnp_, examDate_, "Osprey"));
        QVERIFY(trials.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(trials.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1 + 5 + 3 * 38);
        QCOMPARE(lines[1], QStringLiteral("1,EXERCITIU,13,1,MS+PD,,,,corecta"));
        QCOMPARE(lines[6 + 6], QStringLiteral("7,VITEZA 1,V123,3307,MS+PS+PD,,,,eroare de substitutie"));
        QCOMPARE(lines[6 + 7].section(',', 8), QStringLiteral("omisa dupa factorul perturbator"));
        QCOMPARE(lines[6 + 14].section(',', 8), QStringLiteral("gresita dupa factorul perturbator"));
        QCOMPARE(lines[6 + 38].section(',', 0, 1), QStringLiteral("1,VITEZA 2"));
        QCOMPARE(lines[6 + 38].section(',', 7), QStringLiteral("10.000,corecta"));
        QCOMPARE(lines[6 + 38 + 20].section(',', 8), QStringLiteral("vigilenta omisa"));
        QCOMPARE(lines[6 + 76].section(',', 0, 2), QStringLiteral("1,AUTOTEMPO,13"));
        QCOMPARE(lines[6 + 76].section(',', 7), QStringLiteral("20.000,corecta dupa 1 gresite"));

        // AFISARE: every cell of the three grids.
        QVERIFY(w->chooseEntry("AFISARE"));
        Rmc1ResultView* view = w->resultView();
        QVERIFY(view->isVisible());
        const auto rows = [](const QTableWidget* g) {
            QList<QStringList> all;
            for (int r = 0; r < g->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < g->columnCount(); ++c)
                    row << Rmc1ResultView::cell(g, r, c);
                all << row;
            }
            return all;
        };
        QCOMPARE(rows(view->stimuli()),
                 (QList<QStringList>{{"Tip proba", "NrStimuli ef.", "Eronate", "Timp lucru (sec.)"},
                                     {"Exercitiu", "5", "0", "27.55"},
                                     {"", "Corecte", "Eronate", "Omise"},
                                     {"Viteza 1", "31", "1", "1"},
                                     {"Viteza 2", "33", "0", "0"},
                                     {"", "Corecte", "Eronate", "Timp lucru (sec.)"},
                                     {"Autotempo", "33", "2", "0.76"}}));
        QCOMPARE(rows(view->vigilance()),
                 (QList<QStringList>{{"Tip proba", "Viteza1", "Viteza 2", "Autotempo", "Total"},
                                     {"Corecte", "4", "3", "5", "12"},
                                     {"Erori subst.", "1", "0", "1", "2"},
                                     {"Erori identif.", "0", "1", "", "1"},
                                     {"Omise", "0", "1", "", "1"},
                                     {"Er. fact. perturb.", "1", "0", "1", "2"},
                                     {"Omise dupa fact. perturb.", "1", "0", "", "1"}}));
        const auto cls = [&](int slot) { return QString::number(w->classOf(slot)); };
        QCOMPARE(rows(view->coefficients()),
                 (QList<QStringList>{{"Tip coeficient", "", "Clasa"},
                                     {"Coef. adaptare", "1.00", cls(1)},
                                     {"Coef. memorie operativa", "0.96", cls(2)},
                                     {"Coef. efic. perceptiv motorie ", "0.93", cls(3)},
                                     {"Coef. de performanta", "80.26", cls(4)},
                                     {"Coef. timp reactie util(msec.)", "0.0096", cls(5)},
                                     {"Coef. rezistenta la factor perturbator", "0.80", "4"},
                                     {"Coef. ritm personal", "0.08", cls(7)},
                                     {"Coef. presiune timp", "0.95", cls(8)},
                                     {"Coef. inspectie camp perceptiv", "0.73", cls(9)},
                                     {"Abaterea std.", "0.01", ""},
                                     {"Tempo-ul", "0.76", cls(10)}}));
        QStringList captions;
        for (QLabel* l : view->findChildren<QLabel*>())
            captions << l->text();
        QCOMPARE(captions, (QStringList{"STIMULI", "VIGILENTA ", "COEFICIENTII PROBEI"}));
    }

    // Autotempo left alone for a minute: the forced exit's message instead of the end message, the results stored
    // with its values at 0, and the rhythm, the tempo and the memory share unclassed rather than best.
    void aSilentMinuteInAutotempoIsAForcedExit() {
        handOver();
        auto w = makeWindow();
        reachFond(*w);
        QVERIFY(w->chooseEntry("FOND"));
        for (Phase phase : {Phase::Speed1, Phase::Speed2})
            for (int k = 1; k <= 38; ++k)
                answer(*w, phase, k, expected(k));
        clock_->advanceUntil([&] { return w->logic().phase() == Phase::Autotempo; });
        const int ticks = clock_->advanceUntil([] { return false; });
        QCOMPARE(ticks, Rmc1Logic::MinuteTicks + 1); // the blank and the minute, then the tick past it
        QCOMPARE(said_.recorded.texts(), (QStringList{Speed1Message, Speed2Message, ForcedExitMessage}));
        QVERIFY(enabled(*w, OspreyWindow::Display));
        QCOMPARE(doneMark(), QStringLiteral("D"));
        const int column = 2;
        for (const char* code : {"A4", "C2", "B6"}) {
            QCOMPARE(stored(QString(code) + ".db", Layouts::ClassKey, column).toInt(), 0);
            QCOMPARE(stored(QString("Coef") + code + ".db", Layouts::ClassKey, column).toDouble(), 0.0);
        }
        QVERIFY(stored("C6.db", Layouts::ClassKey, column).toInt() >= 1);
        QCOMPARE(stored("CoefC6.db", Layouts::ClassKey, column).toDouble(), 1.0); // (10 - 0) / 10
        QVERIFY(w->chooseEntry("AFISARE"));
        const QTableWidget* g = w->resultView()->coefficients();
        QCOMPARE(Rmc1ResultView::cell(g, 11, 1), QStringLiteral("0.00"));
        QCOMPARE(Rmc1ResultView::cell(g, 11, 2), QStringLiteral("0"));
        QCOMPARE(Rmc1ResultView::cell(g, 7, 2), QStringLiteral("0"));
    }

    // Nobody answers speed 1: after ten lamp omissions in a row (stimulus 11, the vigilance one not counting) the
    // equipment message, and nothing is stored.
    void tenOmissionsInSpeed1StoreNothing() {
        handOver();
        auto w = makeWindow();
        reachFond(*w);
        QVERIFY(w->chooseEntry("FOND"));
        runOut();
        QCOMPARE(said_.recorded.texts(), QStringList{"Aveti probleme cu echipamentul si nu veti putea face testul"});
        QCOMPARE(w->logic().results().speed1.omitted, 10);
        QCOMPARE(w->logic().results().speed1.vigilanceOmitted, 1);
        QCOMPARE(doneMark(), QStringLiteral("N"));
        QVERIFY(!QFile::exists(TrialFile::path(dir_->path(), cnp_, examDate_, "Osprey")));
        QVERIFY(choosable(*w).isEmpty());
        QVERIFY(w->chooseEntry("TERMINARE"));
        QVERIFY(w->hasEnded());
    }
};

QTEST_MAIN(TestOsprey)
#include "tst_osprey.moc"
