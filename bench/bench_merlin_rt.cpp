// CIRCULATIE timing as Merlin runs it: the logic core on the kit's two threaded 2 ms clocks (clock 0 steps the
// matrix scan on its own thread, clock 1 steps the simulation on the rows it left), against a subject at the panel:
// he presses the colour key of track 1's wagon when he sees it coming to its red semaphore, a reaction time later,
// and answers each lit circle a known time after the step that lit it, one key at a time. Lightings come from the
// core's own toggle: track 1's wagon is brought back to the start of its approach zone after each pass, and moved on
// to the area's end once past its semaphore, so passes come every few seconds; the other wagons are parked.
// Prints, idle and with the other core busy, for the deadline rule (step k at start + 30k ms) and for the older rule
// (30 ms after the last step's noted time): working time (steps x 30 ms) against real time, the subject's colour
// presses and the semaphores they opened, and circle time measured - true (ms).
//
// Beside it, the trial file's rt_ms against the truth: the answer key as the scan clock's millisecond looks first saw
// it, against the moment it went down.
//
// Release build, 10 s per rule and load (5 lightings each), medians: rt_ms - true 0.06 ms idle and 0.45 ms with the
// other core busy under the deadline rule, every one between 0.04 and 0.49 ms; the circle times as before.
//
//     bench_merlin_rt [--seconds N] [--looks on|off]   N seconds per rule and load (default 20); --looks off: the
//                                                      scan clock without its millisecond looks

#include "BenchSupport.h"
#include "clock/ThreadedTestClock.h"
#include "core/CirculatieLogic.h"
#include "domain/Clock.h"
#include "panel/MatrixScan.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Logic = CirculatieLogic;

// A subject at the matrix: keys held down for HoldMs each, never two at once, on the millisecond clock.
class SubjectPort : public PanelPort {
public:
    static constexpr qint64 HoldMs = 120;
    // Time with no key down between two presses, so the scan sees each press alone and the release between them.
    static constexpr qint64 GapMs = 40;

    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int port, quint8 value) override {
        const std::lock_guard lock(mutex());
        if (port == DataPort)
            latched_ = value;
    }
    quint8 read(int) override {
        const std::lock_guard lock(mutex());
        return PanelProtocol::emulatedStatus(latched_, true, held(currentClock().milliseconds()));
    }
    QString description() const override { return QStringLiteral("bench subject"); }
    // Every row at once for the scan clock's millisecond looks, without disturbing the row the scan latched.
    PanelLook look() override {
        const std::lock_guard lock(mutex());
        PanelLook l;
        const std::vector<std::pair<int, int>> down = held(currentClock().milliseconds());
        const quint8 rows[3] = {1, 2, 4};
        for (size_t i = 0; i < 3; ++i)
            l.rows[i] = PanelProtocol::masked(PanelProtocol::emulatedStatus(rows[i], true, down));
        return l;
    }

    // Holds `key` down from the first moment at or after `atMs` that keeps clear of the other presses; returns it.
    qint64 press(MatrixKey key, qint64 atMs) {
        const std::lock_guard lock(mutex());
        const qint64 now = currentClock().milliseconds();
        std::erase_if(presses_, [now](const Press& p) { return p.from + HoldMs + GapMs < now; });
        qint64 at = atMs;
        for (const Press& p : presses_) // in time order, so one pass finds the first free moment
            if (at < p.from + HoldMs + GapMs && at + HoldMs + GapMs > p.from)
                at = p.from + HoldMs + GapMs;
        // The port selects the third row by writing 4.
        presses_.push_back({key, key.row == 3 ? 4 : key.row, at});
        std::sort(presses_.begin(), presses_.end(), [](const Press& a, const Press& b) { return a.from < b.from; });
        return at;
    }

private:
    struct Press {
        MatrixKey key;
        int row; // as the port selects it
        qint64 from;
    };
    // The keys down at `now` (ms), as (row selected, bit); under the lock.
    std::vector<std::pair<int, int>> held(qint64 now) const {
        std::vector<std::pair<int, int>> down;
        for (const Press& p : presses_)
            if (now >= p.from && now < p.from + HoldMs)
                down.push_back({p.row, p.key.bit});
        return down;
    }
    bool open_ = false;
    quint8 latched_ = 0;
    std::vector<Press> presses_;
};

struct Result {
    qint64 workingMs = 0;
    qint64 realMs = 0;
    std::vector<double> circleErrors; // measured - true, ms
    std::vector<double> msErrors;     // the trial file's rt_ms - true, ms (the answer key as the looks first saw it)
    int lightings = 0;
    int colourPresses = 0;
    int opened = 0; // semaphores the colour presses opened
};

