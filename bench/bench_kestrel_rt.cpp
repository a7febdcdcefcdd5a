// Reaction times of the RNE1 test as Kestrel measures them: its own logic core on the kit's threaded 10 ms clock,
// against a subject who presses the main button a known time after the light goes out and the car's button a known
// time after the car appears. Prints measured minus true (ms) for the lights and for the cars, idle and with the
// other core busy, and the dynamic adaptation's duration on the millisecond clock against its ticks.
//
//     bench_kestrel_rt [--trials N] [--looks on|off]
//         N trials of FOND per load (1 to 200, default 100; a car every 10th); --looks off: the clock without its
//         millisecond looks
//
// The test counts a light's time from the tick before the light goes out and a car's from the tick before it shows,
// in whole ticks, so measured - true lies in (0, 20] ms on a clock that keeps its deadlines. Beside them, the trial
// file's rt_ms (the press as the clock's millisecond looks first saw it, less the moment the stimulus was put out)
// against the true time, which lies in [0, 1] ms plus the clock thread's wake-up; and the processor time per second
// of the window and clock threads.

#include "ReactionBench.h"
#include "clock/ThreadedTestClock.h"
#include "core/Rne1Logic.h"
#include "domain/Clock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using ReactionBench::Steady;

struct Run {
    std::vector<double> lights, cars;     // measured - true, ms
    std::vector<double> lightsMs, carsMs; // rt_ms - true, ms
    ReactionBench::Load cpu;
    int lightsExpected = 0, carsExpected = 0;
    qint64 elapsedMs = 0; // the adaptation on the millisecond clock
    qint64 ticks = 0;     // and its ticks
};

