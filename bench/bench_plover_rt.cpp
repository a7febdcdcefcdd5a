// Reaction times of the TR test as Plover measures them: its own logic core on the kit's threaded 10 ms clock,
// which reads the panel at each deadline as the programs' clocks do, against a subject who presses a known time
// after each light's scheduled moment. Prints the distribution of measured minus true (ms) and the share of presses
// dated early, idle and with the other core busy, beside the machine's own lateness (a bare deadline loop) in the
// same run. A TR time counts from the tick before the lights show, so 10 to 20 ms above the truth is exact.
//
//     bench_plover_rt [--runs N] [--loads idle,busy,stalls]      N whole FOND runs per load (50 stimuli each)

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
std::vector<double> fond(unsigned seed, bool stalls) {
    std::mt19937 stallDraws(seed + 1000);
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
    clock.setSampler(ReactionBench::rowOne(port));
    QObject::connect(&clock, &TestClock::tick, [&] {
        if (stalls && stallDraws() % 50 == 0)
            QThread::msleep(100);
        const bool down = PanelProtocol::isDown(clock.sample().row(1), 0x08);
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
    BenchSupport::runWhile([&] { return clock.isActive(); });
    return errors;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int runs = 1;
    QStringList loads{"idle", "busy", "stalls"};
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
        std::vector<double> all;
        for (int r = 0; r < runs; ++r) {
            const std::vector<double> e = fond(unsigned(17 + r), std::string(load) == "stalls");
            all.insert(all.end(), e.begin(), e.end());
        }
        BenchSupport::printErrors(load, all, runs * TrLogic::Stimuli - int(all.size()), 10.0);
        // The goal: p99 - p1 within one tick plus the machine's own p99 lateness, measured now.
        const double bareP99 = BenchSupport::percentile(BenchSupport::bareLoop(10, 1000).lateness(), 99);
        std::printf("%-12s spread p99 - p1 %.2f ms; one tick + bare loop p99 lateness %.2f ms\n", load,
                    BenchSupport::percentile(all, 99) - BenchSupport::percentile(all, 1), 10.0 + bareP99);
    }
    return 0;
}
