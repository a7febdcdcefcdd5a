/*
 * Drives Rmc1Logic tick by tick through a ManualClock to check the RMC1 phases: dynamic
 * adaptation, exercise, fixed-pace speeds 1 and 2, and autotempo. It then checks the results and
 * coefficients the end of FOND computes. Tests build a fresh logic object and feed it port status
 * bytes made from control bitmasks. Every non-None event returned is recorded, so event order is
 * compared as one list. Presses map a tick, counted from 1 in each run call, to the controls down
 * on it, and plans give presses per stimulus. The last test fills Rmc1Results by hand and calls
 * compute and computeFond directly.
 */
#include "core/Rmc1Logic.h"
#include "domain/Clock.h"

#include <QTest>

#include <cmath>
#include <functional>

using Event = Rmc1Logic::Event;
using Outcome = Rmc1Results::Outcome;
using Slot = Rmc1Results::Slot;
// (tick of the stimulus from 1, controls down on that tick's status read); controls as bits: 1 MS, 2 PS, 4 PD, 8 MD.
using Presses = QList<QPair<int, int>>;
using Plan = std::function<Presses(int k)>;

namespace {
constexpr int Right = -1; // in an exercise plan: the stimulus's own answer

// Maps the 1-based stimulus number to the 0-based fond() table, so k = 1 reads element 0.
int fondExpected(int k) {
    return Rmc1Stimulus::fond()[size_t(k - 1)].expected();
}

// One entry per tick from `from` to `to` inclusive, so the controls read as held down through the
// whole span.
Presses held(int from, int to, int controls) {
    Presses p;
    for (int i = from; i <= to; ++i)
        p << qMakePair(i, controls);
    return p;
}

// The nine counts of a speed, in the order the tables give them.
QList<int> counts(const Rmc1Results::Speed& s) {
    // Keeping this order lets minus() of two snapshots give each count's change for one stimulus.
    return {s.rightLamp,        s.wrong,       s.omitted,     s.rightVigilance, s.substitution, s.identification,
            s.vigilanceOmitted, s.errorsAfter, s.omittedAfter};
}

QList<int> counts(const Rmc1Results::Autotempo& a) {
    // The five autotempo counts, in the order of the `added` column of autotempoStimulus_data.
    return {a.rightLamp, a.wrong, a.rightVigilance, a.substitution, a.errorsAfter};
}

// Element-wise a - b, so b must be at least as long as a. It turns before and after snapshots into
// increments.
QList<int> minus(const QList<int>& a, const QList<int>& b) {
    QList<int> d;
    for (qsizetype i = 0; i < a.size(); ++i)
        d << a[i] - b[i];
    return d;
}

int ticksOf(Rmc1Logic::Pace pace) {
    // Ticks one stimulus takes at a pace: display plus pause in periods, plus one for the
    // stimulus's first tick. displayAndPause expects 551 for speed 1 and 401 for speed 2.
    return int((pace.displayMs + pace.pauseMs) / Rmc1Logic::PeriodMs) + 1;
}
} // namespace

// The RMC1 test tick by tick. The millisecond clock moves 10 ms before every tick, as the kit's manual test clock
// moves it, so every time below is exact: a set completed on tick i of a fixed-pace stimulus has a reaction time
// of (i - 1) x 10 ms, and an autotempo answer on tick i after a blank ending on tick b takes (i - b) x 10 ms.
class TestRmc1Logic : public QObject {
    Q_OBJECT

    ManualClock clock_;
    // Rebuilt by fresh(). clock_ is only ever advanced, so every instance reads the same running
    // clock and the tests compare only time differences.
    std::unique_ptr<Rmc1Logic> logic_;
    // Cleared only by fresh(), so after reachAutotempo it still holds both speed ends.
    QList<Event> events_;

    // Builds the active-low port byte by clearing ControlBits[i] for each set bit i of controls.
    // For example, 0b0101 (MS and PD) clears ControlBits[0] and ControlBits[2], and 0 leaves 0xFF,
    // nothing pressed.
    static quint8 status(int controls) {
        quint8 s = 0xFF; // the bits outside the key mask read 1, as on the port
        for (size_t i = 0; i < 4; ++i)
            if (controls & (1 << i))
                s = quint8(s & ~Rmc1Logic::ControlBits[i]);
        return s;
    }
    Event step(int controls = 0) {
        // The clock moves before tick() so each tick reads its own time.
        clock_.advance(Rmc1Logic::PeriodMs);
        const Event e = logic_->tick(status(controls));
        if (e != Event::None)
            events_ << e;
        return e;
    }
    // ORs every entry for tick i, so two entries on one tick combine, and a tick with none reads
    // 0.
    static int controlsAt(const Presses& presses, int i) {
        int c = 0;
        for (const auto& [tick, controls] : presses)
            if (tick == i)
                c |= controls;
        return c;
    }
    // Ticks restart from 1 in every call, so the ticks in Presses count from where this run
    // begins.
    void run(const Presses& presses, int ticks) {
        for (int i = 1; i <= ticks; ++i)
            step(controlsAt(presses, i));
    }
    void fresh() {
        // Replaces the logic but keeps clock_.
        logic_ = std::make_unique<Rmc1Logic>(clock_);
        events_.clear();
    }
    // A speed from its first tick to the tick that ends it.
    void runSpeed(Rmc1Logic::Pace pace, const Plan& plan) {
        // Each stimulus gets its full ticksOf(pace) ticks. The extra step is the first tick after
        // the last pause, which ends the speed and returns its end event.
        for (int k = 1; k <= Rmc1Stimulus::FondStimuli; ++k)
            run(plan(k), ticksOf(pace));
        step();
    }
    // At tick 51 the set completes after 50 periods, which is 0.5 s.
    static Presses fondRightAt(int k, int tick) { return {{tick, fondExpected(k)}}; }
    // Speed 1 is answered right throughout, so the omission stop never triggers. Speed1End must be
    // the only event before continueFond starts speed 2.
    void reachSpeed2() {
        fresh();
        logic_->startFond();
        runSpeed(Rmc1Logic::Speed1Pace, [](int k) { return fondRightAt(k, 51); });
        QCOMPARE(events_, QList<Event>{Event::Speed1End});
        logic_->continueFond();
    }
    void reachAutotempo() {
        reachSpeed2();
        // Speed 2 is likewise all right at 0.5 s, and the second continueFond starts autotempo.
        runSpeed(Rmc1Logic::Speed2Pace, [](int k) { return fondRightAt(k, 51); });
        QCOMPARE(events_, (QList<Event>{Event::Speed1End, Event::Speed2End}));
        logic_->continueFond();
    }
    // Autotempo stimulus k answered right `after` ticks past its last blank tick (at least 2: the stimulus shows
    // on the tick after the blank and is judged from the next one).
    void answerAutotempo(int k, int after) {
        // The answer is pressed only on the last tick. Time counts from the last blank tick, so
        // after = 10 gives 0.1 s and after = 50 gives 0.5 s.
        run({{Rmc1Logic::BlankTicks + after, fondExpected(k)}}, Rmc1Logic::BlankTicks + after);
    }
    // Dynamic adaptation: the blank and the showing of the current stimulus; the next tick judges it.
    void adaptationToShow() { run({}, Rmc1Logic::ShowTick); }

private slots:
    void sequencesPlaceTheDisturbingFactor() {
        QList<int> vigilance, after;
        int lamps = 0;
        for (int k = 1; k <= Rmc1Stimulus::FondStimuli; ++k) {
            if (Rmc1Stimulus::fond()[size_t(k - 1)].vigilance)
                vigilance << k;
            else
                ++lamps;
            if (Rmc1Stimulus::afterDisturbance(k))
                after << k;
        }
        // Vigilance falls on every seventh stimulus, and the stimuli after the factor are the ones
        // straight after each.
        QCOMPARE(vigilance, (QList<int>{7, 14, 21, 28, 35}));
        QCOMPARE(after, (QList<int>{8, 15, 22, 29, 36}));
        QCOMPARE(lamps, Rmc1Stimulus::FondLampStimuli);
        // Plain stimuli are the lamp stimuli less those after the factor.
        QCOMPARE(lamps - int(after.size()), Rmc1Stimulus::FondPlainStimuli);
        // Indices 4 and 9 are exercise stimuli 5 and 10, and adaptation index 7 is stimulus 8,
        // whose answer is control 4.
        QVERIFY(Rmc1Stimulus::exercise()[4].vigilance && Rmc1Stimulus::exercise()[9].vigilance);
        QVERIFY(Rmc1Stimulus::adaptation()[7].vigilance);
        QCOMPARE(Rmc1Stimulus::adaptation()[7].expected(), Rmc1Stimulus::Control4);
    }

