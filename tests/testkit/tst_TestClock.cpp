#include "clock/ManualTestClock.h"
#include "clock/ThreadedTestClock.h"
#include "domain/Clock.h"
#include "panel/KeyboardPanel.h"
#include "panel/PanelProtocol.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"

#include <QWidget>

#include <QtTest>

#include <chrono>
#include <thread>

using Steady = std::chrono::steady_clock;

namespace {

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// Runs the event loop until the clock stops. (QTest's waiting functions sleep 10 ms between rounds of events,
// which would hold every tick up.)
bool runUntilStopped(TestClock& clock, int timeoutMs = 5000) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!clock.isActive())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return !clock.isActive();
}

// The single-row exchange the programs make at each deadline.
TestClock::Sampler rowOne(PanelPort& port) {
    return [&port] {
        PanelSample s;
        s.rows[0] = PanelProtocol::readRow(port, PanelProtocol::Row1);
        return s;
    };
}

bool responseDown(const TestClock& clock) {
    return PanelProtocol::isDown(clock.sample().row(1), 0x08);
}

} // namespace

class TestTestClock : public QObject {
    Q_OBJECT

private slots:
    void manualClockDrivesTheHandlerTickByTick() {
        ManualClock ms(QDateTime(QDate(2004, 3, 5), QTime(9, 0)), 1000);
        ManualTestClock clock(&ms);
        QList<qint64> seen; // millisecond clock at each tick
        connect(&clock, &TestClock::tick, this, [&] {
            seen << ms.milliseconds();
            if (clock.ticks() == 3)
                clock.stop();
        });
        QCOMPARE(clock.advance(5), 0); // not started: nothing
        clock.start(10);
        QCOMPARE(clock.advance(10), 3);
        QCOMPARE(seen, (QList<qint64>{1010, 1020, 1030}));
        QVERIFY(!clock.isActive());

        clock.start(2);
        QCOMPARE(clock.ticks(), 0);
        QCOMPARE(clock.advanceUntil([&] { return ms.milliseconds() >= 1034; }), 2);
        QCOMPARE(clock.ticks(), 2);
        QCOMPARE(clock.starts(), 2);
    }

    // Ticks fall on start + k x period: never early, and neither a slow handler nor the handlers' own time makes
    // them drift; the ticks a slow handler held up follow at once.
    void threadedClockKeepsRealTime_data() {
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("slowTick"); // this tick's handler takes slowMs
        QTest::addColumn<int>("slowMs");
        QTest::newRow("10 ms") << 10 << 5 << 40;
        QTest::newRow("2 ms") << 2 << 20 << 25;
    }
    void threadedClockKeepsRealTime() {
        QFETCH(int, period);
        QFETCH(int, slowTick);
        QFETCH(int, slowMs);
        constexpr double runMs = 600;
        ThreadedTestClock clock;
        QList<double> at; // ms since start, by tick
        double slowEnded = 0;
        Steady::time_point start;
        connect(&clock, &TestClock::tick, this, [&] {
            const double now = msSince(start);
            at << now;
            if (clock.ticks() == slowTick) {
                std::this_thread::sleep_for(std::chrono::milliseconds(slowMs));
                slowEnded = msSince(start);
            }
            if (now >= runMs)
                clock.stop();
        });
        start = Steady::now();
        clock.start(period);
        QVERIFY(runUntilStopped(clock));

        QList<double> lateness;
        for (int k = 0; k < at.size(); ++k) {
            QVERIFY2(at[k] >= (k + 1) * period,
                     qPrintable(QString("tick %1 came early at %2 ms").arg(k + 1).arg(at[k])));
            lateness << at[k] - (k + 1) * period;
        }
        // Waiting the period after each handler would leave the last ticks at least slowMs late. A busy machine
        // delays ticks too (an ordinary thread can wait its turn for 10 ms and more), hence the median and the
        // margin.
        QList<double> lastQuarter = lateness.mid(lateness.size() * 3 / 4);
        std::sort(lastQuarter.begin(), lastQuarter.end());
        const double median = lastQuarter[lastQuarter.size() / 2];
        QVERIFY2(median < slowMs * 0.75, qPrintable(QString("the last ticks are %1 ms late").arg(median)));

        int caughtUp = 0;
        for (double t : at)
            caughtUp += t >= slowEnded && t < slowEnded + 5;
        QVERIFY2(caughtUp >= slowMs / period - 1, qPrintable(QString("%1 ticks followed the slow one").arg(caughtUp)));
        QCOMPARE(clock.droppedTicks(), 0);
    }

