#include "core/Rne1Logic.h"
#include "domain/Clock.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

using Keys = Rne1Logic::Keys;
using Event = Rne1Logic::Event;
using Side = Rne1Logic::CarSide;
using Counts = Rne1Results::Counts;

// Keys of one trial, by the trial tick b on whose status read they are down.
struct TrialPlan {
    QList<int> main;
    QList<int> own;   // the button of the trial's car
    QList<int> other; // the other car button
    bool holdMain = false;
    int reaction = 0; // the main button down on tick f + reaction, whatever the trial's foreperiod f
};

static QList<int> ticks(int from, int to) {
    QList<int> l;
    for (int b = from; b <= to; ++b)
        l.append(b);
    return l;
}

static QByteArray countsText(const Counts& c) {
    return QByteArray::number(c.correct) + ' ' + QByteArray::number(c.anticipated) + ' ' +
           QByteArray::number(c.omitted) + " | " + QByteArray::number(c.carCorrect) + ' ' +
           QByteArray::number(c.carErrors) + ' ' + QByteArray::number(c.carOmitted);
}

// The RNE1 test tick by tick, with the foreperiods and car sides drawn by the test and a millisecond clock moved
// 10 ms before every tick, as the manual test clock does.
class TestRne1Logic : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedRandom> random_;
    std::unique_ptr<ManualClock> clock_;
    std::unique_ptr<Rne1Logic> logic_;
    qint64 stepMs_ = 10;
    Event last_ = Event::None;
    Side trialSide_ = Side::None;
    int trialForeperiod_ = 0;

    Event step(Keys keys = {}) {
        clock_->advance(stepMs_);
        return last_ = logic_->tick(keys);
    }
    void draw(std::initializer_list<int> values) {
        for (int v : values)
            random_->enqueue(v);
    }
    // Runs one trial from its first tick to its last; returns its ticks.
    int runTrial(const TrialPlan& p) {
        int n = 0;
        do {
            const int b = logic_->trialTick() + 1;
            const bool own = p.own.contains(b), other = p.other.contains(b);
            Keys k;
            k.main =
                p.holdMain || p.main.contains(b) || (p.reaction > 0 && b > 1 && b == trialForeperiod_ + p.reaction);
            k.a = (trialSide_ == Side::Left && own) || (trialSide_ == Side::Right && other);
            k.b = (trialSide_ == Side::Right && own) || (trialSide_ == Side::Left && other);
            step(k);
            if (b == 1) {
                trialSide_ = logic_->carShown();
                trialForeperiod_ = logic_->foreperiod();
            }
            ++n;
        } while (logic_->running() && logic_->trialTick() != 0 && n < 1000);
        return n;
    }
    // Trials answered one tick after the light went out (f + 2), their cars answered at tick 40.
    void runAnsweredTrials(int count) {
        for (int i = 0; i < count; ++i)
            runTrial({{}, {40}, {}, false, 2});
    }