    void fixedPaceStimulus_data() {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("k");
        QTest::addColumn<Presses>("presses");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("error");
        // rightLamp, wrong, omitted, rightVigilance, substitution, identification, vigilanceOmitted,
        // errorsAfter, omittedAfter
        QTest::addColumn<QList<int>>("added");

        const int right = int(Outcome::Right), wrong = int(Outcome::Wrong), omitted = int(Outcome::Omitted);
        const int substitution = int(Outcome::Substitution), identification = int(Outcome::Identification);
        const QList<int> rightLamp{1, 0, 0, 0, 0, 0, 0, 0, 0}, wrongLamp{0, 1, 0, 0, 0, 0, 0, 0, 0};
        const QList<int> omittedLamp{0, 0, 1, 0, 0, 0, 0, 0, 0};
        // Stimulus 1 is 13, 3 is 124, 7 V123, 8 13, 9 24, 14 V234, 15 24, 21 V134, 22 24, 29 124, 36 134.
        for (int speed : {1, 2}) {
            const QByteArray s = "speed " + QByteArray::number(speed) + ": ";
            // Last display tick: (301 - 1) x 10 ms = 3.0 s for speed 1, and (201 - 1) x 10 ms =
            // 2.0 s for speed 2.
            const int lastDisplay = speed == 1 ? 301 : 201;
            const double display = speed == 1 ? 3.0 : 2.0;
            QTest::newRow(s + "lamp right")
                << speed << 1 << Presses{{51, 0b0101}} << right << 0.5 << false << rightLamp;
            // Control 1 on tick 20 and control 3 on tick 51. The answer accumulates, so the set
            // completes on 51 and the time is 0.5 s, not 0.2 s.
            QTest::newRow(s + "lamp right in two presses")
                << speed << 1 << Presses{{20, 0b0001}, {51, 0b0100}} << right << 0.5 << false << rightLamp;
            QTest::newRow(s + "right on the last display tick")
                << speed << 1 << Presses{{lastDisplay, 0b0101}} << right << display << false << rightLamp;
            // The tick after the display judges the answer the display saw; what it reads belongs to the pause.
            QTest::newRow(s + "pressed on the judging tick: too late")
                << speed << 1 << Presses{{lastDisplay + 1, 0b0101}} << omitted << 0.0 << false << omittedLamp;
            // Only control 1 was down when the display ended, so the judged set is wrong and no
            // time is recorded.
            QTest::newRow(s + "completed on the judging tick: wrong")
                << speed << 1 << Presses{{lastDisplay, 0b0001}, {lastDisplay + 1, 0b0100}} << wrong << 0.0 << true
                << wrongLamp;
            QTest::newRow(s + "pressed in the pause: ignored")
                << speed << 1 << Presses{{lastDisplay + 50, 0b0101}} << omitted << 0.0 << false << omittedLamp;
            // Control 2 after the completed set makes the trial wrong but keeps the 0.5 s from
            // tick 51.
            QTest::newRow(s + "right then an extra control: wrong, time kept")
                << speed << 1 << Presses{{51, 0b0101}, {100, 0b0010}} << wrong << 0.5 << true << wrongLamp;
            // Stimulus 3 is 124, so controls 1 and 2 alone count as wrong, not omitted.
            QTest::newRow(s + "part of the set")
                << speed << 3 << Presses{{40, 0b0011}} << wrong << 0.0 << true << wrongLamp;
            QTest::newRow(s + "lamp omitted") << speed << 3 << Presses{} << omitted << 0.0 << false << omittedLamp;
            // Stimulus 9 does not follow a vigilance stimulus, so omittedAfter stays 0, unlike
            // stimulus 8.
            QTest::newRow(s + "lamp omitted, not after the factor")
                << speed << 9 << Presses{} << omitted << 0.0 << false << omittedLamp;
            QTest::newRow(s + "vigilance right") << speed << 7 << Presses{{41, 0b1000}} << right << 0.4 << false
                                                 << QList<int>{0, 0, 0, 1, 0, 0, 0, 0, 0};
            // Stimulus 7 lights 1, 2 and 3; their controls without 4 count as a substitution.
            QTest::newRow(s + "vigilance by 1-2-3 without 4: substitution")
                << speed << 7 << Presses{{41, 0b0111}} << substitution << 0.0 << true
                << QList<int>{0, 0, 0, 0, 1, 0, 0, 0, 0};
            // 0b1110 is control 4 together with 2 and 3, lamps of V234. Pressing 4 along with a
            // lit lamp's control counts as an identification.
            QTest::newRow(s + "vigilance by 2-3-4: identification")
                << speed << 14 << Presses{{41, 0b1110}} << identification << 0.0 << true
                << QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0};
            QTest::newRow(s + "vigilance right then a lit lamp's control: identification, time kept")
                << speed << 21 << Presses{{41, 0b1000}, {60, 0b0001}} << identification << 0.4 << true
                << QList<int>{0, 0, 0, 0, 0, 1, 0, 0, 0};
            QTest::newRow(s + "vigilance omitted")
                << speed << 7 << Presses{} << omitted << 0.0 << false << QList<int>{0, 0, 0, 0, 0, 0, 1, 0, 0};
            // Stimulus 8 follows vigilance 7, so the omission adds to both omitted and
            // omittedAfter.
            QTest::newRow(s + "omitted after the factor")
                << speed << 8 << Presses{} << omitted << 0.0 << false << QList<int>{0, 0, 1, 0, 0, 0, 0, 0, 1};
            // Stimulus 15 is 24, so control 1 is wrong and also counts in errorsAfter.
            QTest::newRow(s + "wrong after the factor") << speed << 15 << Presses{{30, 0b0001}} << wrong << 0.0 << true
                                                        << QList<int>{0, 1, 0, 0, 0, 0, 0, 1, 0};
            QTest::newRow(s + "omitted after the factor, 36")
                << speed << 36 << Presses{} << omitted << 0.0 << false << QList<int>{0, 0, 1, 0, 0, 0, 0, 0, 1};
            QTest::newRow(s + "wrong after the factor, 29") << speed << 29 << Presses{{30, 0b0100}} << wrong << 0.0
                                                            << true << QList<int>{0, 1, 0, 0, 0, 0, 0, 1, 0};
            QTest::newRow(s + "right after the factor")
                << speed << 22 << Presses{{51, 0b1010}} << right << 0.5 << false << rightLamp;
        }
    }
    void fixedPaceStimulus() {
        QFETCH(int, speed);
        QFETCH(int, k);
        QFETCH(Presses, presses);
        QFETCH(int, outcome);
        QFETCH(double, seconds);
        QFETCH(bool, error);
        QFETCH(QList<int>, added);

        Rmc1Logic::Pace pace = Rmc1Logic::Speed1Pace;
        if (speed == 1) {
            fresh();
            logic_->startFond();
        } else {
            reachSpeed2();
            pace = Rmc1Logic::Speed2Pace;
        }
        const auto speedResults = [&]() -> const Rmc1Results::Speed& {
            return speed == 1 ? logic_->results().speed1 : logic_->results().speed2;
        };
        // Earlier stimuli are answered right at 0.5 s, so no omission streak builds before k.
        for (int i = 1; i < k; ++i)
            run(fondRightAt(i, 51), ticksOf(pace));
        // Snapshot taken before k, so the row checks only what stimulus k adds.
        const QList<int> before = counts(speedResults());
        run(presses, ticksOf(pace)); // up to the pause's last tick
        // Still k: the run ends on the pause's last tick, and only the next tick would start k +
        // 1.
        QCOMPARE(logic_->stimulus(), k);
        const Rmc1Results::Trial& t = speedResults().trials[size_t(k - 1)];
        QCOMPARE(int(t.outcome), outcome);
        QCOMPARE(t.seconds, seconds);
        QCOMPARE(logic_->errorShown(), error);
        QCOMPARE(logic_->litLamps(), quint8(0));
        QVERIFY(!logic_->vigilanceSignalling());
        QCOMPARE(minus(counts(speedResults()), before), added);
        // reachSpeed2 already recorded Speed1End, so speed 2 expects one event and speed 1 none.
        QVERIFY(events_.size() == speed - 1); // no stop: the omission limit is far
    }

    // Ticks 1 to displayTicks keep stimulus 1 lit and the rest up to stimulusTicks are the pause.
    // The exercise shares speed 1's 301 and 551.
    void displayAndPause_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("displayTicks"); // the stimulus's first tick and those within the display
        QTest::addColumn<int>("stimulusTicks");
        QTest::newRow("exercise") << int(Rmc1Logic::Phase::Exercise) << 301 << 551;
        QTest::newRow("speed 1") << int(Rmc1Logic::Phase::Speed1) << 301 << 551;
        QTest::newRow("speed 2") << int(Rmc1Logic::Phase::Speed2) << 201 << 401;
    }
    void displayAndPause() {
        QFETCH(int, phase);
        QFETCH(int, displayTicks);
        QFETCH(int, stimulusTicks);
        fresh();
        if (phase == int(Rmc1Logic::Phase::Exercise))
            logic_->startExercise();
        else if (phase == int(Rmc1Logic::Phase::Speed1))
            logic_->startFond();
        else
            reachSpeed2();
        const quint8 first = 0b0101; // stimulus 1 is 13 in each
        for (int i = 1; i <= stimulusTicks; ++i) {
            step();
            QCOMPARE(logic_->stimulus(), 1);
            QCOMPARE(logic_->litLamps(), i <= displayTicks ? first : quint8(0));
        }
        step();
        QCOMPARE(logic_->stimulus(), 2);
        // Stimulus 2 lights lamps 2 and 4 from its first tick.
        QCOMPARE(logic_->litLamps(), quint8(0b1010));
    }

    void lampPressesCountOnlyWhileTheClockRuns() {
        fresh();
        // Before startFond a screen lamp press leaves the answer at 0.
        logic_->pressLamp(Rmc1Logic::Lamp::MS);
        QCOMPARE(logic_->answer(), quint8(0));

        logic_->startFond();
        run({}, 30);
        // While running, lamp presses accumulate like port controls: MS after tick 30 and PD after
        // tick 50 complete 13, sampled on tick 51 as 0.5 s.
        logic_->pressLamp(Rmc1Logic::Lamp::MS);
        run({}, 20);
        logic_->pressLamp(Rmc1Logic::Lamp::PD);
        step(); // tick 51 samples the completed set
        QCOMPARE(logic_->results().speed1.trials[0].seconds, 0.5);
        QCOMPARE(logic_->litLamps(), quint8(0));
        // Finishes stimulus 1's 551 ticks.
        run({}, 551 - 51);
        for (int k = 2; k < 7; ++k)
            run(fondRightAt(k, 51), 551);
        run({}, 40);
        logic_->pressLamp(Rmc1Logic::Lamp::Vig); // the vigilance lamp answers as control 4
        run({}, 551 - 40);
        // The Vig press after 40 ticks of stimulus 7 is sampled on tick 41, giving 0.4 s.
        QCOMPARE(logic_->results().speed1.rightVigilance, 1);
        QCOMPARE(logic_->results().speed1.trials[6].seconds, 0.4);

        // After stop(), neither a lamp press nor a fully pressed port changes the answer, and
        // tick() returns None.
        logic_->stop();
        const quint8 before = logic_->answer();
        logic_->pressLamp(Rmc1Logic::Lamp::MS);
        QCOMPARE(logic_->answer(), before);
        QCOMPARE(step(0b1111), Event::None);
        QCOMPARE(logic_->answer(), before);
    }

    // Every stimulus gets its row's controls on tick 41, or none. Vigilance omissions do not count
    // toward the ten: in the silent row, stimuli 1 to 6 and 8 to 11 make ten, stopping on 11.
    void speed1StopsAtTenOmissionsInARow_data() {
        QTest::addColumn<Presses>("answers"); // (stimulus, controls pressed on its tick 41)
        QTest::addColumn<int>("stoppedAt");
        QTest::addColumn<int>("omitted");
        // The vigilance stimuli are 7, 14 and 21.
        QTest::newRow("silence: a vigilance omission neither adds nor clears") << Presses{} << 11 << 10;
        QTest::newRow("a right lamp clears") << Presses{{3, 0b1011}} << 15 << 12;
        // Stimuli 1 to 4 are omitted and the wrong answer on 5 resets the streak. Then 6, 8 to 13
        // and 15 to 17 make ten, skipping vigilance 7 and 14, which stops on 17 with 4 + 10 = 14
        // omitted.
        QTest::newRow("a wrong lamp clears") << Presses{{5, 0b0010}} << 17 << 14;
        QTest::newRow("a right vigilance clears") << Presses{{7, 0b1000}} << 18 << 16;
        QTest::newRow("a wrong vigilance neither adds nor clears") << Presses{{7, 0b0111}} << 11 << 10;
    }
    void speed1StopsAtTenOmissionsInARow() {
        QFETCH(Presses, answers);
        QFETCH(int, stoppedAt);
        QFETCH(int, omitted);
        fresh();
        logic_->startFond();
        // Stops feeding stimuli once any event arrives, which must be the single EquipmentFailure.
        for (int k = 1; k <= Rmc1Stimulus::FondStimuli && events_.isEmpty(); ++k)
            run({{41, controlsAt(answers, k)}}, 551);
        QCOMPARE(events_, QList<Event>{Event::EquipmentFailure});
        QCOMPARE(logic_->stimulus(), stoppedAt);
        QCOMPARE(logic_->omissionStreak(), Rmc1Logic::OmissionLimit);
        QCOMPARE(logic_->results().speed1.omitted, omitted);
        QVERIFY(!logic_->running());
        QCOMPARE(logic_->phase(), Rmc1Logic::Phase::Idle);
        // Once idle, even a right set on the port produces no event.
        QCOMPARE(step(0b0101), Event::None);
    }

    // The blank, the error's blank with the stimulus still lit, and the end after V13.
    void dynamicAdaptationWalk() {
        fresh();
        logic_->startDynamicAdaptation();
        for (int i = 1; i <= Rmc1Logic::BlankTicks; ++i) {
            step(i == 20 ? 0b0001 : 0); // a press in the blank is forgotten
            QCOMPARE(logic_->litLamps(), quint8(0));
        }
        step();
        // The tick after the blank lights lamp 1, and the press on tick 20 left no trace in the
        // answer.
        QCOMPARE(logic_->litLamps(), quint8(0b0001));
        QCOMPARE(logic_->answer(), quint8(0));
        run({}, 3);
        // Three ticks later, control 2 for an unlit lamp: the error sets tickCounter to 1 and a
        // new blank starts with lamp 1 still lit.
        step(0b0010); // lamp 2 is off: an error
        QVERIFY(logic_->errorShown());
        QCOMPARE(logic_->tickCounter(), 1);
        for (int c = 2; c <= Rmc1Logic::ShowTick; ++c) {
            step(c == 10 ? 0b0001 : 0); // the right control during the new blank is forgotten too
            QCOMPARE(logic_->tickCounter(), c);
            QCOMPARE(logic_->litLamps(), quint8(0b0001));
            QVERIFY(logic_->errorShown());
            QCOMPARE(logic_->stimulus(), 1);
        }
        step();
        QVERIFY(!logic_->errorShown()); // nothing pressed: waiting again
        // The right control moves to stimulus 2 and resets the counter to 0.
        step(0b0001);
        QCOMPARE(logic_->stimulus(), 2);
        QCOMPARE(logic_->tickCounter(), 0);
        // Stimuli 2 to 7 each get their blank and showing, then their expected controls on the
        // judging tick.
        for (int k = 2; k < Rmc1Stimulus::AdaptationStimuli; ++k) {
            adaptationToShow();
            step(Rmc1Stimulus::adaptation()[size_t(k - 1)].expected());
            QCOMPARE(logic_->stimulus(), k + 1);
        }
        adaptationToShow();
        // Stimulus 8 is V13: lamps 1 and 3 plus the vigilance signal.
        QCOMPARE(logic_->litLamps(), quint8(0b0101));
        QVERIFY(logic_->vigilanceSignalling());
        // This judging tick has nothing pressed. The Vig press made after it is sampled by the
        // next tick, which ends the adaptation and clears lamps, vigilance and error.
        step();
        logic_->pressLamp(Rmc1Logic::Lamp::Vig);
        QCOMPARE(step(), Event::AdaptationEnd);
        QVERIFY(!logic_->running());
        QCOMPARE(logic_->litLamps(), quint8(0));
        QVERIFY(!logic_->vigilanceSignalling());
        QVERIFY(!logic_->errorShown());
    }

    void dynamicAdaptationJudgesThePress_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("controls");
        QTest::addColumn<int>("next"); // stimulus afterwards; 0 when the adaptation ended
        QTest::addColumn<bool>("error");
        // 1 is lamp 1, 5 is 13, 8 is V13.
        QTest::newRow("the lamp's control") << 1 << 0b0001 << 2 << false;
        QTest::newRow("an unlit lamp's control") << 1 << 0b0010 << 1 << true;
        // With only half of a pair pressed, the answer is neither right nor an error, and the
        // stimulus keeps waiting.
        QTest::newRow("half of a pair: waits") << 5 << 0b0001 << 5 << false;
        QTest::newRow("a pair and an unlit lamp") << 5 << 0b0111 << 5 << true;
        // Stimulus 8 answered by 4 alone is the last, so it ends the adaptation.
        QTest::newRow("vigilance by 4") << 8 << 0b1000 << 0 << false;
        QTest::newRow("vigilance by a lit lamp's control") << 8 << 0b0001 << 8 << true;
        QTest::newRow("vigilance by 4 and a lit lamp's control") << 8 << 0b1001 << 8 << true;
    }
    void dynamicAdaptationJudgesThePress() {
        QFETCH(int, k);
        QFETCH(int, controls);
        QFETCH(int, next);
        QFETCH(bool, error);
        fresh();
        logic_->startDynamicAdaptation();
        for (int i = 1; i < k; ++i) {
            adaptationToShow();
            step(Rmc1Stimulus::adaptation()[size_t(i - 1)].expected());
        }
        adaptationToShow();
        const Event e = step(controls);
        QCOMPARE(e, next == 0 ? Event::AdaptationEnd : Event::None);
        if (next != 0)
            QCOMPARE(logic_->stimulus(), next);
        QCOMPARE(logic_->errorShown(), error);
        if (next != 0)
            QCOMPARE(logic_->tickCounter(), error ? 1 : next == k ? Rmc1Logic::ShowTick + 1 : 0);
    }

    void exercise_data() {
        QTest::addColumn<Presses>("answers"); // (stimulus, controls on its tick 51, or Right)
        QTest::addColumn<int>("endsAt");
        QTest::addColumn<int>("event");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("omitted");
        QTest::addColumn<double>("a3");
        // Stimuli 5 and 10 are vigilance.
        const int passed = int(Event::ExercisePassed), ended = int(Event::ExerciseEnd);
        // Marks stimuli from..to with Right; exercise() swaps each for that stimulus's expected
        // controls.
        const auto rights = [](int from, int to) {
            Presses p;
            for (int k = from; k <= to; ++k)
                p << qMakePair(k, Right);
            return p;
        };
        QTest::newRow("three right lamps, then a right vigilance") << rights(1, 5) << 5 << passed << 0 << 0 << 1.0;
        QTest::newRow("once reached, the run stands a miss")
            << rights(1, 3) + Presses{{5, Right}} << 5 << passed << 0 << 1 << 4.0 / 5;
        QTest::newRow("after a miss the run starts again and the vigilance resets it")
            << rights(2, 13) << 8 << passed << 0 << 1 << 7.0 / 8;
        QTest::newRow("a wrong vigilance does not count")
            << rights(1, 4) + Presses{{5, 0b0001}} + rights(6, 13) << 10 << passed << 1 << 0 << 9.0 / 10;
        QTest::newRow("right lamps without a right vigilance")
            << rights(1, 4) + rights(6, 9) + rights(11, 13) << 13 << ended << 0 << 2 << 11.0 / 13;
        // With nothing pressed, all ExerciseStimuli run and the exercise ends with ExerciseEnd,
        // not a pass.
        QTest::newRow("nothing pressed") << Presses{} << 13 << ended << 0 << 13 << 0.0;
    }
    void exercise() {
        QFETCH(Presses, answers);
        QFETCH(int, endsAt);
        QFETCH(int, event);
        QFETCH(int, wrong);
        QFETCH(int, omitted);
        QFETCH(double, a3);
        fresh();
        logic_->startExercise();
        // Each run ends on the pause's last tick; the next run's first tick starts the next stimulus or ends.
        for (int k = 1; k <= Rmc1Stimulus::ExerciseStimuli && events_.isEmpty(); ++k) {
            int controls = controlsAt(answers, k);
            if (controls == Right)
                controls = Rmc1Stimulus::exercise()[size_t(k - 1)].expected();
            // Each stimulus lasts 551 ticks with its answer on tick 51.
            run({{51, controls}}, 551);
            if (events_.isEmpty())
                QCOMPARE(logic_->stimulus(), k);
        }
        // If no event came, one more tick ends the exercise.
        if (events_.isEmpty())
            step();
        QCOMPARE(logic_->stimulus(), endsAt);
        QCOMPARE(events_, QList<Event>{Event(event)});
        const Rmc1Results::Exercise& e = logic_->results().exercise;
        QCOMPARE(e.stimuli, endsAt);
        QCOMPARE(e.wrong, wrong);
        QCOMPARE(e.omitted, omitted);
        QCOMPARE(e.a3, a3);
        QCOMPARE(e.workingTime, endsAt * 5.51); // each stimulus lasts 5510 ms on the manual clock
        QVERIFY(!logic_->running());
        QVERIFY(!logic_->errorShown());
    }

    void autotempoStimulus_data() {
        QTest::addColumn<int>("k");
        QTest::addColumn<Presses>("presses"); // ticks from the stimulus's first blank tick
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("answeredAt"); // 0: still waiting after `ticks`
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QList<int>>("added"); // rightLamp, wrong, rightVigilance, substitution, errorsAfter
        // 1 is 13, 7 is V123, 8 is 13. The blank is ticks 1 to 40; the stimulus shows on 41.
        QTest::newRow("timed from the last blank tick")
            << 1 << Presses{{90, 0b0101}} << 90 << 90 << 0.5 << 0 << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("pressed as it shows: judged on the next tick")
            << 1 << Presses{{41, 0b0101}} << 42 << 42 << 0.02 << 0 << QList<int>{1, 0, 0, 0, 0};
        QTest::newRow("pressed in the blank: forgotten")
            << 1 << Presses{{30, 0b0101}} << 200 << 0 << 0.0 << 0 << QList<int>{0, 0, 0, 0, 0};
        // The error on 45 sets the counter to 1: ticks 46 to 84 are the new blank.
        QTest::newRow("an error's blank restarts the time")
            << 1 << Presses{{45, 0b0010}, {115, 0b0101}} << 115 << 115 << 0.31 << 1 << QList<int>{1, 1, 0, 0, 0};
        QTest::newRow("an error after the factor")
            << 8 << Presses{{45, 0b0010}, {115, 0b0101}} << 115 << 115 << 0.31 << 1 << QList<int>{1, 1, 0, 0, 1};
        // Control 1 for V123 is an error counted as a substitution; the later 4 counts as the
        // right vigilance.
        QTest::newRow("vigilance by a lit lamp's control: substitution")
            << 7 << Presses{{45, 0b0001}, {115, 0b1000}} << 115 << 115 << 0.31 << 1 << QList<int>{0, 0, 1, 1, 0};
        // Errors on 45, 86 and 127; the last blank ends on 166.
        QTest::newRow("a wrong control held: an error after every blank")
            << 1 << held(45, 166, 0b0010) + Presses{{200, 0b0101}} << 200 << 200 << 0.34 << 3
            << QList<int>{1, 3, 0, 0, 0};
        // On tick 6001 the counter goes back to 53 and the wait goes on.
        QTest::newRow("a partial answer held past the minute")
            << 1 << Presses{{45, 0b0001}, {7000, 0b0100}} << 7000 << 7000 << 69.6 << 0 << QList<int>{1, 0, 0, 0, 0};
    }
    void autotempoStimulus() {
        QFETCH(int, k);
        QFETCH(Presses, presses);
        QFETCH(int, ticks);
        QFETCH(int, answeredAt);
        QFETCH(double, seconds);
        QFETCH(int, errors);
        QFETCH(QList<int>, added);
        reachAutotempo();
        // Each earlier stimulus is answered in 0.1 s, so the total is (k - 1) x 0.1 + seconds.
        for (int i = 1; i < k; ++i)
            answerAutotempo(i, 10);
        const QList<int> before = counts(logic_->results().autotempo);
        int answered = 0;
        // Records the first tick on which the stimulus moves past k; 0 means it is still waiting.
        for (int i = 1; i <= ticks && answered == 0; ++i) {
            step(controlsAt(presses, i));
            if (logic_->stimulus() != k)
                answered = i;
        }
        QCOMPARE(answered, answeredAt);
        QCOMPARE(events_.size(), 2); // the two speeds' ends, nothing more
        const Rmc1Results::Autotempo& a = logic_->results().autotempo;
        const Rmc1Results::Trial& t = a.trials[size_t(k - 1)];
        QCOMPARE(t.seconds, seconds);
        QCOMPARE(t.errors, errors);
        QCOMPARE(minus(counts(a), before), added);
        QCOMPARE(a.total, (k - 1) * 0.1 + seconds);
    }

    // In autotempo, the error display and lamps 1 and 3 stay up until the right set comes. In
    // dynamic adaptation, the first tick after ShowTick with nothing pressed clears the error.
    void autotempoErrorKeepsTheStimulusLit() {
        reachAutotempo();
        run({}, Rmc1Logic::ShowTick);
        QCOMPARE(logic_->litLamps(), quint8(0b0101));
        run({{4, 0b0010}}, 4);
        QVERIFY(logic_->errorShown());
        for (int c = 2; c <= Rmc1Logic::ShowTick + 5; ++c) {
            step();
            QCOMPARE(logic_->litLamps(), quint8(0b0101));
            QVERIFY(logic_->errorShown());
        }
        // The right set moves to stimulus 2, and the next tick is blank with the error gone.
        step(0b0101);
        QCOMPARE(logic_->stimulus(), 2);
        step();
        QCOMPARE(logic_->litLamps(), quint8(0));
        QVERIFY(!logic_->errorShown());
    }

    // Exercise, speed 1, speed 2 and autotempo with a known pattern; every value worked out by hand.
    void wholeFond() {
        fresh();
        logic_->startExercise(); // stimulus 1 missed, then right: passed on 8
        // Stimulus 1 gets nothing; 2 to 8 get their expected controls on tick 51. The exercise
        // ends on 8, taking 8 x 5.51 = 44.08 s.
        for (int k = 1; k <= 8; ++k)
            run(k == 1 ? Presses{} : Presses{{51, Rmc1Stimulus::exercise()[size_t(k - 1)].expected()}}, 551);
        QCOMPARE(step(), Event::ExercisePassed);

        logic_->startFond();
        // Speed 1: right at 0.5 s, except 2 (omitted), 3 (part of 124), 7 (V123 by 1-2-3), 8 (omitted after the
        // factor), 14 (V234 by 2-3-4), 15 (24 right at 0.6 s, then 1: wrong after the factor, time kept),
        // 21 (vigilance omitted), 28 and 35 (vigilance right at 0.4 s).
        runSpeed(Rmc1Logic::Speed1Pace, [](int k) -> Presses {
            switch (k) {
            case 2:
            case 8:
            case 21:
                return {};
            case 3:
                return {{40, 0b0011}};
            case 7:
                return {{41, 0b0111}};
            case 14:
                return {{41, 0b1110}};
            case 15:
                return {{61, 0b1010}, {100, 0b0001}};
            case 28:
            case 35:
                return {{41, 0b1000}};
            default:
                return fondRightAt(k, 51);
            }
        });
        QCOMPARE(events_.last(), Event::Speed1End);
        QVERIFY(!logic_->running());
        QCOMPARE(step(0b0101), Event::None); // the message is up: no tick reaches the test
        clock_.advance(60000);               // and its time belongs to no stimulus
        logic_->continueFond();
        // Speed 2: vigilance right at 0.2 s, lamps at 0.3 s, 36 omitted (after the factor).
        runSpeed(Rmc1Logic::Speed2Pace, [](int k) -> Presses {
            if (k == 36)
                return {};
            // Vigilance is answered on tick 21 (0.2 s) and lamps on tick 31 (0.3 s).
            return fondRightAt(k, Rmc1Stimulus::fond()[size_t(k - 1)].vigilance ? 21 : 31);
        });
        QCOMPARE(events_.last(), Event::Speed2End);
        clock_.advance(60000);
        logic_->continueFond();
        // Autotempo: 1 at 1.2 s; 7 (V123) by 1 first and 8 (13) by 2 first, each then right 0.5 s after the new
        // blank; 10 (134) by 1 and then 3-4; all others at 0.5 s.
        for (int k = 1; k <= Rmc1Stimulus::FondStimuli; ++k) {
            // Stimuli 7 and 8 get an error on 45, so their new blank ends on 84 and the answer on
            // 134 takes 0.5 s. Stimulus 10 completes on 90, also 0.5 s. Total: 1.2 + 37 x 0.5 =
            // 19.7.
            if (k == 1)
                answerAutotempo(k, 120);
            else if (k == 7)
                run({{45, 0b0001}, {134, 0b1000}}, 134);
            else if (k == 8)
                run({{45, 0b0010}, {134, 0b0101}}, 134);
            else if (k == 10)
                run({{50, 0b0001}, {90, 0b1100}}, 90);
            else
                answerAutotempo(k, 50);
        }
        QCOMPARE(events_, (QList<Event>{Event::ExercisePassed, Event::Speed1End, Event::Speed2End, Event::FondEnd}));
        QVERIFY(!logic_->running());

        const Rmc1Results& r = logic_->results();
        QCOMPARE(r.exercise.stimuli, 8);
        QCOMPARE(r.exercise.omitted, 1);
        QCOMPARE(r.exercise.workingTime, 44.08);

        const Rmc1Results::Speed& s1 = r.speed1;
        // Of 38 stimuli, 33 are lamps. 29 are right after losing 2 and 8 (omitted) and 3 and 15
        // (wrong), and 28 and 35 are the right vigilance.
        QCOMPARE(counts(s1), (QList<int>{29, 2, 2, 2, 1, 1, 1, 1, 1}));
        QCOMPARE(s1.reactionTimeSum(), 15.9); // 29 x 0.5 + 0.6 + 2 x 0.4
        // 35 is the 31 right answers plus 2 wrong plus 2 omitted.
        QCOMPARE(s1.ratio, 31.0 / 35);
        QCOMPARE(s1.meanReactionTime, 15.9 / 35);
        QCOMPARE(s1.rightShare, 31.0 / 38);
        QCOMPARE(s1.goodShare, 31.0 / 38);
        QCOMPARE(s1.performance, (31.0 / 38) / (15.9 / 35));
        // Of the five stimuli after the factor, 3 are right, since 8 and 15 fail. Of the 28 plain
        // lamps, 26 are right.
        QCOMPARE(s1.disturbanceRatio, (3.0 / 5) / (26.0 / 28));

        const Rmc1Results::Speed& s2 = r.speed2;
        QCOMPARE(counts(s2), (QList<int>{32, 0, 1, 5, 0, 0, 0, 0, 1}));
        QCOMPARE(s2.trials[0].seconds, 0.3);
        QCOMPARE(s2.ratio, 32.0 / 33);
        QCOMPARE(s2.meanReactionTime, 10.6 / 37); // 32 x 0.3 + 5 x 0.2
        QCOMPARE(s2.rightShare, 37.0 / 38);
        QCOMPARE(s2.goodShare, 37.0 / 38);
        QCOMPARE(s2.performance, (37.0 / 38) / (10.6 / 37));
        // Only 36 fails after the factor, and all 28 plain lamps are right: (4 / 5) / 1.
        QCOMPARE(s2.disturbanceRatio, 0.8);
        // Squares: 29 x 0.25 + 0.36 + 2 x 0.16 + 32 x 0.09 + 5 x 0.04; right answers 29 + 2 + 32 + 5.
        QCOMPARE(r.deviation, std::sqrt(11.01 / 67));

        const Rmc1Results::Autotempo& a = r.autotempo;
        // 33 right lamps and 5 right vigilance. The wrong and the error after the factor are
        // stimulus 8's, the substitution stimulus 7's.
        QCOMPARE(counts(a), (QList<int>{33, 1, 5, 1, 1}));
        QCOMPARE(a.trials[0].seconds, 1.2);
        QCOMPARE(a.trials[9].seconds, 0.5);
        QCOMPARE(a.total, 19.7);
        QCOMPARE(a.tempo, 33 / 19.7);
        QVERIFY(!a.forcedExit);

        const std::array<double, Rmc1Results::Slots> expected{
            7.0 / 8,                                           // A3
            (31.0 / 38 + 37.0 / 38 + 1) / 3,                   // A4
            (31.0 / 38 + 37.0 / 38) / 2,                       // B1
            (s1.performance + s2.performance + 36 / 19.7) / 3, // B5
            (15.9 / 35 + 10.6 / 37) / 2,                       // B4
            ((3.0 / 5) / (26.0 / 28) + 0.8) / 2,               // C1
            2.0 / 38,                                          // C2
            37.0 / 38,                                         // C4
            11.0 / 15, // C6: vigilance omitted 1, identification 1, substitution 1 and 1
            19.7,      // B6
        };
        for (int i = 0; i < Rmc1Results::Slots; ++i) {
            QCOMPARE(r.coefficients[size_t(i)].value, expected[size_t(i)]);
            QVERIFY(!r.coefficients[size_t(i)].unclassed);
        }
        QCOMPARE(r.overrideCounts(), (std::vector<int>{1, 1, 0, 1}));

        // Fields 7 to 13; field 10 holds an empty QVariant.
        const QList<QVariant> ints{8, 0, 1, QVariant(), 29, 2, 2};
        for (int f = 7; f <= 13; ++f)
            QCOMPARE(r.detailField(f), ints[f - 7]);
        QCOMPARE(r.detailField(14).toDouble(), 31.0 / 35);
        QCOMPARE(r.detailField(15), QVariant(32));
        QCOMPARE(r.detailField(16), QVariant(0));
        QCOMPARE(r.detailField(17), QVariant(1));
        QCOMPARE(r.detailField(18).toDouble(), 32.0 / 33);
        QCOMPARE(r.detailField(19), QVariant(33));
        QCOMPARE(r.detailField(20), QVariant(1));
        QCOMPARE(r.detailField(21).toDouble(), 19.7);
        QCOMPARE(r.detailField(22).toDouble(), 33 / 19.7);
        const QList<QVariant> vigilance{12, 2, 1, 1, 2, 2}; // fields 23 to 28
        for (int f = 23; f <= 28; ++f)
            QCOMPARE(r.detailField(f), vigilance[f - 23]);
        // 12 right vigilance out of 5 vigilance stimuli in each of three parts, 15.
        QCOMPARE(r.detailField(29).toDouble(), 12.0 / 15);
        QCOMPARE(r.detailField(30).toDouble(), std::sqrt(11.01 / 67));
        QCOMPARE(r.detailField(31).toDouble(), 15.9 / 35);
        QCOMPARE(r.detailField(32).toDouble(), 10.6 / 37);
        for (int f = 33; f <= 41; ++f)
            QCOMPARE(r.detailField(f).toDouble(), expected[size_t(f - 33)]);
        QCOMPARE(r.detailField(42).toDouble(), 19.7);

        const auto rows = r.vigilanceRows();
        const QStringList labels{"Corecte", "Erori subst.",       "Erori identif.",
                                 "Omise",   "Er. fact. perturb.", "Omise dupa fact. perturb."};
        // -1 marks an empty autotempo cell. Each total is the sum of the filled cells, for example
        // 2 + 5 + 5 = 12.
        const QList<QList<int>> cells{{2, 5, 5, 12}, {1, 0, 1, 2}, {1, 0, -1, 1},
                                      {1, 0, -1, 1}, {1, 0, 1, 2}, {1, 1, -1, 2}};
        for (size_t i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].label, labels[qsizetype(i)]);
            const QList<int>& c = cells[qsizetype(i)];
            QCOMPARE((QList<int>{rows[i].speed1, rows[i].speed2, rows[i].autotempo.value_or(-1), rows[i].total}), c);
        }
    }

    // Speed 1 right at 0.5 s, speed 2 untouched (it has no omission stop), autotempo left after one answer.
    void silentMinuteForcesTheExit() {
        fresh();
        logic_->startFond();
        runSpeed(Rmc1Logic::Speed1Pace, [](int k) { return fondRightAt(k, 51); });
        logic_->continueFond();
        runSpeed(Rmc1Logic::Speed2Pace, [](int) { return Presses{}; });
        QCOMPARE(events_, (QList<Event>{Event::Speed1End, Event::Speed2End}));
        logic_->continueFond();
        answerAutotempo(1, 50);
        // After the one answer, MinuteTicks quiet ticks raise no event, and the next tick forces
        // the exit.
        run({}, Rmc1Logic::MinuteTicks);
        QCOMPARE(events_.size(), 2);
        QCOMPARE(step(), Event::ForcedExit);
        QVERIFY(!logic_->running());

        const Rmc1Results& r = logic_->results();
        // With nothing pressed in speed 2, all 33 lamp stimuli and all 5 vigilance stimuli are
        // omitted.
        QCOMPARE(r.speed2.omitted, 33);
        QCOMPARE(r.speed2.vigilanceOmitted, 5);
        QCOMPARE(r.speed2.meanReactionTime, 0.0); // not 0 / 0
        QCOMPARE(r.detailField(32).toDouble(), 0.0);
        // After a forced exit the autotempo counts, total and tempo read 0, even though stimulus 1
        // was answered.
        QCOMPARE(counts(r.autotempo), (QList<int>{0, 0, 0, 0, 0}));
        QCOMPARE(r.autotempo.total, 0.0);
        QCOMPARE(r.autotempo.tempo, 0.0);
        QVERIFY(r.autotempo.forcedExit);
        // Only speed 1's 38 answers at 0.5 s are right: 38 x 0.25 over 38 - 1. This is the same
        // count-less-one divisor as 11.01 / 67 in wholeFond.
        QCOMPARE(r.deviation, std::sqrt(38 * 0.25 / 37));
        QCOMPARE(r.overrideCounts(), (std::vector<int>{0, 0, 0, 5}));

        struct Expected {
            Slot slot;
            double value;
            bool unclassed;
        };
        const QList<Expected> expectations{
            {Slot::A4, 0.0, true},  // not computed
            {Slot::B1, 0.5, false}, // (1 + 0) / 2
            {Slot::B5, 1.0, false}, // (2 + 0) / 2
            {Slot::B4, 0.5, false}, // speed 1's mean alone
            {Slot::C1, 0.5, false}, // (1 + 0) / 2
            {Slot::C2, 0.0, true},  //
            {Slot::C4, 0.0, false}, // speed 2's good share
            {Slot::C6, 0.5, false}, // (10 - 5 vigilance omissions) / 10
            {Slot::B6, 0.0, true},  //
        };
        for (const Expected& e : expectations) {
            QCOMPARE(r.coefficients[e.slot].value, e.value);
            QCOMPARE(r.coefficients[e.slot].unclassed, e.unclassed);
        }
        QCOMPARE(r.detailField(21).toDouble(), 0.0);
        QCOMPARE(r.detailField(22).toDouble(), 0.0);
        QCOMPARE(r.detailField(42).toDouble(), 0.0);
    }

    // What the end of FOND makes of speeds and an autotempo that measured nothing.
    void unmeasuredValuesAreNotClassed_data() {
        QTest::addColumn<double>("speed1"); // the one timed answer's reaction time; 0: nothing pressed
        QTest::addColumn<double>("speed2");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<double>("b4");
        QTest::addColumn<QList<int>>("unclassed");
        QTest::newRow("both speeds timed") << 0.4 << 0.6 << 20.0 << false << 0.5 << QList<int>{};
        QTest::newRow("speed 2 empty") << 0.4 << 0.0 << 20.0 << false << 0.4 << QList<int>{};
        QTest::newRow("speed 1 empty") << 0.0 << 0.6 << 20.0 << false << 0.6 << QList<int>{};
        QTest::newRow("no timed answer") << 0.0 << 0.0 << 20.0 << false << 0.0 << QList<int>{Slot::B4};
        QTest::newRow("no autotempo time") << 0.4 << 0.6 << 0.0 << false << 0.5 << QList<int>{Slot::B6};
        QTest::newRow("forced exit") << 0.4 << 0.6 << 0.0 << true << 0.5 << QList<int>{Slot::A4, Slot::C2, Slot::B6};
        QTest::newRow("forced exit, nothing timed")
            << 0.0 << 0.0 << 0.0 << true << 0.0 << QList<int>{Slot::A4, Slot::B4, Slot::C2, Slot::B6};
    }
    void unmeasuredValuesAreNotClassed() {
        QFETCH(double, speed1);
        QFETCH(double, speed2);
        QFETCH(double, total);
        QFETCH(bool, forced);
        QFETCH(double, b4);
        QFETCH(QList<int>, unclassed);
        Rmc1Results r;
        // Each speed gets one right lamp timed at t when t > 0, and none otherwise. Every other
        // lamp stimulus and every vigilance stimulus is omitted before compute() derives that
        // speed's figures.
        for (auto [s, t] : {std::pair{&r.speed1, speed1}, std::pair{&r.speed2, speed2}}) {
            s->rightLamp = t > 0 ? 1 : 0;
            s->omitted = Rmc1Stimulus::FondLampStimuli - s->rightLamp;
            s->vigilanceOmitted = Rmc1Stimulus::FondVigilanceStimuli;
            s->trials[0].seconds = t;
            s->compute();
        }
        // Autotempo has 33 lamps and 5 vigilance right only when a total time is given.
        r.autotempo.rightLamp = total > 0 ? 33 : 0;
        r.autotempo.rightVigilance = total > 0 ? 5 : 0;
        r.autotempo.total = total;
        r.autotempo.forcedExit = forced;
        r.computeFond();
        // B4 per row: 0.4 and 0.6 give 0.5, one empty speed leaves the other's value, and with
        // none timed it is 0 and unclassed.
        QCOMPARE(r.coefficients[Slot::B4].value, b4);
        for (int i = 0; i < Rmc1Results::Slots; ++i) {
            // Every coefficient must be finite even when its inputs are zero, and marked unclassed
            // exactly when the row lists it.
            QVERIFY2(std::isfinite(r.coefficients[size_t(i)].value), qPrintable(Rmc1Results::slotCode(Slot(i))));
            QCOMPARE(r.coefficients[size_t(i)].unclassed, unclassed.contains(i));
        }
        for (int f = Rmc1Results::FirstDetailField; f <= Rmc1Results::LastDetailField; ++f)
            QVERIFY(f == 10 || std::isfinite(r.detailField(f).toDouble()));
        QVERIFY(std::isfinite(r.autotempo.tempo));
    }
};

QTEST_GUILESS_MAIN(TestRmc1Logic)
#include "tst_rmc1logic.moc"
