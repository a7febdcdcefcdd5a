// Times of the RMC1 test as Osprey measures them: its own logic core on the kit's threaded 10 ms clock and the
// system millisecond clock, against a subject who completes the right answer a known time after each stimulus
// appears. Prints measured minus true (ms) for the reaction times of speeds 1 and 2 and the answer times of
// autotempo, and the actual display and pause lengths minus 3000, 2500 and 2000 ms, idle and with the other core busy.
//
// Beside them, the trial file's rt_ms against the truth: the answer as the clock's millisecond looks first saw its
// last control down, against the moment the subject pressed (at any moment, not on whole milliseconds).
//
// Release build, one run per load (114 answers each; the machine's other core busy with a build during the second):
// rt_ms - true p1 0.01, p50 0.50, p99 1.00, max 1.02 ms idle; p1 0.01, p50 0.52, p99 1.01, max 2.06 ms busy. With the
// presses at any moment the speed reactions, counted on the system's whole-millisecond clock, read down to 0.7 ms
// below the truth (p1), which whole-millisecond presses had hidden.
//
//     bench_osprey_rt [--runs N] [--looks on|off]   N whole FOND runs per load (3 x 38 stimuli each, about 7
//                                                   minutes); --looks off: the clock without its millisecond looks

#include "BenchSupport.h"
#include "clock/ThreadedTestClock.h"
#include "core/Rmc1Logic.h"
#include "domain/Clock.h"
#include "panel/PanelPort.h"

#include <QCoreApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using Event = Rmc1Logic::Event;
using Phase = Rmc1Logic::Phase;

// A subject on the panel: the controls of an answer go down together at a moment and stay down for 150 ms. Read on
// the clock's thread, set on the window thread.
class SubjectPort : public PanelPort {
public:
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int, quint8) override {}
    quint8 read(int) override {
        // The subject's moment to the microsecond, on the steady clock the system's millisecond clock counts.
        const double now = BenchSupport::epochMs(BenchSupport::Steady::now());
        if (now < pressAt_.load() || now >= pressAt_.load() + 150)
            return 0x78;
        quint8 status = 0x78;
        for (size_t i = 0; i < 4; ++i)
            if ((controls_.load() >> i) & 1)
                status = quint8(status & ~Rmc1Logic::ControlBits[i]);
        return status;
    }
    QString description() const override { return QStringLiteral("bench subject"); }
    void press(double at, quint8 controls) {
        controls_ = controls;
        pressAt_ = at;
    }
    double pressAt() const { return pressAt_.load(); }
    quint8 controls() const { return controls_.load(); }

private:
    bool open_ = false;
    std::atomic<double> pressAt_{-1e9};
    std::atomic<quint8> controls_{0};
};

struct Samples {
    std::map<std::string, std::vector<double>> errors; // measured - true, by what was measured
    std::map<std::string, int> missed;
};

