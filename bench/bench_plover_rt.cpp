// Reaction times of the TR test as Plover measures them: its own logic core on the kit's threaded 10 ms clock,
// against a subject who presses a known time after each light's scheduled moment. Prints the distribution of
// measured minus true (ms), idle and with the other core busy.
//
//     bench_plover_rt [--runs N]      N whole FOND runs per load (50 stimuli each)

#include "BenchSupport.h"
#include "clock/ThreadedTestClock.h"
#include "core/TrLogic.h"
#include "domain/Clock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QCoreApplication>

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

using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point t0) {
    return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

// A subject on the panel: the response button is down from the moment of the press for 100 ms.
class SubjectPort : public PanelPort {
public:
    explicit SubjectPort(Steady::time_point t0) : t0_(t0) {}
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int, quint8) override {}
    quint8 read(int) override {
        const double now = msSince(t0_);
        return now >= pressAt_ && now < pressAt_ + 100 ? quint8(0x70) : quint8(0x78);
    }
    QString description() const override { return QStringLiteral("bench subject"); }
    void pressAt(double ms) { pressAt_ = ms; }

private:
    Steady::time_point t0_;
    bool open_ = false;
    double pressAt_ = -1e9;
};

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
    SubjectPort port(t0);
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
            port.pressAt(double(clock.ticks()) * 10.0 + trueRt);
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

void report(const char* load, const std::vector<double>& e, int expected) {
    std::printf("%-5s %6zu %6d", load, e.size(), expected - int(e.size()));
    BenchSupport::printDistribution(e);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = BenchSupport::runsArgument(argc, argv);
    std::printf("TR reaction times through Plover's logic on the kit's 10 ms clock: measured - true (ms)\n"
                "load  seen missed     mean       p1      p10      p50      p90      p99      max\n");
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        std::vector<double> all;
        for (int r = 0; r < runs; ++r) {
            const std::vector<double> e = fond(unsigned(17 + r));
            all.insert(all.end(), e.begin(), e.end());
        }
        report(load, all, runs * TrLogic::Stimuli);
    }
    return 0;
}
