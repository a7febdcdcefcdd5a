#include "core/CirculatieLogic.h"
#include "domain/Clock.h"

#include <QTest>

#include <cmath>

using Logic = CirculatieLogic;
using Circle = Logic::Circle;
using Event = Logic::Event;
using namespace CirculatieGeometry;

namespace {
Logic::Rows colour(int c) {
    return Logic::rowsWith({Logic::colourKey(c)});
}
Logic::Rows circleKey(Circle c) {
    return Logic::rowsWith({Logic::circleKey(c)});
}
} // namespace

class TestCirculatieLogic : public QObject {
    Q_OBJECT

    ManualClock clock_;
    qint64 now_ = 0;

    // A FOND with every wagon parked where it neither moves nor meets another: off the area with all its passes.
    void startQuiet(Logic& logic) {
        logic.start(Logic::Phase::Fond, 0);
        now_ = 0;
        for (int k = 1; k <= TrackCount; ++k) {
            logic.track(k).x = track(k).reentry;
            logic.track(k).passes = 16;
        }
        logic.track(6).passes = 15; // not every track done, or the FOND ends
    }
    Event step(Logic& logic, const Logic::Rows& rows = Logic::NoKeys) {
        now_ += StepMs;
        return logic.step(rows, now_);
    }

private slots:
    void startPositions() {
        Logic logic(clock_);
        logic.start(Logic::Phase::Fond, 0);
        const QList<int> xs{54, 604, 654, 804, -246, -446};
        for (int k = 1; k <= TrackCount; ++k) {
            QCOMPARE(logic.track(k).x, xs[k - 1]);
            QCOMPARE(logic.track(k).colour, k);
            QCOMPARE(logic.track(k).passes, k == 2 ? 0 : 1); // track 2 starts past its semaphore
            QCOMPARE(logic.track(k).sinceKey, 2);
        }
        QCOMPARE(logic.circle(Circle::Left).state, 1);
        QVERIFY(!logic.circle(Circle::Left).lit);
        logic.showAdaptation();
        QCOMPARE(logic.track(4).x, 54 + 300);
        QCOMPARE(logic.track(6).x, 54 + 350);
        QVERIFY(logic.circle(Circle::Left).lit);
        QVERIFY(!logic.circle(Circle::Right).lit);
    }

    // A press is counted once, on the step it is first seen, however long it is held; a single-step press closes
    // again on the next step while a held one keeps the (red) semaphore open.
    void earlyPress_data() {
        QTest::addColumn<int>("heldSteps");
        QTest::newRow("one step") << 1;
        QTest::newRow("held five steps") << 5;
    }
    void earlyPress() {
        QFETCH(int, heldSteps);
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = 54;
        logic.track(1).passes = 1;
        for (int i = 0; i < heldSteps; ++i) {
            step(logic, colour(1));
            QVERIFY(logic.track(1).open);
            QVERIFY(!logic.track(1).green);
        }
        QCOMPARE(logic.track(1).early, 1);
        step(logic);
        QVERIFY(!logic.track(1).open);
        QCOMPARE(logic.track(1).pressA, 0);
        QCOMPARE(logic.track(1).early, 1);
    }

    void wrongPress_data() {
        QTest::addColumn<int>("track");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("early");
        QTest::addColumn<int>("wrong");
        QTest::newRow("past, left to right") << 1 << 400 << 0 << 1;
        QTest::newRow("waiting left of the area") << 1 << -296 << 0 << 1;
        QTest::newRow("far, right to left") << 3 << 500 << 1 << 0;
        QTest::newRow("past, right to left") << 3 << 200 << 0 << 1;
        QTest::newRow("waiting right of the area") << 3 << 1273 << 0 << 1;
        QTest::newRow("approach zone") << 1 << 160 << 0 << 0;
    }
    void wrongPress() {
        QFETCH(int, track);
        QFETCH(int, x);
        QFETCH(int, early);
        QFETCH(int, wrong);
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(track).x = x;
        step(logic, colour(track));
        step(logic, colour(track));
        QCOMPARE(logic.track(track).early, early);
        QCOMPARE(logic.track(track).wrong, wrong);
    }