// One FOND, each stimulus answered right 250 to 900 ms after it appeared.
void fond(unsigned seed, bool looks, Samples& out) {
    std::mt19937 rng(seed);
    std::mt19937 fractions(seed + 2000);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    const Clock& ms = currentClock();
    Rmc1Logic logic(ms);
    ThreadedTestClock clock;
    SubjectPort port;
    port.open();
    clock.setSampler([&port] {
        PanelSample s;
        s.rows[0] = quint8(port.read(889) & 0x78);
        return s;
    });
    if (looks)
        clock.setLook([&port] { return port.look(); });
    bool pressTimed = true; // the current press's first sight taken

    Phase phase = Phase::Idle;
    int k = 0;
    double begin = 0, evaluatedAt = 0, trueTime = 0;
    bool evaluated = true;
    const auto fixedPace = [](Phase p) { return p == Phase::Speed1 || p == Phase::Speed2; };
    const auto paceName = [](Phase p, bool display) {
        if (p == Phase::Speed1)
            return std::string(display ? "display 3000" : "pause 2500");
        return std::string(display ? "display 2000" : "pause 2000");
    };
    const auto nominal = [](Phase p, bool display) {
        const Rmc1Logic::Pace pace = p == Phase::Speed1 ? Rmc1Logic::Speed1Pace : Rmc1Logic::Speed2Pace;
        return double(display ? pace.displayMs : pace.pauseMs);
    };
    // The answer of the stimulus that was current, as the test kept it.
    const auto answered = [&](Phase p, int stimulus) {
        const Rmc1Results& r = logic.results();
        const Rmc1Results::Trial& t = p == Phase::Speed1   ? r.speed1.trials[size_t(stimulus - 1)]
                                      : p == Phase::Speed2 ? r.speed2.trials[size_t(stimulus - 1)]
                                                           : r.autotempo.trials[size_t(stimulus - 1)];
        const std::string what = p == Phase::Autotempo ? "autotempo answer" : "speed reaction";
        if (t.outcome == Rmc1Results::Outcome::Right && t.seconds > 0)
            out.errors[what].push_back(t.seconds * 1000.0 - trueTime);
        else
            ++out.missed[what];
    };
    const auto answerIn = [&](double now, int stimulus) {
        trueTime = 250 + double(rng() % 651) + fraction(fractions);
        port.press(now + trueTime, Rmc1Stimulus::fond()[size_t(stimulus - 1)].expected());
        pressTimed = false;
    };
    // The answer as the trial file dates it: when its last control was first seen down. The truth is the press.
    const auto timePress = [&] {
        if (pressTimed || !looks)
            return;
        // Asked on the tick whose reading shows the whole answer down, as the program asks when it counts it.
        const quint8 status = clock.sample().row(1);
        std::optional<double> last;
        for (size_t i = 0; i < Rmc1Logic::ControlBits.size(); ++i)
            if ((port.controls() >> i) & 1) {
                const quint8 bit = Rmc1Logic::ControlBits[i];
                if (status & bit)
                    return; // not down on this tick's reading yet
                const std::optional<double> seen = clock.pressSeenMs(1, bit);
                if (!seen)
                    return; // not all of it seen down yet
                last = std::max(last.value_or(*seen), *seen);
            }
        if (!last)
            return;
        pressTimed = true;
        out.errors["rt_ms"].push_back(BenchSupport::epochMs(clock.phaseStart()) + *last - port.pressAt());
    };

    QObject::connect(&clock, &TestClock::tick, [&] {
        const Event e = logic.tick(clock.sample().row(1));
        timePress();
        const double now = double(ms.milliseconds());
        const Phase p = logic.phase();
        if (fixedPace(p) && logic.running()) {
            if (p != phase || logic.stimulus() != k) {
                if (p == phase && evaluated)
                    out.errors[paceName(p, false)].push_back(now - evaluatedAt - nominal(p, false));
                phase = p;
                k = logic.stimulus();
                begin = now;
                evaluated = false;
                answerIn(now, k);
            }
            if (!evaluated && logic.expected() == 0) {
                evaluated = true;
                evaluatedAt = now;
                out.errors[paceName(p, true)].push_back(now - begin - nominal(p, true));
                answered(p, k);
            }
        } else if (p == Phase::Autotempo) {
            if (phase != p || logic.stimulus() != k) {
                if (phase == p)
                    answered(p, k);
                phase = p;
                k = logic.stimulus();
            }
            if (logic.tickCounter() == Rmc1Logic::ShowTick && !logic.errorShown())
                answerIn(now, k);
        }
        switch (e) {
        case Event::Speed1End:
        case Event::Speed2End:
            // The last pause ends here; the next part starts at once, as when its message is closed.
            out.errors[paceName(phase, false)].push_back(now - evaluatedAt - nominal(phase, false));
            clock.stop();
            logic.continueFond();
            clock.start(Rmc1Logic::PeriodMs);
            break;
        case Event::FondEnd:
            answered(Phase::Autotempo, k);
            clock.stop();
            break;
        case Event::ForcedExit:
        case Event::EquipmentFailure:
            std::fprintf(stderr, "the run failed: %s\n", qPrintable(Rmc1Logic::message(e)));
            clock.stop();
            break;
        default:
            break;
        }
    });
    logic.startFond();
    clock.start(Rmc1Logic::PeriodMs);
    BenchSupport::runWhile([&] { return clock.isActive(); });
}

void report(const char* load, const std::string& what, const std::vector<double>& e, int missed) {
    std::printf("%-17s %-5s %5zu %6d", what.c_str(), load, e.size(), missed);
    BenchSupport::printDistribution(e);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = BenchSupport::runsArgument(argc, argv);
    const bool looks = BenchSupport::looksArgument(argc, argv);
    std::printf(
        "RMC1 times through Osprey's logic on the kit's 10 ms clock and the system millisecond clock:\n"
        "measured - true (ms); an autotempo answer time counts from the blank's last tick, 10 ms before the\n"
        "stimulus shows; a display ends on the first tick after its time\n"
        "what              load      n missed     mean       p1      p10      p50      p90      p99      max\n");
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        Samples all;
        for (int r = 0; r < runs; ++r)
            fond(unsigned(23 + r), looks, all);
        for (const char* what : {"speed reaction", "autotempo answer", "display 3000", "pause 2500", "display 2000",
                                 "pause 2000", "rt_ms"})
            if (looks || std::string(what) != "rt_ms")
                report(load, what, all.errors[what], all.missed[what]);
    }
    return 0;
}