    void noTickAfterStopNorInsideAHandlersEventLoop() {
        ThreadedTestClock clock;
        int inside = 0;
        int reentered = 0;
        connect(&clock, &TestClock::tick, this, [&] {
            reentered += inside;
            ++inside;
            if (clock.ticks() == 2)
                QTest::qWait(40); // a message box shown from a tick, with the clock running
            --inside;
            if (clock.ticks() == 8)
                clock.stop();
        });
        clock.start(5);
        QVERIFY(runUntilStopped(clock));
        QTest::qWait(30);
        QCOMPARE(clock.ticks(), 8);
        QCOMPARE(reentered, 0);
    }

    // The window thread stalls for 200 ms while the subject presses: the ticks it owes are handled afterwards, each
    // with the panel as the clock read it at its own deadline, so the press is dated when it happened, not at the
    // stall's first owed tick.
    void aPressDuringAStallIsDatedAtItsOwnDeadline() {
        ScriptedPanel panel(*PanelScript::parse("@150ms down 1 0x08\n"));
        QVERIFY(panel.open());
        ThreadedTestClock clock;
        clock.setSampler(rowOne(panel));
        QList<qint64> deadlines;
        qint64 firstDown = 0;
        double stallEnded = 0;
        Steady::time_point start;
        connect(&clock, &TestClock::tick, this, [&] {
            deadlines << clock.sample().deadline;
            if (responseDown(clock) && firstDown == 0)
                firstDown = clock.sample().deadline;
            if (clock.ticks() == 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                stallEnded = msSince(start);
            }
            if (clock.ticks() == 30)
                clock.stop();
        });
        start = Steady::now();
        clock.start(10);
        QVERIFY(runUntilStopped(clock));
        QVERIFY2(stallEnded >= 200, "the handler did not stall");
        // Every deadline handled once, in order.
        for (int k = 0; k < deadlines.size(); ++k)
            QCOMPARE(deadlines[k], qint64(k + 1));
        // Never before the press (150 ms: deadline 15), nor at the stall's end (deadline 23); a waiting thread woken
        // late dates it later, never earlier.
        QVERIFY2(firstDown >= 15 && firstDown <= 22, qPrintable(QString("press dated at deadline %1").arg(firstDown)));
    }

    // Keys pressed on the window thread between ticks reach the clock's thread whole: the first reading that shows a
    // key is at a deadline after it went down, every later one shows it until it comes up, and none after that.
    void keyboardKeysAreReadAfterTheyChange() {
        QWidget target;
        target.show();
        KeyboardPanel panel;
        QVERIFY(panel.open());
        ThreadedTestClock clock;
        clock.setSampler(rowOne(panel));
        Steady::time_point start;
        double downAt = 1e9, upAt = -1;
        QList<QPair<qint64, bool>> seen;
        connect(&clock, &TestClock::tick, this, [&] {
            seen << qMakePair(clock.sample().deadline, responseDown(clock));
            if (clock.ticks() == 5) {
                downAt = msSince(start);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
                QCoreApplication::sendEvent(&target, &press);
            } else if (clock.ticks() == 15) {
                upAt = msSince(start);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
                QCoreApplication::sendEvent(&target, &release);
            } else if (clock.ticks() == 40) {
                clock.stop();
            }
        });
        start = Steady::now();
        clock.start(10);
        QVERIFY(runUntilStopped(clock));
        QCOMPARE(seen.size(), 40);
        int downs = 0;
        for (const auto& [deadline, down] : seen) {
            if (!down)
                continue;
            ++downs;
            QVERIFY2(double(deadline) * 10 + ThreadedTestClock::ReadingToleranceMs >= downAt,
                     qPrintable(QString("key seen at deadline %1, pressed at %2 ms").arg(deadline).arg(downAt)));
        }
        QVERIFY(downs >= 1);
        QVERIFY2(!seen.last().second, qPrintable(QString("still down at the end; released at %1 ms").arg(upAt)));
    }

    void windowThreadHeldUpTooLongDropsTheExcess() {
        ThreadedTestClock clock;
        clock.setMaxCatchUpMs(20);
        QList<double> at;
        Steady::time_point start;
        connect(&clock, &TestClock::tick, this, [&] {
            at << msSince(start);
            if (clock.ticks() == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (at.size() == 6)
                clock.stop();
        });
        start = Steady::now();
        clock.start(10);
        QVERIFY(runUntilStopped(clock));
        // About ten ticks were owed after the 100 ms; two periods' worth are replayed at once, the rest dropped.
        QVERIFY2(clock.droppedTicks() >= 6 && clock.droppedTicks() <= 10,
                 qPrintable(QString::number(clock.droppedTicks())));
        QVERIFY(at[2] - at[1] < 3);
    }
};

QTEST_MAIN(TestTestClock)
#include "tst_TestClock.moc"