    void stopAndRelease() {
        Logic logic(clock_);
        startQuiet(logic);
        Logic::Track& t = logic.track(1);
        t.x = 202;
        t.passes = 1;
        step(logic);
        QCOMPARE(t.x, 204);
        QVERIFY(t.approach);
        for (int i = 1; i <= 3; ++i) {
            step(logic);
            QCOMPARE(t.x, 204);
            QCOMPARE(t.stopSteps, i);
            QCOMPARE(t.currentStopRun, i);
        }
        QCOMPARE(t.stops, 1);
        step(logic, colour(1));
        QVERIFY(t.green);
        QCOMPARE(t.x, 206);
        QCOMPARE(t.currentStopRun, 0);
        // Released in the approach zone: the semaphore stays open until the wagon is through.
        while (t.x <= 267) {
            step(logic);
            QVERIFY(t.open);
        }
        step(logic); // the first step clear of the semaphore leaves the approach zone
        QVERIFY(!t.approach);
        QVERIFY(t.open);
        step(logic);
        QVERIFY(!t.open);
        QVERIFY(!t.green);
        QCOMPARE(t.stops, 1);
        QCOMPARE(t.early + t.wrong, 0);
    }

    // Several keys down: no key event, and a key still held is not taken as released.
    void heldKeyAmongSeveral() {
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = 54;
        logic.track(1).passes = 1;
        step(logic, colour(1));
        step(logic, Logic::rowsWith({Logic::colourKey(1), Logic::colourKey(2)}));
        QVERIFY(logic.track(1).open);
        QCOMPARE(logic.track(1).pressA, 1);
        QCOMPARE(logic.track(2).pressA, 0);
        // A colour key with a circle key: nothing while both are down.
        step(logic, Logic::rowsWith({Logic::colourKey(2), Logic::circleKey(Circle::Left)}));
        QCOMPARE(logic.track(2).pressA, 0);
        QVERIFY(!logic.circleAnswered());
    }

    // Two wagons wait at red; the one that arrived later is let go first.
    void outOfOrder_data() {
        QTest::addColumn<int>("opened");
        QTest::addColumn<int>("counted");
        QTest::newRow("later one first") << 5 << 1;
        QTest::newRow("earlier one first") << 1 << 0;
    }
    void outOfOrder() {
        QFETCH(int, opened);
        QFETCH(int, counted);
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = 204;
        logic.track(1).passes = 1;
        logic.track(5).x = 400;
        logic.track(5).passes = 1;
        step(logic);
        step(logic);
        QCOMPARE(logic.track(1).currentStopRun, 2);
        QCOMPARE(logic.track(5).currentStopRun, 1);
        step(logic, colour(opened));
        step(logic, colour(opened));
        QCOMPARE(logic.outOfOrder(), counted);
        QCOMPARE(logic.outOfOrder56(), counted);
        QCOMPARE(logic.outOfOrder12(), 0);
    }

    // A wagon waiting to enter is held while another wagon would reach its semaphore within the track's threshold
    // of steps; the threshold narrows from 6 passes on.
    void threshold_data() {
        QTest::addColumn<int>("passes");
        QTest::addColumn<int>("otherX");
        QTest::addColumn<bool>("moves");
        // Track 1 from -296 needs a = 248 steps; track 2 at x needs (450 - x) / 2.
        QTest::newRow("same time") << 3 << -46 << false;
        QTest::newRow("50 steps apart, 5 passes") << 5 << 54 << false;
        QTest::newRow("50 steps apart, 6 passes") << 6 << 54 << true;
        QTest::newRow("90 steps apart") << 3 << 134 << true;
        QTest::newRow("no pass yet") << 0 << -46 << true;
        QTest::newRow("other one past its semaphore") << 3 << 460 << true;
    }
    void threshold() {
        QFETCH(int, passes);
        QFETCH(int, otherX);
        QFETCH(bool, moves);
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = -296;
        logic.track(1).passes = passes;
        logic.track(2).x = otherX;
        logic.track(2).passes = 16; // still, so the distance holds
        step(logic);
        QCOMPARE(logic.track(1).mayMove, moves);
        QCOMPARE(logic.track(1).x, moves ? -294 : -296);
    }

