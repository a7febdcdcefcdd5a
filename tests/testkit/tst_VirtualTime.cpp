#include "clock/VirtualTestClock.h"
#include "clock/VirtualTime.h"
#include "panel/PanelProtocol.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// Simulated time as the real-process tests use it: ticks move the clock, the script skips ahead while nothing ticks,
// and a handler waiting in a message box with its clock running is answered. (One process-wide switch: this test has
// an executable of its own.)
class TestVirtualTime : public QObject {
    Q_OBJECT

    // An event loop that waits for events, as a program's does (the script skips ahead only when it would block).
    static bool runUntil(const std::function<bool()>& done, int realMs = 5000) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(1);
        QTimer::singleShot(realMs, &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    static TestClock::Sampler rowOne(PanelPort& port) {
        return [&port] {
            PanelSample s;
            s.rows[0] = PanelProtocol::readRow(port, PanelProtocol::Row1);
            return s;
        };
    }

private slots:
    void initTestCase() {
        VirtualTime::enable();
        QVERIFY(&currentClock() == &VirtualTime::clock());
    }

    // Each tick moves the clock one period; a press placed in milliseconds is seen by the first reading at or after
    // it, exactly as in real time.
    void ticksMoveTheClock() {
        ScriptedPanel panel(*PanelScript::parse("@155ms down 1 0x08\n"));
        QVERIFY(panel.open());
        const qint64 origin = currentClock().milliseconds();
        VirtualTestClock clock;
        clock.setSampler(rowOne(panel));
        qint64 firstDown = 0;
        connect(&clock, &TestClock::tick, this, [&] {
            if (firstDown == 0 && PanelProtocol::isDown(clock.sample().row(1), 0x08))
                firstDown = clock.ticks();
            if (clock.ticks() == 300)
                clock.stop();
        });
        QElapsedTimer real;
        real.start();
        clock.start(10);
        QVERIFY(runUntil([&] { return !clock.isActive(); }));
        QCOMPARE(firstDown, qint64(16));
        QCOMPARE(currentClock().milliseconds() - origin, qint64(3000));
        QVERIFY2(real.elapsed() < 3000, "three simulated seconds took as long in real time");
    }

    // With no clock ticking, the script goes straight to its next event; a handler that waits in a message box with
    // its clock still running does not move time, so the script's key answers it.
    void theScriptSkipsAheadWhileNothingTicks() {
        ScriptedPanel panel(*PanelScript::parse("@60000ms menu FOND\n+5000ms key Enter\n+1000ms key Escape\n"));
        VirtualTestClock clock;
        clock.setSampler(rowOne(panel));
        QStringList seen;
        QList<qint64> at;
        QEventLoop* box = nullptr;
        bool answeredInBox = false;
        const qint64 origin = currentClock().milliseconds();
        panel.setActionHandler([&](const PanelScript::Event& e) {
            seen << e.text;
            at << currentClock().milliseconds() - origin;
            if (e.text == "FOND")
                clock.start(10);
            if (e.text == "Enter" && box) {
                answeredInBox = true;
                box->quit();
            }
            if (e.text == "Escape")
                clock.stop();
        });
        connect(&clock, &TestClock::tick, this, [&] {
            if (clock.ticks() != 100)
                return;
            QEventLoop loop; // a message box shown from a tick, the clock left running
            box = &loop;
            loop.exec();
            box = nullptr;
        });
        QVERIFY(panel.open());
        QVERIFY(runUntil([&] { return seen.size() == 3; }));
        QCOMPARE(seen, (QStringList{"FOND", "Enter", "Escape"}));
        QVERIFY(answeredInBox);
        QCOMPARE(at[0], qint64(60000));
        QCOMPARE(at[1], qint64(65000)); // the box waited from tick 100 (61000 ms); nothing ticked meanwhile
        QCOMPARE(at[2], qint64(66000)); // the ticks after the box brought the clock there
        QVERIFY(!clock.isActive());
    }
};

QTEST_GUILESS_MAIN(TestVirtualTime)
#include "tst_VirtualTime.moc"
