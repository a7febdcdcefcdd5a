#include "core/TrLogic.h"
#include "domain/Clock.h"

#include <QTest>

// The TR test tick by tick, with the foreperiods drawn by the test: every trial's lights come on at tick 101
// (1000 ms) and its decision falls on tick 26.
class TestTrLogic : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedRandom> random_;
    std::unique_ptr<TrLogic> logic_;

    void startWithShortForeperiods() {
        random_ = std::make_unique<ScriptedRandom>();
        for (int i = 0; i < 80; ++i)
            random_->enqueue(0);
        logic_ = std::make_unique<TrLogic>(*random_);
        logic_->start();
    }
    // Ticks until the trial tick counter reaches n (1-based within the trial), the button up on the way.
    void tickTo(int n) {
        for (int guard = 0; guard < 1000; ++guard) {
            logic_->tick(false);
            if (logic_->trialTick() == n)
                return;
        }
        QFAIL("never reached that tick");
    }
    // A correct reaction of rt ticks to the current trial's lights.
    void react(int rt) {
        tickTo(101);
        QVERIFY(logic_->lightsOn());
        for (int i = 0; i < rt - 2; ++i)
            logic_->tick(false);
        logic_->tick(true);
        QCOMPARE(logic_->trialTick(), 0); // a reaction ends the trial at once
    }
    // The window runs out: tick 301 ends the trial.
    void noReaction() {
        tickTo(300);
        logic_->tick(false);
        QCOMPARE(logic_->trialTick(), 0);
    }
    // The button down from tick 90 of the trial until the reaction is counted.
    void holdFromBeforeOnset() {
        tickTo(89);
        for (int guard = 0; guard < 100 && logic_->trialTick() != 0; ++guard)
            logic_->tick(true);
        QCOMPARE(logic_->trialTick(), 0);
    }

