#include "clock/KeyPressLog.h"
#include "clock/ThreadedTestClock.h"
#include "clock/VirtualTestClock.h"
#include "clock/VirtualTime.h"
#include "panel/KeyboardPanel.h"
#include "panel/PanelProtocol.h"
#include "panel/PanelScript.h"
#include "panel/ScriptedPanel.h"

#include <QWidget>

#include <QtTest>

#include <chrono>
#include <optional>

namespace {

using Rows = std::array<quint8, 3>;
constexpr quint8 Up = PanelProtocol::NoKeyDown;

// Row 1 with the keys of `bits` down.
Rows rowOne(quint8 bits) {
    return {quint8(Up & ~bits), Up, Up};
}

// Feeds one row-1 reading a millisecond, from ms 1: "." nothing down, "x" key 0x08 down, "y" key 0x20 down, "b"
// both. A tick every `period` readings: the reading of ms k x period is after deadline k.
void feed(KeyPressLog& log, const QString& readings, int period = 10) {
    for (int i = 0; i < readings.size(); ++i) {
        const int ms = i + 1;
        const QChar c = readings[i];
        const quint8 bits = c == 'x' ? 0x08 : c == 'y' ? 0x20 : c == 'b' ? 0x28 : 0;
        log.observe(rowOne(bits), ms, ms / period);
    }
}

TestClock::Sampler sampleRowOne(PanelPort& port) {
    return [&port] {
        PanelSample s;
        s.rows[0] = PanelProtocol::readRow(port, PanelProtocol::Row1);
        return s;
    };
}

} // namespace

