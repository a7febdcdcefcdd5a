// CIRCULATIE timing as Merlin runs it: the logic core on the kit's two threaded 2 ms clocks (clock 0 steps the
// matrix scan on its own thread, clock 1 steps the simulation on the rows it left), against a subject who answers
// each lit circle a known time after the step that lit it. Lightings come from the core's own toggle: track 1's
// wagon is put back just before the area's end after each pass, the other wagons are parked. Prints, idle and with
// the other core busy, for the deadline rule (step k at start + 30k ms) and for the older rule (30 ms after the last
// step's noted time): working time (steps x 30 ms) against real time, and circle time measured - true (ms).
//
//     bench_merlin_rt [--seconds N]   N seconds per rule and load (default 20)

#include "BenchSupport.h"
#include "clock/ThreadedTestClock.h"
#include "core/CirculatieLogic.h"
#include "domain/Clock.h"
#include "panel/MatrixScan.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>

#include <cstdio>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

using Logic = CirculatieLogic;

// A subject at the matrix: one circle key down for 100 ms from its moment on the millisecond clock.
class SubjectPort : public PanelPort {
public:
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int port, quint8 value) override {
        if (port == DataPort)
            latched_ = value;
    }
    quint8 read(int) override {
        const std::lock_guard lock(mutex());
        const qint64 now = currentClock().milliseconds();
        std::vector<std::pair<int, int>> held;
        if (now >= at_ && now < at_ + 100)
            held.push_back({1, bit_});
        return PanelProtocol::emulatedStatus(latched_, true, held);
    }
    QString description() const override { return QStringLiteral("bench subject"); }
    void press(quint8 bit, qint64 atMs) {
        const std::lock_guard lock(mutex());
        bit_ = bit;
        at_ = atMs;
    }

private:
    bool open_ = false;
    quint8 latched_ = 0;
    quint8 bit_ = 0;
    qint64 at_ = -1000000;
};

struct Result {
    qint64 workingMs = 0;
    qint64 realMs = 0;
    std::vector<double> circleErrors; // measured - true, ms
    int lightings = 0;
};

Result runRule(Logic::Timing timing, int seconds, std::mt19937& rng) {
    SubjectPort port;
    port.open();
    MatrixScan scan;
    ThreadedTestClock scanClock, testClock;
    scanClock.setSampler([&] {
        const std::lock_guard lock(port.mutex());
        scan.step(port);
        PanelSample s;
        s.rows = {scan.row(1), scan.row(2), scan.row(3)};
        return s;
    });
    Logic::Rows rows = Logic::NoKeys;
    QObject::connect(&scanClock, &TestClock::tick, [&] { rows = scanClock.sample().rows; });

    Logic logic(currentClock(), timing);
    Result out;
    std::array<int, 2> lightings{}, answers{};
    std::array<double, 2> sums{}, trueMs{};
    auto setUp = [&] {
        for (int k = 2; k <= 6; ++k) {
            logic.track(k).x = CirculatieGeometry::track(k).reentry;
            logic.track(k).passes = 16;
        }
        Logic::Track& t = logic.track(1);
        t.open = true;
        if (t.x < 700) {
            t.x = 700;
            t.passes = 2; // its next pass, the third, toggles the circles
        }
    };
    QObject::connect(&testClock, &TestClock::tick, [&] {
        setUp();
        logic.tick(rows);
        for (Logic::Circle c : {Logic::Circle::Left, Logic::Circle::Right}) {
            const size_t i = size_t(c);
            const Logic::CircleState& s = logic.circle(c);
            if (s.lightings > lightings[i]) {
                lightings[i] = s.lightings;
                ++out.lightings;
                trueMs[i] = 200 + double(rng() % 401);
                // The lighting shows on the step that lit it; the subject presses a known time after that.
                port.press(Logic::circleKey(c).bit, s.litAt + qint64(trueMs[i]));
            }
            if (s.answers > answers[i]) {
                answers[i] = s.answers;
                out.circleErrors.push_back((s.sum - sums[i]) * 1000.0 - trueMs[i]);
                sums[i] = s.sum;
            }
        }
        if (currentClock().milliseconds() - logic.startMs() >= qint64(seconds) * 1000) {
            out.realMs = currentClock().milliseconds() - logic.startMs();
            out.workingMs = logic.steps() * CirculatieGeometry::StepMs;
            testClock.stop();
            scanClock.stop();
        }
    });
    logic.start(Logic::Phase::Fond, currentClock().milliseconds());
    setUp();
    scanClock.start(2);
    testClock.start(2);
    BenchSupport::runWhile([&] { return testClock.isActive(); });
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int seconds = 20;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(2, std::atoi(argv[i + 1]));
    std::printf("CIRCULATIE through Merlin's logic on the kit's two 2 ms clocks, %d s per rule and load\n\n", seconds);
    std::printf("rule           load  working (ms)  real (ms)   diff (ms)  diff (%%)  lightings\n");
    std::vector<std::pair<std::string, std::vector<double>>> errors;
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        for (Logic::Timing timing : {Logic::Timing::Deadlines, Logic::Timing::SinceLastStep}) {
            std::mt19937 rng(17);
            const Result r = runRule(timing, seconds, rng);
            const char* rule = timing == Logic::Timing::Deadlines ? "deadlines" : "since last";
            std::printf("%-14s %-5s %12lld %10lld %+11lld %+8.2f %10d\n", rule, load,
                        static_cast<long long>(r.workingMs), static_cast<long long>(r.realMs),
                        static_cast<long long>(r.workingMs - r.realMs),
                        100.0 * double(r.workingMs - r.realMs) / double(std::max<qint64>(1, r.realMs)), r.lightings);
            errors.push_back({std::string(rule) + " " + load, r.circleErrors});
        }
    }
    std::printf("\nCircle time measured - true (ms): the lighting is noted on its step, the answer on the first step\n"
                "that sees the key through the scan\n"
                "                       n     mean       p1      p10      p50      p90      p99      max\n");
    for (const auto& [label, e] : errors) {
        std::printf("%-18s %5zu", label.c_str(), e.size());
        BenchSupport::printDistribution(e);
    }
    return 0;
}