    void exitAndToggles_data() {
        QTest::addColumn<int>("passes1");
        QTest::addColumn<int>("passes2");
        QTest::addColumn<bool>("rightLit");
        QTest::newRow("track 1 toggles") << 0 << 16 << true;
        QTest::newRow("both toggle: cancelled") << 0 << 2 << false;
        QTest::newRow("pass 2 does not toggle") << 1 << 16 << false;
    }
    void exitAndToggles() {
        QFETCH(int, passes1);
        QFETCH(int, passes2);
        QFETCH(bool, rightLit);
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = 818;
        logic.track(1).passes = passes1;
        if (passes2 < 16) {
            logic.track(2).x = 818;
            logic.track(2).passes = passes2;
        }
        step(logic);
        QCOMPARE(logic.track(1).x, track(1).reentry);
        QCOMPARE(logic.track(1).passes, passes1 + 1);
        QCOMPARE(logic.circle(Circle::Right).lit, rightLit);
        QCOMPARE(logic.circle(Circle::Right).lightings, rightLit ? 1 : 0);
        QCOMPARE(logic.circle(Circle::Right).state, rightLit ? 1 : 0);
        QCOMPARE(logic.circle(Circle::Left).state, rightLit ? 0 : 1);
        QCOMPARE(logic.circle(Circle::Right).litAt, rightLit ? now_ : 0);
    }

    // Once track 6 has left once, the wagons off the area swap colours before each move; the key follows the colour.
    void exchange() {
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(6).firstExit = false;
        logic.track(5).x = -50;
        logic.track(5).passes = 1;
        logic.track(2).x = 600;
        logic.track(3).x = 100;
        logic.track(4).x = 50;
        logic.track(6).x = 700;
        step(logic);
        QCOMPARE(logic.track(5).x, -45); // entered before track 6's exchange
        QCOMPARE(logic.track(1).colour, 5);
        QCOMPARE(logic.track(5).colour, 1);
        QCOMPARE(logic.trackOfColour(1), 5);
        step(logic, colour(1));
        QCOMPARE(logic.track(5).pressA, 1);
        QCOMPARE(logic.track(1).pressA, 0);
    }

    void circles() {
        Logic logic(clock_);
        startQuiet(logic);
        logic.track(1).x = 818;
        logic.track(1).passes = 0;
        step(logic);
        const qint64 litAt = now_;
        step(logic);
        QVERIFY(!logic.circleAnswered());
        step(logic, circleKey(Circle::Right));
        QCOMPARE(logic.circle(Circle::Right).answers, 1);
        QVERIFY(!logic.circle(Circle::Right).lit);
        QCOMPARE(logic.circle(Circle::Right).sum, double(now_ - litAt) / 1000.0);
        step(logic, circleKey(Circle::Right));
        QCOMPARE(logic.circle(Circle::Right).answers, 1);

        // The wrong circle first forfeits the lighting.
        logic.track(1).x = 818;
        logic.track(1).passes = 2; // to 3: toggles in FOND, lighting the left circle
        step(logic);
        QVERIFY(logic.circle(Circle::Left).lit);
        step(logic, circleKey(Circle::Right));
        step(logic, circleKey(Circle::Left));
        QCOMPARE(logic.circle(Circle::Left).answers, 0);
        QVERIFY(logic.circle(Circle::Left).lit);
    }

