// Reaction times of the TR test as Plover measures them: its own logic core on the kit's threaded 10 ms clock,
// against a subject who presses a known time after each light's scheduled moment. Prints the distribution of
// measured minus true (ms), idle and with the other core busy.
//
//     bench_plover_rt [--runs N]      N whole FOND runs per load (50 stimuli each)

#include "ReactionBench.h"
#include "clock/ThreadedTestClock.h"
#include "core/TrLogic.h"
#include "domain/Clock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using ReactionBench::Steady;

// One FOND: every light answered rt ms after its scheduled moment (rt drawn from 150 to 400 ms).
std::vector<double> fond(unsigned seed) {
    std::mt19937 rng(seed);
    ScriptedRandom draws(seed);
    for (int i = 0; i < 60; ++i)
        draws.enqueue(int(rng() % 2)); // 1000 or 1500 ms foreperiods keep the run short
    TrLogic logic(draws);
    logic.start();
    ThreadedTestClock clock;
    const Steady::time_point t0 = Steady::now();
    ReactionBench::SubjectPort port(t0);
    port.open();
    std::vector<double> errors;
    double trueRt = 0;
    QObject::connect(&clock, &TestClock::tick, [&] {
        const bool down = PanelProtocol::isDown(PanelProtocol::readRow(port, 1), 0x08);
        const int correctBefore = logic.correct();
        switch (logic.tick(down)) {
        case TrLogic::Event::LightsOn:
            // The light's moment is its tick's deadline: start + ticks x 10 ms.
            trueRt = 150 + double(rng() % 251);
            port.press(0x08, double(clock.ticks()) * 10.0 + trueRt);
            break;
        case TrLogic::Event::Finished:
        case TrLogic::Event::EquipmentFailure:
            clock.stop();
            break;
        default:
            break;
        }
        if (logic.correct() > correctBefore)
            errors.push_back(logic.lastReactionTime() * 10.0 - trueRt);
    });
    clock.start(10);
    ReactionBench::runUntilStopped(clock);
    return errors;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int runs = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    std::printf("TR reaction times through Plover's logic on the kit's 10 ms clock: measured - true (ms)\n"
                "load  seen missed     mean       p1      p10      p50      p90      p99      max\n");
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        std::vector<double> all;
        for (int r = 0; r < runs; ++r) {
            const std::vector<double> e = fond(unsigned(17 + r));
            all.insert(all.end(), e.begin(), e.end());
        }
        ReactionBench::printRow(std::string(load) + " ", all, runs * TrLogic::Stimuli);
    }
    return 0;
}