private slots:
    void init() {
        random_ = std::make_unique<ScriptedRandom>();
        clock_ = std::make_unique<ManualClock>();
        logic_ = std::make_unique<Rne1Logic>(*random_, clock_.get());
        stepMs_ = 10;
        last_ = Event::None;
        trialSide_ = Side::None;
        trialForeperiod_ = 0;
    }

    // One trial of FOND: trial 1 for the light alone, trial 10 (after nine answered ones) for a car trial. Outcome:
    // the counts the trial added (correct anticipated omitted | car correct, car errors, car omitted), its light
    // and car times, whether "Eroare" is still shown at its end, and how many ticks it lasted.
    void trialRules_data() {
        QTest::addColumn<int>("side"); // -1 no car; 0 left, 1 right
        QTest::addColumn<int>("foreperiodMs");
        QTest::addColumn<QList<int>>("main");
        QTest::addColumn<QList<int>>("own");
        QTest::addColumn<QList<int>>("other");
        QTest::addColumn<QByteArray>("counts");
        QTest::addColumn<int>("lightTime");
        QTest::addColumn<int>("carTime");
        QTest::addColumn<bool>("error");
        QTest::addColumn<int>("ticks");

        const QList<int> none;
        // Light alone, f = 100: the light goes out on tick 101, the window is 102 to 200, the trial ends on 230.
        QTest::newRow("press first seen at f + 1")
            << -1 << 1000 << QList<int>{101} << none << none << QByteArray("1 0 0 | 0 0 0") << 2 << 0 << false << 132;
        QTest::newRow("press first seen at f + 2")
            << -1 << 1000 << QList<int>{102} << none << none << QByteArray("1 0 0 | 0 0 0") << 2 << 0 << false << 132;
        QTest::newRow("press at f + 100")
            << -1 << 1000 << QList<int>{200} << none << none << QByteArray("1 0 0 | 0 0 0") << 100 << 0 << false << 230;
        QTest::newRow("press at f + 101: nothing, not even an omission")
            << -1 << 1000 << QList<int>{201} << none << none << QByteArray("0 0 0 | 0 0 0") << 0 << 0 << false << 230;
        QTest::newRow("press only on the first read: cleared")
            << -1 << 1000 << QList<int>{1} << none << none << QByteArray("0 0 1 | 0 0 0") << 0 << 0 << false << 230;
        QTest::newRow("anticipation") << -1 << 1000 << QList<int>{50} << none << none << QByteArray("0 1 0 | 0 0 0")
                                      << 0 << 0 << false << 230;
        QTest::newRow("held through the light change")
            << -1 << 1000 << ticks(50, 130) << none << none << QByteArray("0 1 0 | 0 0 0") << 0 << 0 << false << 230;
        QTest::newRow("30-tick pause after a correct reaction")
            << -1 << 1000 << QList<int>{120} << none << none << QByteArray("1 0 0 | 0 0 0") << 20 << 0 << false << 150;
        QTest::newRow("1500 ms, 256 reads down: no omission")
            << -1 << 1500 << ticks(2, 257) << none << none << QByteArray("0 1 0 | 0 0 0") << 0 << 0 << false << 280;

        // Car trials, the light answered at f + 2 unless the row says otherwise.
        const QList<int> answered{102};
        QTest::newRow("car answered at b") << 0 << 1000 << answered << QList<int>{40} << none
                                           << QByteArray("1 0 0 | 1 0 0") << 2 << 40 << false << 132;
        QTest::newRow("car answered on the light's last tick")
            << 1 << 1000 << answered << QList<int>{100} << none << QByteArray("1 0 0 | 1 0 0") << 2 << 100 << false
            << 132;
        QTest::newRow("wrong car button, then the right one")
            << 0 << 1000 << answered << QList<int>{40} << QList<int>{30} << QByteArray("1 0 0 | 0 1 0") << 2 << 0
            << true << 132;
        QTest::newRow("car button in the response window") << 1 << 1000 << QList<int>{150} << QList<int>{120} << none
                                                           << QByteArray("1 0 0 | 0 1 0") << 50 << 0 << true << 180;
        QTest::newRow("car button first seen as the light goes out")
            << 0 << 1000 << answered << QList<int>{101} << none << QByteArray("1 0 0 | 0 1 0") << 2 << 0 << true << 132;
        QTest::newRow("no car button") << 0 << 1500 << QList<int>{152} << none << none << QByteArray("1 0 0 | 0 0 1")
                                       << 2 << 0 << false << 182;
        QTest::newRow("A and B on one tick, car left") << 0 << 1000 << answered << QList<int>{40} << QList<int>{40}
                                                       << QByteArray("1 0 0 | 1 0 0") << 2 << 40 << false << 132;
        QTest::newRow("A and B on one tick, car right") << 1 << 1000 << answered << QList<int>{40} << QList<int>{40}
                                                        << QByteArray("1 0 0 | 1 0 0") << 2 << 40 << false << 132;
        // After a correct reaction only the pause is left, and no rule reads the car buttons in it.
        QTest::newRow("car button in the pause: neither error nor omission")
            << 0 << 1000 << answered << QList<int>{215} << none << QByteArray("1 0 0 | 0 0 0") << 2 << 0 << false
            << 132;
    }
    void trialRules() {
        QFETCH(int, side);
        QFETCH(int, foreperiodMs);
        QFETCH(QList<int>, main);
        QFETCH(QList<int>, own);
        QFETCH(QList<int>, other);
        QFETCH(QByteArray, counts);
        QFETCH(int, lightTime);
        QFETCH(int, carTime);
        QFETCH(bool, error);
        QFETCH(int, ticks);

        const int fp = foreperiodMs == 1000 ? 0 : 1;
        if (side < 0) {
            draw({fp});
        } else {
            for (int i = 0; i < 9; ++i)
                draw({0});
            draw({side, fp});
        }
        logic_->startFond();
        if (side >= 0)
            runAnsweredTrials(9);
        const Counts before = logic_->fondRecords().counts;
        const int n = runTrial({main, own, other});

        QCOMPARE(trialSide_, side < 0 ? Side::None : side == 0 ? Side::Left : Side::Right);
        QCOMPARE(trialForeperiod_, foreperiodMs / 10);
        const Counts& after = logic_->fondRecords().counts;
        const Counts added{after.correct - before.correct,     after.anticipated - before.anticipated,
                           after.omitted - before.omitted,     after.carCorrect - before.carCorrect,
                           after.carErrors - before.carErrors, after.carOmitted - before.carOmitted};
        QCOMPARE(countsText(added), counts);
        const int t = logic_->trial();
        QCOMPARE(logic_->fondRecords().lightTimes[std::size_t(t - 1)], lightTime);
        QCOMPARE(logic_->fondRecords().omissions[std::size_t(t - 1)], added.omitted == 1);
        if (side >= 0) {
            QCOMPARE(logic_->cars(), 1);
            QCOMPARE(logic_->fondRecords().carTimes[0], carTime);
            QCOMPARE(logic_->fondRecords().carOmissions[0], added.carOmitted == 1);
        }
        QCOMPARE(logic_->errorShown(), error);
        QCOMPARE(n, ticks);
        QVERIFY(random_->exhausted());
    }

    void mousePressIsAMainPress() {
        logic_->click(); // no phase runs: nothing to count
        QCOMPARE(logic_->mainPresses(), 0);
        draw({0});
        logic_->startFond();
        for (int b = 1; b <= 150; ++b)
            step();
        logic_->click();
        step();
        QCOMPARE(logic_->fondRecords().counts.correct, 1);
        QCOMPARE(logic_->fondRecords().lightTimes[0], 51);
    }

    void panelFollowsTheTrial() {
        draw({0, 0, 0, 0});
        logic_->startAdaptation();
        QVERIFY(!logic_->lightOn());
        runAnsweredTrials(2);
        QCOMPARE(step(), Event::TrialStarted); // trial 3: a car on the left
        QVERIFY(logic_->lightOn());
        QCOMPARE(logic_->carShown(), Side::Left);
        QVERIFY(!logic_->errorShown());
        for (int b = 2; b < 10; ++b)
            QCOMPARE(step(), Event::None);
        QCOMPARE(step({false, false, true}), Event::CarError);
        QVERIFY(logic_->errorShown());
        QCOMPARE(logic_->carShown(), Side::Left);
        for (int b = 11; b <= 100; ++b)
            QCOMPARE(step({false, true, false}), Event::None); // the right button now changes nothing
        QCOMPARE(step(), Event::LightOut);
        QVERIFY(!logic_->lightOn());
        QCOMPARE(logic_->carShown(), Side::None);
        QVERIFY(logic_->errorShown());
        while (logic_->trialTick() != 0)
            step();
        QCOMPARE(step(), Event::TrialStarted); // trial 4: no car, "Eroare" gone
        QCOMPARE(logic_->carShown(), Side::None);
        QVERIFY(!logic_->errorShown());
        QCOMPARE(logic_->adaptationCounts().carErrors, 1);
    }

    void drawOrder() {
        // The dynamic adaptation draws its 16 foreperiods and nothing else: its cars are fixed.
        const QList<int> adaptationDraws{1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1};
        for (int v : adaptationDraws)
            random_->enqueue(v);
        logic_->startAdaptation();
        for (int t = 1; t <= Rne1Logic::AdaptationTrials; ++t) {
            runAnsweredTrials(1);
            QCOMPARE(trialForeperiod_, adaptationDraws[t - 1] ? 150 : 100);
            const Side car = t == 3 || t == 11 ? Side::Left : t == 7 || t == 15 ? Side::Right : Side::None;
            QCOMPARE(trialSide_, car);
        }
        QCOMPARE(last_, Event::AdaptationEnded);
        QVERIFY(random_->exhausted());

        // FOND: on a car trial the side first, then the foreperiod.
        draw({0, 1, 0, 0, 1, 0, 0, 1, 1}); // trials 1 to 9
        draw({1, 0});                      // trial 10: right, 1000 ms
        draw({0, 0, 1, 0, 1, 0, 0, 1, 1}); // trials 11 to 19
        draw({0, 1});                      // trial 20: left, 1500 ms
        logic_->startFond();
        const QList<int> foreperiods{100, 150, 100, 100, 150, 100, 100, 150, 150, 100,
                                     100, 100, 150, 100, 150, 100, 100, 150, 150, 150};
        for (int t = 1; t <= 20; ++t) {
            runAnsweredTrials(1);
            QCOMPARE(trialForeperiod_, foreperiods[t - 1]);
            QCOMPARE(trialSide_, t == 10 ? Side::Right : t == 20 ? Side::Left : Side::None);
        }
        QVERIFY(random_->exhausted());
        QCOMPARE(logic_->fondRecords().carSides[0], Side::Right);
        QCOMPARE(logic_->fondRecords().carSides[1], Side::Left);
    }

    // A3 = (16 + 4 - omissions - car omissions - anticipations - car errors) / seconds on the millisecond clock from
    // the adaptation's start to its last tick; 0 when no time passed.
    void adaptationCoefficient_data() {
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<double>("a3");
        // Trials 1 and 2 last 230 ticks, the other 14 are answered at f + 2 and last 132: 2308 ticks.
        QTest::newRow("10 ms a tick") << 10 << qint64(23080) << 16 / 23.08;
        QTest::newRow("a clock that stands still") << 0 << qint64(0) << 0.0;
    }
    void adaptationCoefficient() {
        QFETCH(int, stepMs);
        QFETCH(qint64, elapsedMs);
        QFETCH(double, a3);
        stepMs_ = stepMs;
        for (int i = 0; i < 16; ++i)
            draw({0});
        logic_->startAdaptation();
        runTrial({{50}, {}, {}});                 // 1: anticipation
        runTrial({});                             // 2: omission
        runTrial({{102}, {40}, {}});              // 3: car (left) answered
        runAnsweredTrials(3);                     // 4 to 6
        runTrial({{102}, {}, {40}});              // 7: car (right), wrong button
        runAnsweredTrials(3);                     // 8 to 10
        runTrial({{102}, {}, {}});                // 11: car (left) omitted
        runAnsweredTrials(3);                     // 12 to 14
        runTrial({{102}, {60}, {}});              // 15: car (right) answered
        QCOMPARE(runTrial({{102}, {}, {}}), 132); // 16
        QCOMPARE(last_, Event::AdaptationEnded);
        QVERIFY(!logic_->running());
        QCOMPARE(countsText(logic_->adaptationCounts()), QByteArray("14 1 1 | 2 1 1"));
        QCOMPARE(logic_->adaptationElapsedMs(), elapsedMs);
        QCOMPARE(logic_->adaptationCoefficient(), a3);
        QCOMPARE(countsText(logic_->fondRecords().counts), QByteArray("0 0 0 | 0 0 0")); // kept apart
        QCOMPARE(logic_->fondRecords().lightTimes[2], 0);
    }

    void omittedFirstTrials_data() {
        QTest::addColumn<int>("omitted");
        QTest::addColumn<bool>("stops");
        QTest::newRow("ten: the equipment gives nothing") << 10 << true;
        QTest::newRow("nine, the tenth answered") << 9 << false;
    }
    void omittedFirstTrials() {
        QFETCH(int, omitted);
        QFETCH(bool, stops);
        for (int i = 0; i < 12; ++i) // nine foreperiods, trial 10's side and foreperiod, trial 11's foreperiod
            draw({0});
        logic_->startFond();
        for (int t = 1; t <= 10; ++t) {
            if (t <= omitted)
                QCOMPARE(runTrial({}), 230);
            else
                runTrial({{102}, {}, {}});
            if (t < 10)
                QCOMPARE(last_, Event::None);
        }
        QCOMPARE(logic_->earlyOmissions(), omitted);
        QCOMPARE(last_, stops ? Event::EquipmentFailure : Event::None);
        QCOMPARE(logic_->running(), !stops);
        QCOMPARE(logic_->equipmentFailed(), stops);
        QVERIFY(!logic_->fondCompleted());
        QVERIFY(logic_->results().light.times.empty()); // nothing computed, nothing to store
        QCOMPARE(step({true, true, true}), stops ? Event::None : Event::TrialStarted);
        QCOMPARE(logic_->trial(), stops ? 10 : 11);
    }

    // The main button down on every read from the dynamic adaptation's first tick to FOND's end: every trial is an
    // anticipation and every car an omission.
    void mainButtonHeldThroughout() {
        for (int i = 0; i < 16; ++i)
            draw({1});
        logic_->startAdaptation();
        for (int t = 1; t <= 16; ++t)
            QCOMPARE(runTrial({{}, {}, {}, true}), 280);
        QCOMPARE(last_, Event::AdaptationEnded);
        QCOMPARE(countsText(logic_->adaptationCounts()), QByteArray("0 16 0 | 0 0 4"));
        QCOMPARE(logic_->adaptationElapsedMs(), qint64(16 * 280 * 10));
        QCOMPARE(logic_->adaptationCoefficient(), 0.0); // (20 - 0 - 4 - 16 - 0) / 44.8

        for (int t = 1; t <= Rne1Logic::FondTrials; ++t) {
            if (t % 10 == 0)
                draw({t / 10 % 2});
            draw({1});
        }
        logic_->startFond();
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t)
            QCOMPARE(runTrial({{}, {}, {}, true}), 280);
        QCOMPARE(last_, Event::FondEnded);
        QVERIFY(logic_->fondCompleted());
        QVERIFY(random_->exhausted());
        QCOMPARE(logic_->mainPresses(), 279);
        QCOMPARE(logic_->earlyOmissions(), 0);

        const Rne1Results& r = logic_->results();
        QCOMPARE(countsText(r.counts), QByteArray("0 200 0 | 0 0 20"));
        QCOMPARE(r.cars, 20);
        for (const Rne1Results::Series* s : {&r.light, &r.car}) {
            QCOMPARE(s->correct, 0);
            QCOMPARE(s->sum, 0LL);
            QCOMPARE(s->integerMean, 0);
            QCOMPARE(s->deviation, 0.0);
            QCOMPARE(s->maximum, 0);
            QCOMPARE(s->minimum, 0);
            QCOMPARE(s->upperLimit, 0);
            QCOMPARE(s->lowerLimit, 0);
            QVERIFY(std::all_of(s->beyondLimits.begin(), s->beyondLimits.end(), [](int t) { return t == 0; }));
        }
        QCOMPARE(r.light.times.size(), std::size_t(200));
        QCOMPARE(r.car.times.size(), std::size_t(20));
        QCOMPARE(r.light.omitted(), 0);
        QCOMPARE(r.car.intervals[0].omitted, 5);
        QCOMPARE(r.car.intervals[1].omitted, 10);
        QCOMPARE(r.car.intervals[2].omitted, 5);

        QCOMPARE(r.b1, 0.0); // (220 - 0 - 20 - 200 - 0) / 220
        QCOMPARE(r.b2, 0.0); // no correct reaction: no result, not classed
        QVERIFY(!r.b2Valid);
        QCOMPARE(r.b5, 0.0); // B2 is not above 0
        QCOMPARE(r.c3, 0.0); // (200 - 0 - 200) / 200
        QCOMPARE(r.c1, 0.0); // the vigilance is not above 0
        QCOMPARE(r.c5, 0.0); // no correct reaction in the first interval
        QCOMPARE(r.c6, 0.0); // (20 - 20 - 0) / 20
        QCOMPARE(r.a3, 0.0);
        const auto slotList = r.slotValues();
        for (std::size_t i = 0; i < slotList.size(); ++i) {
            QCOMPARE(slotList[i].value, 0.0);
            QCOMPARE(slotList[i].classed, i != 1);
        }
        QCOMPARE(r.c1OverrideCounts(), (std::array<int, 2>{20, 0}));
        const std::array<int, 30> fields{200, 0, 0,  0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 5,
                                         10,  5, 20, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0};
        QCOMPARE(r.detailIntegers(), fields);
        QCOMPARE(r.detailNumbers(), (std::array<double, 9>{}));
    }

    // Two dynamic adaptations (the first with no press at all, the second answered throughout), then a FOND whose
    // every count, time and value below is worked out by hand.
    void knownFond() {
        for (int i = 0; i < 32; ++i)
            draw({0});
        logic_->startAdaptation();
        for (int t = 1; t <= 16; ++t)
            runTrial({});
        QCOMPARE(logic_->adaptationCoefficient(), 0.0);
        QCOMPARE(logic_->cars(), 4);
        logic_->startAdaptation();
        runAnsweredTrials(16);
        QCOMPARE(last_, Event::AdaptationEnded);
        QCOMPARE(logic_->adaptationCoefficient(), 20 / 21.12); // 16 trials of 132 ticks

        // Foreperiods of 1500 ms on every seventh trial; cars 3, 6, 9, ... on the right.
        QMap<int, int> carSide;
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t) {
            if (t % 10 == 0) {
                carSide[t / 10] = t / 10 % 3 == 0 ? 1 : 0;
                draw({carSide[t / 10]});
            }
            draw({t % 7 == 0 ? 1 : 0});
        }
        // Light: omissions on trials 3, 60-62 and 160-163, anticipations on 4 and 70, times of 30 but for these.
        const QMap<int, int> lightTimes{{10, 47}, {11, 48}, {20, 19},  {80, 15}, {81, 14},
                                        {82, 90}, {90, 75}, {91, 100}, {170, 2}};
        const QList<int> omitted{3, 60, 61, 62, 160, 161, 162, 163};
        // Cars: 2 and 18 unanswered, 3 the wrong button first, 8 a button after the light went out.
        const QMap<int, int> carTimes{{1, 20}, {4, 30},  {5, 41},  {6, 25},  {7, 25},  {9, 25},  {10, 60}, {11, 25},
                                      {12, 2}, {13, 25}, {14, 25}, {15, 25}, {16, 30}, {17, 30}, {19, 35}, {20, 65}};
        logic_->startFond();
        for (int t = 1; t <= Rne1Logic::FondTrials; ++t) {
            const int f = t % 7 == 0 ? 150 : 100;
            TrialPlan p;
            if (t == 4 || t == 70)
                p.main = {50};
            else if (!omitted.contains(t))
                p.main = {f + lightTimes.value(t, 30)};
            if (t % 10 == 0) {
                const int car = t / 10;
                if (carTimes.contains(car))
                    p.own = {carTimes[car]};
                if (car == 3) {
                    p.other = {10};
                    p.own = {30};
                }
                if (car == 8)
                    p.own = {f + 5};
            }
            runTrial(p);
        }
        QCOMPARE(last_, Event::FondEnded);
        QVERIFY(random_->exhausted());
        QCOMPARE(logic_->cars(), 20); // numbered afresh: not 28 after the two adaptations' 8 cars
        for (int k = 1; k <= 20; ++k) {
            QCOMPARE(logic_->fondRecords().carSides[std::size_t(k - 1)], carSide[k] ? Side::Right : Side::Left);
            QCOMPARE(logic_->fondRecords().carTimes[std::size_t(k - 1)], carTimes.value(k, 0));
            QCOMPARE(logic_->fondRecords().carOmissions[std::size_t(k - 1)], k == 2 || k == 18);
        }

        const Rne1Results& r = logic_->results();
        QCOMPARE(countsText(r.counts), QByteArray("190 2 8 | 16 2 2"));
        QCOMPARE(r.cars, 20);

        // Light. Trials 1-50: 48 reactions, 45 x 30 + 47 + 48 + 19 = 1464, mean 30.5 -> 30 (halves to even).
        // 51-150: 96 reactions, 91 x 30 + 15 + 14 + 90 + 75 + 100 = 3024, mean 31.5 -> 32. 151-200: 46 reactions,
        // 45 x 30 + 2 = 1352, mean 29.39 -> 29. All: 5840 / 190 = 30.74 -> 31.
        // Squares: 45374 + 106046 + 40504 = 191924; sd = sqrt(191924 / 189) = 31.87; round(15.93) = 16.
        // Limits 31 + 16 = 47 (itself within) and 31 - 16 = 15 (itself within).
        const Rne1Results::Series& l = r.light;
        QCOMPARE(l.correct, 190);
        QCOMPARE(l.sum, 5840LL);
        QCOMPARE(l.integerMean, 31);
        QCOMPARE(l.deviation, std::sqrt(191924.0 / 189));
        QCOMPARE(l.upperLimit, 47);
        QCOMPARE(l.lowerLimit, 15);
        QCOMPARE(l.maximum, 100);
        QCOMPARE(l.minimum, 2);
        QCOMPARE(l.times[9], 47);
        QCOMPARE(l.beyondLimits[9], 0);   // mean + round(sd / 2): within
        QCOMPARE(l.beyondLimits[10], 48); // one tick more: beyond
        QCOMPARE(l.beyondLimits[79], 0);
        QCOMPARE(l.beyondLimits[80], 14);
        QCOMPARE(int(std::count_if(l.beyondLimits.begin(), l.beyondLimits.end(), [](int t) { return t != 0; })), 6);
        const std::array<std::array<long long, 9>, 3> lightIntervals{{
            // first, last, correct, omitted, mean, above count, above sum, below count, below sum
            {1, 50, 48, 1, 30, 1, 48, 0, 0},
            {51, 150, 96, 3, 32, 3, 265, 1, 14},
            {151, 200, 46, 4, 29, 0, 0, 1, 2},
        }};
        // Cars: 1-5: 20, 30, 41 -> 91 / 3 = 30; 6-15: 7 x 25 + 60 + 2 = 237 / 9 = 26.3 -> 26; 16-20: 30 + 30 + 35
        // + 65 = 160 / 4 = 40. All: 488 / 16 = 30.5 -> 30; squares 18210, sd = sqrt(18210 / 15) = 34.84,
        // round(17.42) = 17: limits 47 and 13.
        const Rne1Results::Series& c = r.car;
        QCOMPARE(c.correct, 16);
        QCOMPARE(c.sum, 488LL);
        QCOMPARE(c.integerMean, 30);
        QCOMPARE(c.deviation, std::sqrt(1214.0));
        QCOMPARE(c.upperLimit, 47);
        QCOMPARE(c.lowerLimit, 13);
        QCOMPARE(c.maximum, 65);
        QCOMPARE(c.minimum, 2);
        const std::array<std::array<long long, 9>, 3> carIntervals{{
            {1, 5, 3, 1, 30, 0, 0, 0, 0},
            {6, 15, 9, 0, 26, 1, 60, 1, 2},
            {16, 20, 4, 1, 40, 1, 65, 0, 0},
        }};
        for (std::size_t i = 0; i < 3; ++i) {
            for (const auto& [in, want] :
                 {std::pair{l.intervals[i], lightIntervals[i]}, std::pair{c.intervals[i], carIntervals[i]}}) {
                const std::array<long long, 9> got{in.first,    in.last,        in.correct,
                                                   in.omitted,  in.integerMean, in.aboveCount,
                                                   in.aboveSum, in.belowCount,  in.belowSum};
                QCOMPARE(got, want);
            }
        }

        QCOMPARE(r.b1, 206 / 220.0);    // (200 + 20 - 8 - 2 - 2 - 2) / 220
        QCOMPARE(r.b2, 5840 / 19000.0); // seconds
        QVERIFY(r.b2Valid);
        QCOMPARE(r.c3, 0.95); // (200 - 8 - 2) / 200
        QCOMPARE(r.b5, 0.95 / (5840 / 19000.0));
        QCOMPARE(r.c6, 0.8); // (20 - 2 - 2) / 20
        QCOMPARE(r.c1, 0.8 / 0.95);
        QCOMPARE(r.c5, 46 / 48.0);  // (46 / 50) / (48 / 50)
        QCOMPARE(r.a3, 20 / 21.12); // the last adaptation's
        QCOMPARE(r.c1OverrideCounts(), (std::array<int, 2>{2, 2}));
        const auto slotList = r.slotValues();
        const std::array<double, 8> values{r.b1, r.b2, r.b5, r.c1, r.c3, r.c5, r.c6, r.a3};
        for (std::size_t i = 0; i < slotList.size(); ++i) {
            QCOMPARE(slotList[i].value, values[i]);
            QVERIFY(slotList[i].classed);
        }

        const std::array<int, 30> fields{200, 31, 30, 32, 29, 1, 3, 4, 8, 20, 30, 30, 26, 40, 1,
                                         0,   1,  2,  1,  3,  0, 0, 1, 1, 0,  1,  1,  0,  1,  0};
        QCOMPARE(r.detailIntegers(), fields);
        const std::array<double, 9> numbers{l.deviation, r.b1, r.b2, r.b5, r.c1, r.c3, r.c5, r.c6, r.a3};
        QCOMPARE(r.detailNumbers(), numbers);
    }
};

QTEST_GUILESS_MAIN(TestRne1Logic)
#include "tst_rne1logic.moc"
