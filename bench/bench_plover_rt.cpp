// Reaction times of the TR test as Plover measures them: its own logic core on the kit's threaded 10 ms clock,
// which reads the panel at each deadline as the programs' clocks do, against a subject who presses a known time
// after each light's scheduled moment. Prints the distribution of measured minus true (ms) and the share of presses
// dated early, idle and with the other core busy, beside the machine's own lateness (a bare deadline loop) in the
// same run. A TR time counts from the tick before the lights show, so 10 to 20 ms above the truth is exact.
// Beside it, the trial file's rt_ms: the press as the clock's millisecond looks first saw it, less the moment the
// stimulus was put out (the handler of its tick), against the true time between the two; and the processor time per
// second of the window thread and of the clock's thread.
//
//     bench_plover_rt [--runs N] [--loads idle,busy,stalls] [--looks on|off]
//         N whole FOND runs per load (50 stimuli each); --looks off: the clock without its millisecond looks

#include "ReactionBench.h"
#include "clock/ThreadedTestClock.h"
#include "core/TrLogic.h"
#include "domain/Clock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ReactionBench::Steady;

// One FOND: every light answered rt ms after its scheduled moment (rt drawn from 150 to 400 ms).
// stalls: the window thread is held up 100 ms on about one tick in 50 (a slow repaint, a swapped-out page), the
// case where a clock that reads the panel when it handles a tick dates the presses made meanwhile early.
struct Fond {
    std::vector<double> tickErrors; // tr as the test counts it - true, from the light's deadline (ms)
    std::vector<double> msErrors;   // rt_ms - true, from the moment the light was put out (ms)
};

Fond fond(unsigned seed, bool stalls, bool looks, ReactionBench::Load& load) {
    std::mt19937 stallDraws(seed + 1000);
    std::mt19937 rng(seed);
    // A subject presses at any moment, not on whole milliseconds: the fractions come from a stream of their own.
    std::mt19937 fractions(seed + 2000);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    ScriptedRandom draws(seed);
    for (int i = 0; i < 60; ++i)
        draws.enqueue(int(rng() % 2)); // 1000 or 1500 ms foreperiods keep the run short
    TrLogic logic(draws);
    logic.start();
    ThreadedTestClock clock;
    const Steady::time_point t0 = Steady::now();
    ReactionBench::SubjectPort port(t0);
    port.open();
    Fond out;
    double trueRt = 0;
    double pressAt = 0;               // phase ms
    std::optional<double> stimulusMs; // phase ms
    clock.setSampler(ReactionBench::rowOne(port));
    if (looks)
        clock.setLook([&port] { return port.look(); });
    QObject::connect(&clock, &TestClock::tick, [&] {
        if (stalls && stallDraws() % 50 == 0)
            QThread::msleep(100);
        const bool down = PanelProtocol::isDown(clock.sample().row(1), 0x08);
        const int correctBefore = logic.correct();
        switch (logic.tick(down)) {
        case TrLogic::Event::LightsOn:
            // The light's moment is its tick's deadline: start + ticks x 10 ms; it is put out now.
            stimulusMs = clock.phaseMs();
            trueRt = 150 + double(rng() % 251) + fraction(fractions);
            pressAt = double(clock.ticks()) * 10.0 + trueRt;
            port.press(0x08, pressAt);
            break;
        case TrLogic::Event::Finished:
        case TrLogic::Event::EquipmentFailure:
            clock.stop();
            break;
        default:
            break;
        }
        if (logic.correct() > correctBefore) {
            out.tickErrors.push_back(logic.lastReactionTime() * 10.0 - trueRt);
            const std::optional<double> seen = clock.pressSeenMs(1, 0x08);
            if (seen && stimulusMs)
                out.msErrors.push_back((*seen - *stimulusMs) - (pressAt - *stimulusMs));
        }
    });
    const double window0 = ReactionBench::threadCpuSeconds();
    clock.start(10);
    port.setOrigin(clock.phaseStart());
    const Steady::time_point wall0 = Steady::now();
    BenchSupport::runWhile([&] { return clock.isActive(); });
    load.add(ReactionBench::msSince(wall0) / 1000.0, ReactionBench::threadCpuSeconds() - window0,
             ReactionBench::threadCpuSeconds(clock.waitingThreadId()));
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int runs = 1;
    QStringList loads{"idle", "busy", "stalls"};
    const bool looks = BenchSupport::looksArgument(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::string(argv[i]) == "--loads")
            loads = QString::fromLocal8Bit(argv[i + 1]).split(',');
    std::printf(
        "TR reaction times through Plover's logic on the kit's 10 ms clock: measured - true (ms); early: below\n"
        "the definitional +10 ms by more than 1 ms\n%s",
        BenchSupport::errorsHeader());
    for (const QString& name : loads) {
        const std::string loadName = name.toStdString();
        const char* load = loadName.c_str();
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        std::vector<double> all, allMs;
        ReactionBench::Load cpu;
        for (int r = 0; r < runs; ++r) {
            const Fond f = fond(unsigned(17 + r), std::string(load) == "stalls", looks, cpu);
            all.insert(all.end(), f.tickErrors.begin(), f.tickErrors.end());
            allMs.insert(allMs.end(), f.msErrors.begin(), f.msErrors.end());
        }
        BenchSupport::printErrors(load, all, runs * TrLogic::Stimuli - int(all.size()), 10.0);
        if (looks) {
            // rt_ms - true: never below 0 (early), at most a look's millisecond and the thread's wake-up late.
            const std::string label = loadName + " rt_ms";
            BenchSupport::printErrors(label.c_str(), allMs, int(all.size() - allMs.size()), 1.0); // early: below 0
            std::printf("%-12s rt_ms spread p99 - p1 %.2f ms\n", load,
                        BenchSupport::percentile(allMs, 99) - BenchSupport::percentile(allMs, 1));
        }
        cpu.print(load);
        // The goal: p99 - p1 within one tick plus the machine's own p99 lateness, measured now.
        const double bareP99 = BenchSupport::percentile(BenchSupport::bareLoop(10, 1000).lateness(), 99);
        std::printf("%-12s spread p99 - p1 %.2f ms; one tick + bare loop p99 lateness %.2f ms\n", load,
                    BenchSupport::percentile(all, 99) - BenchSupport::percentile(all, 1), 10.0 + bareP99);
    }
    return 0;
}