    // The step that lights a circle and the step that sees its answer run on whatever tick comes first after their
    // deadlines; the answer still reads as the whole steps between them, never less, late ticks and stalls included.
    void circleAnswerIsWholeSteps_data() {
        QTest::addColumn<int>("litLateMs");    // the lighting step's tick after its deadline
        QTest::addColumn<int>("answerStep");   // steps after the lighting
        QTest::addColumn<int>("answerLateMs"); // the answering step's tick after its deadline
        QTest::newRow("lit late, answered on time") << 1 << 1 << 0;
        QTest::newRow("both late alike") << 1 << 1 << 1;
        QTest::newRow("answered late") << 0 << 1 << 1;
        QTest::newRow("caught up after a stall") << 150 << 1 << 122;
        QTest::newRow("three steps") << 1 << 3 << 0;
    }
    void circleAnswerIsWholeSteps() {
        QFETCH(int, litLateMs);
        QFETCH(int, answerStep);
        QFETCH(int, answerLateMs);
        ManualClock clock;
        Logic logic(clock);
        logic.start(Logic::Phase::Fond, 1000);
        for (int k = 1; k <= TrackCount; ++k) {
            logic.track(k).x = track(k).reentry;
            logic.track(k).passes = 16;
        }
        logic.track(6).passes = 15;
        logic.track(1).x = 818; // leaves on the first step: the right circle lights
        logic.track(1).passes = 0;
        clock.setMilliseconds(1000 + StepMs + litLateMs);
        logic.tick(Logic::NoKeys);
        QVERIFY(logic.circle(Circle::Right).lit);
        for (int s = 1; s < answerStep; ++s) {
            clock.setMilliseconds(1000 + StepMs * (1 + s));
            logic.tick(Logic::NoKeys);
        }
        clock.setMilliseconds(1000 + StepMs * (1 + answerStep) + answerLateMs);
        logic.tick(circleKey(Circle::Right));
        QCOMPARE(logic.steps(), qint64(1 + answerStep));
        QCOMPARE(logic.circle(Circle::Right).answers, 1);
        QCOMPARE(logic.circle(Circle::Right).sum, StepMs * answerStep / 1000.0);
        QCOMPARE(logic.circle(Circle::Right).answeredAt - logic.circle(Circle::Right).litAt,
                 qint64(StepMs * answerStep));
    }

    void results_data() {
        QTest::addColumn<int>("answers");
        QTest::newRow("answers") << 3;
        QTest::newRow("no answer") << 0;
    }
    void results() {
        QFETCH(int, answers);
        Logic logic(clock_);
        logic.start(Logic::Phase::Fond, 0);
        for (int k = 1; k <= TrackCount; ++k) {
            Logic::Track& t = logic.track(k);
            t.passes = 16;
            t.stops = k;          // 21
            t.stopSteps = 10 * k; // 210 steps: 6.3 s
            t.early = k == 5 ? 2 : 0;
            t.wrong = 1;
        }
        logic.track(6).passes = 15;
        logic.circle(Circle::Left).lightings = 5;
        logic.circle(Circle::Right).lightings = 5;
        logic.circle(Circle::Left).answers = answers;
        logic.circle(Circle::Left).sum = answers * 0.5;
        logic.circle(Circle::Right).answers = answers ? 1 : 0;
        logic.circle(Circle::Right).sum = answers ? 0.7 : 0;
        for (int i = 0; i < 100; ++i)
            step(logic);
        const CirculatieResults r = logic.results();
        QCOMPARE(r.totalPasses, 95 - 6);
        QCOMPARE(r.stops, 21);
        QCOMPARE(r.stopTime, 6.3);
        QCOMPARE(r.early, 2);
        QCOMPARE(r.wrong, 6);
        const double n = 89;
        QCOMPARE(r.b1, (n - 21 - 2 - 6) / n);
        QCOMPARE(r.b5, r.b1 * 1000000.0 / 3000.0);
        const double p = 31; // 16 + 15
        QCOMPARE(r.c4, (p - (5 + 2 + 1) - (6 + 0 + 1) - 2) / (p - 2));
        if (answers) {
            QCOMPARE(r.b4, (1.5 + 0.7) / 4);
            QVERIFY(r.b4Classed());
            QCOMPARE(r.c6, 0.4);
            QCOMPARE(r.spread, std::sqrt((1.5 * 1.5 + 0.7 * 0.7) / 3));
        } else {
            QCOMPARE(r.b4, 0.0);
            QVERIFY(!r.b4Classed());
            QCOMPARE(r.c6, 0.0);
            QCOMPARE(r.spread, 0.0);
        }
        // The last pass ends the FOND at the next step.
        logic.track(6).passes = 16;
        QCOMPARE(step(logic), Event::FondEnd);
        QVERIFY(!logic.running());
    }