// The millisecond timing of the presses: what the looks between the ticks make of a key's readings, and the
// clocks that look (simulated time exactly, the keyboard panel by its key events).
class TestPressTiming : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { VirtualTime::enable(); }

    // firstSeen(key 0x08, deadline) after the readings; -1: nothing.
    void firstSeenOfAPress_data() {
        QTest::addColumn<QString>("readings");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<double>("expected");
        QTest::newRow("held over many readings: one press") << "...xxxxxxxxxxxxxxx" << 1 << 4.0;
        QTest::newRow("not yet for the tick before it") << "...........xx" << 0 << -1.0;
        QTest::newRow("for the tick that reads it") << "...........xx" << 2 << 12.0;
        QTest::newRow("a bounce at the press keeps the first moment") << "..x.x..xxxxxxxx" << 1 << 3.0;
        QTest::newRow("an instant eased off is the same press") << "..xxxxx....xxxxxxxx" << 1 << 3.0;
        QTest::newRow("released for 5 ms: a new press") << "..xxxxx.....xxxxxxxx" << 2 << 13.0;
        QTest::newRow("the press before, for the tick before") << "..xxxxx.....xxxxxxxx" << 0 << 3.0;
        QTest::newRow("other keys do not count") << "..yyyy..b" << 0 << 9.0;
        QTest::newRow("never down") << "....yyyy...." << 5 << -1.0;
    }
    void firstSeenOfAPress() {
        QFETCH(QString, readings);
        QFETCH(int, deadline);
        QFETCH(double, expected);
        KeyPressLog log;
        feed(log, readings);
        const std::optional<double> seen = log.firstSeen(1, 0x08, deadline);
        QCOMPARE(seen.value_or(-1), expected);
    }

    void rowsBitsAndEventMoments() {
        KeyPressLog log;
        log.observe({Up, Up, Up}, 1, 0);
        // Row 3, key 0x40: the backend says it went down at 1.4 ms, seen at 2.
        std::array<std::array<double, 4>, 3> at{};
        at[2][3] = 1.4;
        log.observe({Up, Up, quint8(Up & ~0x40)}, 2, 0, &at);
        QCOMPARE(log.firstSeen(3, 0x40, 0).value_or(-1), 1.4);
        QVERIFY(!log.firstSeen(1, 0x40, 0));
        // A moment before the reading before is not believed: the press was not down then.
        at[1][0] = 0.5;
        log.observe({Up, quint8(Up & ~0x08), quint8(Up & ~0x40)}, 3, 0, &at);
        QCOMPARE(log.firstSeen(2, 0x08, 0).value_or(-1), 2.0);
        // Not a key.
        QVERIFY(!log.firstSeen(1, 0x01, 0));
        QVERIFY(!log.firstSeen(4, 0x08, 0));
        log.clear();
        QVERIFY(!log.firstSeen(3, 0x40, 0));
    }

    // In simulated time the clock looks at every millisecond: a press placed in milliseconds is first seen at its
    // own moment, and the tick that counts it is the one it always was.
    void simulatedTimeSeesAPressAtItsMillisecond() {
        // The anchor at the first read; the press 73 ms later (phase ms 83), released 40 ms after.
        auto script = PanelScript::parse("@1r up 2 0x08\n+73ms down 1 0x08\n+40ms up 1 0x08\n+0ms down 1 0x20\n"
                                         "@20r up 1 0x20\n");
        QVERIFY(script);
        ScriptedPanel panel(*script);
        QVERIFY(panel.open());
        VirtualTestClock clock;
        clock.setSampler(sampleRowOne(panel));
        clock.setLook([&panel] { return panel.look(); });
        QVERIFY(clock.timesMilliseconds());
        std::vector<std::pair<qint64, std::optional<double>>> seen; // ticks with the key down
        std::vector<double> tickMs;
        QObject::connect(&clock, &TestClock::tick, [&] {
            tickMs.push_back(clock.phaseMs().value_or(-1));
            if (PanelProtocol::isDown(clock.sample().row(1), 0x08))
                seen.emplace_back(clock.ticks(), clock.pressSeenMs(1, 0x08));
            if (clock.ticks() == 30)
                clock.stop();
        });
        clock.start(10);
        QTRY_VERIFY(!clock.isActive());
        QCOMPARE(tickMs.front(), 10.0);
        QCOMPARE(tickMs.back(), 300.0);
        // Down from 83 to 123: ticks 9 (90 ms) to 12 (120 ms), each with the press's first moment.
        QCOMPARE(seen.size(), size_t(4));
        QCOMPARE(seen.front().first, 9);
        QCOMPARE(seen.back().first, 12);
        for (const auto& s : seen)
            QCOMPARE(s.second.value_or(-1), 83.0);
        // The looks counted no status read: one read a tick, so the event at read 20 came on tick 20.
        QCOMPARE(panel.statusReads(), qint64(30));
    }

    // The looks change nothing the ticks see: the same script gives the same readings with and without them.
    void looksLeaveTheTicksAsTheyWere() {
        const QString text = "@3r down 1 0x08\n+25ms up 1 0x08\n+3r down 1 0x20\n+17ms up 1 0x20\n+1ms down 1 0x10\n"
                             "+4r up 1 0x10\n";
        std::vector<std::vector<quint8>> runs;
        for (bool looks : {false, true}) {
            auto script = PanelScript::parse(text);
            QVERIFY(script);
            ScriptedPanel panel(*script);
            QVERIFY(panel.open());
            VirtualTestClock clock;
            clock.setSampler(sampleRowOne(panel));
            if (looks)
                clock.setLook([&panel] { return panel.look(); });
            std::vector<quint8> readings;
            QObject::connect(&clock, &TestClock::tick, [&] {
                readings.push_back(clock.sample().row(1));
                if (clock.ticks() == 20)
                    clock.stop();
            });
            clock.start(10);
            QTRY_VERIFY(!clock.isActive());
            runs.push_back(readings);
        }
        QCOMPARE(runs[1], runs[0]);
        QVERIFY(std::count(runs[0].begin(), runs[0].end(), quint8(0x78)) < 20); // the keys were seen
    }

    // The keyboard panel dates a key by its key event, before the clock's look comes to it.
    void keyboardKeysAreDatedByTheirEvents() {
        QWidget window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        KeyboardPanel panel;
        QVERIFY(panel.open());
        const auto nowNs = [] {
            return std::chrono::duration_cast<std::chrono::nanoseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
        QCOMPARE(panel.look().downAtNs[0][0], qint64(0));
        const qint64 before = nowNs();
        QTest::keyPress(&window, Qt::Key_Space);
        const qint64 after = nowNs();
        QTest::keyPress(&window, Qt::Key_3);
        const PanelLook l = panel.look();
        QCOMPARE(l.rows[0], quint8(0x70));
        QCOMPARE(l.rows[2], quint8(0x70));
        QVERIFY(l.downAtNs[0][0] >= before && l.downAtNs[0][0] <= after);
        QVERIFY(l.downAtNs[2][0] >= after);
        QCOMPARE(l.downAtNs[0][1], qint64(0));
        // The look leaves the selected row as it was.
        panel.write(PanelPort::DataPort, 2);
        panel.look();
        QCOMPARE(panel.read(PanelPort::DataPort), quint8(2));
        QTest::keyRelease(&window, Qt::Key_Space);
        QCOMPARE(panel.look().downAtNs[0][0], qint64(0));
    }

    // In real time the threaded clock looks once a millisecond: a press is first seen within a few milliseconds
    // of its moment, never before it.
    void threadedClockSeesAPressSoonAfterIt() {
        struct Port : PanelPort {
            std::chrono::steady_clock::time_point downAt = std::chrono::steady_clock::time_point::max();
            bool open() override { return true; }
            void close() override {}
            bool isOpen() const override { return true; }
            void write(int, quint8) override {}
            quint8 read(int) override { return std::chrono::steady_clock::now() >= downAt ? 0x70 : 0x78; }
            QString description() const override { return "press"; }
        } port;
        ThreadedTestClock clock;
        clock.setSampler(sampleRowOne(port));
        clock.setLook([&port] { return port.look(); });
        std::optional<double> seen;
        double pressMs = 0;
        QObject::connect(&clock, &TestClock::tick, [&] {
            if (clock.ticks() == 3) {
                pressMs = clock.phaseMs().value_or(0) + 12.5;
                const std::lock_guard lock(port.mutex());
                port.downAt = clock.phaseStart() + std::chrono::microseconds(qint64(pressMs * 1000));
            }
            if (PanelProtocol::isDown(clock.sample().row(1), 0x08)) {
                seen = clock.pressSeenMs(1, 0x08);
                clock.stop();
            }
        });
        clock.start(10);
        QTRY_VERIFY(!clock.isActive());
        QVERIFY(seen);
        QVERIFY2(*seen >= pressMs && *seen < pressMs + 10, qPrintable(QString::number(*seen - pressMs)));
    }
};

QTEST_MAIN(TestPressTiming)
#include "tst_PressTiming.moc"