Result runRule(Logic::Timing timing, int seconds, std::mt19937& rng, bool looks) {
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
    if (looks)
        scanClock.setLook([&port] { return port.look(); });
    Logic::Rows rows = Logic::NoKeys;
    QObject::connect(&scanClock, &TestClock::tick, [&] { rows = scanClock.sample().rows; });

    Logic logic(currentClock(), timing);
    Result out;
    std::array<int, 2> lightings{}, answers{};
    std::array<double, 2> sums{}, trueMs{};
    std::array<qint64, 2> pressedAt{}; // the answer key's press, on the millisecond clock
    const auto& layout1 = CirculatieGeometry::track(1);
    auto setUp = [&] {
        for (int k = 2; k <= 6; ++k) {
            logic.track(k).x = CirculatieGeometry::track(k).reentry;
            logic.track(k).passes = 16;
        }
        Logic::Track& t = logic.track(1);
        if (t.x < CirculatieGeometry::approachMarkX(1)) {
            t.x = CirculatieGeometry::approachMarkX(1); // back at its approach zone, its semaphore red
            t.passes = 2;                               // its next pass, the third, toggles the circles
        } else if (const int end = CirculatieGeometry::PW + 50 - layout1.speed;
                   t.x > layout1.semaphoreLeft + CirculatieGeometry::SemaphoreWidth && t.x < end) {
            t.x = end; // past its semaphore: on to the area's end, which its next step reaches
        }
    };
    qint64 colourPressEnds = -1; // the subject's colour press under way, until the scan has seen it go
    bool wasOpen = false;
    QObject::connect(&testClock, &TestClock::tick, [&] {
        setUp();
        logic.tick(rows);
        const qint64 now = currentClock().milliseconds();
        const Logic::Track& t1 = logic.track(1);
        if (t1.open && !wasOpen)
            ++out.opened;
        wasOpen = t1.open;
        // The subject sees the wagon in its approach zone before a red light and presses the key of its colour.
        if (t1.approach && !t1.open && now > colourPressEnds) {
            const qint64 at = port.press(Logic::colourKey(t1.colour), now + 150 + qint64(rng() % 301));
            colourPressEnds = at + SubjectPort::HoldMs + SubjectPort::GapMs;
            ++out.colourPresses;
        }
        for (Logic::Circle c : {Logic::Circle::Left, Logic::Circle::Right}) {
            const size_t i = size_t(c);
            const Logic::CircleState& s = logic.circle(c);
            if (s.lightings > lightings[i]) {
                lightings[i] = s.lightings;
                ++out.lightings;
                // The lighting shows on the step that lit it; the subject presses a known time after that, later
                // when his hand is still on a colour key.
                const qint64 at = port.press(Logic::circleKey(c), s.litAt + 200 + qint64(rng() % 401));
                trueMs[i] = double(at - s.litAt);
                pressedAt[i] = at;
            }
            if (s.answers > answers[i]) {
                answers[i] = s.answers;
                out.circleErrors.push_back((s.sum - sums[i]) * 1000.0 - trueMs[i]);
                // rt_ms is the key's first sight less the moment the lighting was put out (this handler), the
                // truth its press less that same moment: their difference is the sight's, on one clock.
                if (const std::optional<double> seen = scanClock.pressSeenMs(1, Logic::circleKey(c).bit))
                    out.msErrors.push_back(BenchSupport::epochMs(scanClock.phaseStart()) + *seen -
                                           double(pressedAt[i]));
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
    const bool looks = BenchSupport::looksArgument(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--seconds")
            seconds = std::max(2, std::atoi(argv[i + 1]));
    std::printf("CIRCULATIE through Merlin's logic on the kit's two 2 ms clocks, %d s per rule and load\n\n", seconds);
    std::printf(
        "rule           load  working (ms)  real (ms)   diff (ms)  diff (%%)  lightings  colour keys  opened\n");
    std::vector<std::pair<std::string, std::vector<double>>> errors, msErrors;
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        for (Logic::Timing timing : {Logic::Timing::Deadlines, Logic::Timing::SinceLastStep}) {
            std::mt19937 rng(17);
            const Result r = runRule(timing, seconds, rng, looks);
            const char* rule = timing == Logic::Timing::Deadlines ? "deadlines" : "since last";
            std::printf("%-14s %-5s %12lld %10lld %+11lld %+8.2f %10d %12d %7d\n", rule, load,
                        static_cast<long long>(r.workingMs), static_cast<long long>(r.realMs),
                        static_cast<long long>(r.workingMs - r.realMs),
                        100.0 * double(r.workingMs - r.realMs) / double(std::max<qint64>(1, r.realMs)), r.lightings,
                        r.colourPresses, r.opened);
            errors.push_back({std::string(rule) + " " + load, r.circleErrors});
            msErrors.push_back({std::string(rule) + " " + load, r.msErrors});
        }
    }
    std::printf("\nCircle time measured - true (ms): the lighting is noted on its step, the answer on the first step\n"
                "that sees the key through the scan\n"
                "                       n     mean       p1      p10      p50      p90      p99      max\n");
    for (const auto& [label, e] : errors) {
        std::printf("%-18s %5zu", label.c_str(), e.size());
        BenchSupport::printDistribution(e);
    }
    if (!looks)
        return 0;
    std::printf("\nThe trial file's rt_ms - true (ms): the answer key as the scan clock's millisecond looks first saw it\n"
                "                       n     mean       p1      p10      p50      p90      p99      max\n");
    for (const auto& [label, e] : msErrors) {
        std::printf("%-18s %5zu", label.c_str(), e.size());
        BenchSupport::printDistribution(e);
    }
    return 0;
}