private slots:
    void foreperiodAndDecisionTicks() {
        ScriptedRandom random;
        random.enqueue(7);
        TrLogic logic(random);
        logic.start();
        QCOMPARE(logic.tick(false), TrLogic::Event::LightsOff);
        QCOMPARE(logic.onsetTick(), 450); // 4500 ms: the largest drawn
        for (int n = 2; n <= 450; ++n)
            QCOMPARE(logic.tick(false), TrLogic::Event::None);
        QCOMPARE(logic.tick(false), TrLogic::Event::LightsOn);
        QCOMPARE(logic.stimulus(), 1);
    }

    void pressOneTickAfterTheLightsIsTwoTicks() {
        startWithShortForeperiods();
        tickTo(101);
        logic_->tick(true);
        QCOMPARE(logic_->correct(), 1);
        QCOMPARE(logic_->reactionTime(1), 2);
        QCOMPARE(logic_->lastReactionTime(), 2);
    }

    void pressHeldFromBeforeTheOnsetCountsTwice() {
        startWithShortForeperiods();
        holdFromBeforeOnset();
        QCOMPARE(logic_->anticipated(), 1);
        QCOMPARE(logic_->correct(), 1);
        QCOMPARE(logic_->reactionTime(1), 2);
        QCOMPARE(logic_->stimulus(), 1);
    }

    void latePressInTheNextForeperiodsFirstQuarter() {
        startWithShortForeperiods();
        noReaction(); // stimulus 1 unanswered within 200 ticks
        tickTo(9);
        logic_->tick(true); // tick 10 of the next trial, before its decision at 26
        tickTo(26);
        QCOMPARE(logic_->late(), 1);
        QCOMPARE(logic_->omitted(), 0);
        QCOMPARE(logic_->omissionStreak(), 0);
        QCOMPARE(logic_->stimulus(), 2);
    }

    void tenOmissionsInARowStopTheTest() {
        startWithShortForeperiods();
        TrLogic::Event last = TrLogic::Event::None;
        for (int i = 0; i < 20000 && last != TrLogic::Event::EquipmentFailure; ++i)
            last = logic_->tick(false);
        QCOMPARE(last, TrLogic::Event::EquipmentFailure);
        QCOMPARE(logic_->omitted(), 10);
        QCOMPARE(logic_->stimulus(), 11);
        QVERIFY(!logic_->running());
        QCOMPARE(logic_->tick(true), TrLogic::Event::None); // nothing more happens
    }

    void mouseClickIsOnePress() {
        startWithShortForeperiods();
        tickTo(101);
        logic_->click();
        logic_->tick(false);
        QCOMPARE(logic_->correct(), 1);
        QCOMPARE(logic_->reactionTime(1), 2);
    }

    void exactlyOneCorrectReaction() {
        std::array<int, TrLogic::Stimuli> times{};
        times[7] = 31;
        const TrResults r = TrLogic::compute(times, 1, 0, 0, 49);
        QCOMPARE(r.deviation, 0.0);
        QCOMPARE(r.intervalPercents, std::vector<int>{100});
        QCOMPARE(r.integerMean, 31);
        QCOMPARE(r.meanSeconds, 0.31);
        QCOMPARE(r.goodShare, 0.02);
        QCOMPARE(r.typologyPercents, (std::array<int, 3>{0, 100, 0}));
    }

    void typologyBoundaries() {
        std::array<int, TrLogic::Stimuli> times{};
        times[0] = 22;
        times[1] = 23;
        times[2] = 32;
        times[3] = 33;
        const TrResults r = TrLogic::compute(times, 4, 0, 0, 46);
        QCOMPARE(r.typologyPercents, (std::array<int, 3>{25, 50, 25}));
    }

    void roundsHalvesToEven_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<long long>("expected");
        QTest::newRow("37.5") << 37.5 << 38LL;
        QTest::newRow("62.5") << 62.5 << 62LL;
        QTest::newRow("45.5") << 45.5 << 46LL;
        QTest::newRow("2.5") << 2.5 << 2LL;
        QTest::newRow("2.51") << 2.51 << 3LL;
    }
    void roundsHalvesToEven() {
        QFETCH(double, value);
        QFETCH(long long, expected);
        QCOMPARE(TrLogic::roundHalfEven(value), expected);
    }

    void decisionTickRoundsHalfToEven() {
        // 1500 ms: onset 150, decision round(37.5) = 38; 2500 ms: onset 250, decision round(62.5) = 62.
        for (auto [choice, decision] : {std::pair{1, 38}, std::pair{3, 62}}) {
            ScriptedRandom random;
            random.enqueue(0);
            random.enqueue(choice);
            TrLogic logic(random);
            logic.start();
            for (int i = 0; i < 101; ++i)
                logic.tick(false);
            logic.tick(true); // stimulus 1 answered; the next trial starts
            int n = 0;
            while (logic.stimulus() == 1) {
                logic.tick(false);
                ++n;
            }
            QCOMPARE(n, decision + 1);
        }
    }

    // Fifty trials with a known pattern, worked out by hand: stimulus i answered after 20 + i ticks, except
    // stimulus 10 (no reaction: an omission) and stimulus 20 (held from before the onset: anticipated, then
    // correct at 2 ticks).
    void wholeFond() {
        startWithShortForeperiods();
        for (int i = 1; i <= TrLogic::Stimuli; ++i) {
            if (i == 10) {
                noReaction();
            } else if (i == 20) {
                holdFromBeforeOnset();
            } else {
                react(20 + i);
            }
        }
        TrLogic::Event e = TrLogic::Event::None;
        for (int guard = 0; guard < 100 && e != TrLogic::Event::Finished; ++guard)
            e = logic_->tick(false);
        QCOMPARE(e, TrLogic::Event::Finished);

        const TrResults& r = logic_->results();
        QCOMPARE(r.correct, 49);
        QCOMPARE(r.anticipated, 1);
        QCOMPARE(r.late, 0);
        QCOMPARE(r.omitted, 1);
        QCOMPARE(r.sum, 2207LL); // 21 + ... + 70 = 2275, less 30 and 40, plus 2
        QCOMPARE(r.integerMean, 45);
        QCOMPARE(r.exactMean, 2207.0 / 49);
        QCOMPARE(r.meanSeconds, 2207.0 / 4900);
        QCOMPARE(r.goodShare, 0.96);
        QCOMPARE(r.performance, 0.96 / (2207.0 / 4900));
        QCOMPARE(r.deviation, std::sqrt(111429.0 / 48)); // squares: 113925 - 900 - 1600 + 4
        QCOMPARE(r.maximum, 70);
        QCOMPARE(r.minimum, 2);
        // k = round(3.22 log10 49 + 1) = 6, w = round(68 / 6) = 11; 70 > 2 + 66 so k = 7.
        QCOMPARE(r.intervalWidth, 11);
        QCOMPARE(r.intervalPercents, (std::vector<int>{2, 6, 20, 20, 22, 22, 6}));
        QCOMPARE(r.typologyPercents, (std::array<int, 3>{6, 18, 76}));
        QCOMPARE(logic_->reactionTime(10), 0);
        QCOMPARE(logic_->reactionTime(20), 2);
        QCOMPARE(logic_->reactionTime(50), 70);
    }
};

QTEST_GUILESS_MAIN(TestTrLogic)
#include "tst_trlogic.moc"