    // A subject who opens each wagon's semaphore once it is in the approach zone and answers every lit circle takes
    // the EXERCITIU and the FOND to their ends with no fault.
    void attentiveSubject_data() {
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("passes");
        QTest::newRow("EXERCITIU") << int(Logic::Phase::Exercise) << 18;
        QTest::newRow("FOND") << int(Logic::Phase::Fond) << 90;
    }
    void attentiveSubject() {
        QFETCH(int, phase);
        QFETCH(int, passes);
        Logic logic(clock_);
        logic.start(Logic::Phase(phase), 0);
        now_ = 0;
        Event end = Event::None;
        for (int i = 0; i < 100000 && end == Event::None; ++i) {
            Logic::Rows rows = Logic::NoKeys;
            for (Circle c : {Circle::Left, Circle::Right})
                if (logic.circle(c).lit && !logic.circleAnswered())
                    rows = circleKey(c);
            for (int k = 1; k <= TrackCount && rows == Logic::NoKeys; ++k)
                if (logic.track(k).approach && !logic.track(k).open)
                    rows = colour(logic.track(k).colour);
            end = step(logic, rows);
        }
        QCOMPARE(end, phase == int(Logic::Phase::Fond) ? Event::FondEnd : Event::ExerciseEnd);
        const CirculatieResults r = logic.results();
        QCOMPARE(r.totalPasses, passes);
        QCOMPARE(r.early + r.wrong + r.outOfOrder, 0);
        QCOMPARE(r.leftAnswers + r.rightAnswers, r.leftLightings + r.rightLightings);
        if (phase == int(Logic::Phase::Fond)) {
            // Track 2 toggles at ten passes, track 1 (starting from 1) at nine; none coincide here.
            QCOMPARE(r.leftLightings + r.rightLightings, 19);
            QCOMPARE(r.c6, 1.0);
            QCOMPARE(r.b1, double(passes - r.stops) / passes);
        } else {
            QVERIFY(logic.a3() > 0);
        }
    }

    void exerciseEnd() {
        Logic logic(clock_);
        logic.start(Logic::Phase::Exercise, 0);
        for (int k = 1; k <= TrackCount; ++k) {
            logic.track(k).passes = 4;
            logic.track(k).x = track(k).reentry;
        }
        logic.track(2).passes = 3;
        logic.track(2).early = 3;
        logic.track(4).stops = 1;
        for (int i = 0; i < 50; ++i)
            QCOMPARE(step(logic), Event::None);
        logic.track(2).passes = 4;
        QCOMPARE(step(logic), Event::ExerciseEnd);
        QCOMPARE(logic.a3(), (18 - 3 - 1) * 1000.0 / (50 * 30));
        QCOMPARE(logic.results().a3, logic.a3());
    }

    // Step k is due at start + 30k ms: late ticks and a stall catch up, one step per tick, so the working time is
    // the real time within a tick. The old rule (30 ms after the last step) loses each tick's lateness.
    void timing_data() {
        QTest::addColumn<int>("timing");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<int>("steps");
        QTest::newRow("deadlines, 2 ms") << int(Logic::Timing::Deadlines) << 2 << false << 33;
        QTest::newRow("deadlines, 4 ms ticks") << int(Logic::Timing::Deadlines) << 4 << false << 33;
        QTest::newRow("deadlines, 200 ms stall") << int(Logic::Timing::Deadlines) << 2 << true << 33;
        QTest::newRow("since last step, 4 ms ticks") << int(Logic::Timing::SinceLastStep) << 4 << false << 31;
    }
    void timing() {
        QFETCH(int, timing);
        QFETCH(int, period);
        QFETCH(bool, stall);
        QFETCH(int, steps);
        ManualClock clock;
        Logic logic(clock, Logic::Timing(timing));
        logic.start(Logic::Phase::Fond, 1000);
        qint64 previous = logic.steps();
        for (qint64 ms = 1000; ms <= 2000; ms += period) {
            if (stall && ms > 1300 && ms < 1500)
                continue;
            clock.setMilliseconds(ms);
            logic.tick(Logic::NoKeys);
            QVERIFY(logic.steps() - previous <= 1);
            if (logic.steps() > previous && timing == int(Logic::Timing::Deadlines)) {
                QVERIFY(logic.lastStepMs() >= 1000 + 30 * logic.steps());
                if (!stall || ms > 1600)
                    QVERIFY(logic.lastStepMs() < 1000 + 30 * logic.steps() + period);
            }
            previous = logic.steps();
        }
        QCOMPARE(logic.steps(), steps);
    }
};

QTEST_GUILESS_MAIN(TestCirculatieLogic)
#include "tst_circulatielogic.moc"