// One phase of the logic on the threaded clock: the dynamic adaptation, or the first `trials` trials of FOND.
void runPhase(Rne1Logic& logic, bool fond, int trials, std::mt19937& rng, bool looks, Run& out) {
    ThreadedTestClock clock;
    const Steady::time_point t0 = Steady::now();
    ReactionBench::SubjectPort port(t0);
    port.open();
    // A subject presses at any moment, not on whole milliseconds: the fractions come from a stream of their own.
    std::mt19937 fractions(fond ? 2017 : 2016);
    std::uniform_real_distribution<double> fraction(0.0, 1.0);
    double lightRt = 0, carRt = 0;
    double lightAt = 0, carAt = 0; // the true press moments, phase ms
    quint8 carBit = 0;
    int trialsSeen = 0;
    clock.setSampler(ReactionBench::rowOne(port)); // read at each deadline, as the programs' clocks do
    if (looks)
        clock.setLook([&port] { return port.look(); });
    QObject::connect(&clock, &TestClock::tick, [&] {
        const quint8 s = clock.sample().row(1);
        const Rne1Logic::Keys keys{PanelProtocol::isDown(s, Rne1Logic::MainBit),
                                   PanelProtocol::isDown(s, Rne1Logic::ButtonABit),
                                   PanelProtocol::isDown(s, Rne1Logic::ButtonBBit)};
        const Rne1Results::Counts before = fond ? logic.fondRecords().counts : logic.adaptationCounts();
        // A tick's moment is its deadline: start + ticks x 10 ms.
        const double deadline = double(clock.ticks()) * 10.0;
        const Rne1Logic::Event event = logic.tick(keys);
        switch (event) {
        case Rne1Logic::Event::TrialStarted:
            if (fond && ++trialsSeen > trials) {
                clock.stop();
                break;
            }
            if (logic.carShown() != Rne1Logic::CarSide::None) {
                // Within the shortest foreperiod, so the car is still there.
                carRt = 150 + double(rng() % 651) + fraction(fractions);
                carBit = logic.carShown() == Rne1Logic::CarSide::Left ? Rne1Logic::ButtonABit : Rne1Logic::ButtonBBit;
                carAt = deadline + carRt;
                port.press(carBit, carAt);
                if (fond)
                    ++out.carsExpected;
            }
            break;
        case Rne1Logic::Event::LightOut:
            lightRt = 150 + double(rng() % 251) + fraction(fractions);
            lightAt = deadline + lightRt;
            port.press(Rne1Logic::MainBit, lightAt);
            if (fond)
                ++out.lightsExpected;
            break;
        case Rne1Logic::Event::AdaptationEnded:
            out.elapsedMs = logic.adaptationElapsedMs();
            out.ticks = clock.ticks();
            clock.stop();
            break;
        case Rne1Logic::Event::FondEnded:
        case Rne1Logic::Event::EquipmentFailure:
            clock.stop();
            break;
        default:
            break;
        }
        if (!fond)
            return;
        const Rne1Results::Counts& now = logic.fondRecords().counts;
        // rt_ms - true = (seen - shown) - (pressed - shown): the moment the stimulus was put out cancels.
        if (now.correct > before.correct) {
            out.lights.push_back(logic.fondRecords().lightTimes[std::size_t(logic.trial() - 1)] * 10.0 - lightRt);
            if (const auto seen = clock.pressSeenMs(1, Rne1Logic::MainBit))
                out.lightsMs.push_back(*seen - lightAt);
        }
        if (now.carCorrect > before.carCorrect) {
            out.cars.push_back(logic.fondRecords().carTimes[std::size_t(logic.cars() - 1)] * 10.0 - carRt);
            if (const auto seen = clock.pressSeenMs(1, carBit))
                out.carsMs.push_back(*seen - carAt);
        }
    });
    if (fond)
        logic.startFond();
    else
        logic.startAdaptation();
    const double window0 = ReactionBench::threadCpuSeconds();
    clock.start(10);
    port.setOrigin(clock.phaseStart());
    const Steady::time_point wall0 = Steady::now();
    BenchSupport::runWhile([&] { return clock.isActive(); });
    out.cpu.add(ReactionBench::msSince(wall0) / 1000.0, ReactionBench::threadCpuSeconds() - window0,
                ReactionBench::threadCpuSeconds(clock.waitingThreadId()));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int trials = 100;
    const bool looks = BenchSupport::looksArgument(argc, argv);
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--trials")
            trials = std::clamp(std::atoi(argv[i + 1]), 1, Rne1Logic::FondTrials);
    std::printf("RNE1 reaction times through Kestrel's logic on the kit's 10 ms clock: measured - true (ms); early:\n"
                "below the definitional +10 ms by more than 1 ms\n%s",
                BenchSupport::errorsHeader());
    std::vector<std::string> adaptation;
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        std::mt19937 rng(17);
        SeededRandom draws(17);
        Rne1Logic logic(draws);
        Run run;
        runPhase(logic, false, 0, rng, looks, run);
        runPhase(logic, true, trials, rng, looks, run);
        // Both times count from the tick before the light goes out or the car shows: +10 ms is exact.
        BenchSupport::printErrors((std::string(load) + " lights").c_str(), run.lights,
                                  run.lightsExpected - int(run.lights.size()), 10.0);
        BenchSupport::printErrors((std::string(load) + " cars").c_str(), run.cars,
                                  run.carsExpected - int(run.cars.size()), 10.0);
        if (looks) { // rt_ms: early is below 0
            BenchSupport::printErrors((std::string(load) + " lights rt_ms").c_str(), run.lightsMs,
                                      int(run.lights.size() - run.lightsMs.size()), 1.0);
            BenchSupport::printErrors((std::string(load) + " cars rt_ms").c_str(), run.carsMs,
                                      int(run.cars.size() - run.carsMs.size()), 1.0);
        }
        run.cpu.print(load);
        char line[200];
        std::snprintf(line, sizeof line, "%-5s %10lld %10lld %+8lld", load, static_cast<long long>(run.elapsedMs),
                      static_cast<long long>(run.ticks * Rne1Logic::PeriodMs),
                      static_cast<long long>(run.elapsedMs - run.ticks * Rne1Logic::PeriodMs));
        adaptation.emplace_back(line);
    }
    std::printf("\nDynamic adaptation: millisecond clock against ticks x 10 ms\n"
                "load   clock (ms) ticks (ms)     diff\n");
    for (const std::string& l : adaptation)
        std::printf("%s\n", l.c_str());
    return 0;
}
