// Test-clock precision: the distribution of actual tick periods at 10 ms and 2 ms for the kit's test clock, side
// by side with a bare absolute-deadline sleep loop (the machine's own limit) and with a clock that waits the
// period after each handler (how the clock was first described), idle and with the other core kept busy by
// another process; then reaction times measured through the scripted panel against the true press times.
//
//     bench_testclock [--seconds S] [--trials N]

#include "BenchSupport.h"
#include "clock/ThreadedTestClock.h"
#include "panel/PanelProtocol.h"
#include "panel/ScriptedPanel.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <random>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using BenchSupport::msBetween;
using BenchSupport::Run;
using BenchSupport::Steady;

void report(const char* clock, const char* load, const Run& run) {
    std::vector<double> periods;
    std::vector<double> lateness;
    for (size_t k = 0; k < run.ticks.size(); ++k) {
        if (k > 0)
            periods.push_back(msBetween(run.ticks[k - 1], run.ticks[k]));
        lateness.push_back(msBetween(run.start, run.ticks[k]) - double(k + 1) * run.period);
    }
    double mean = 0;
    double maxDeviation = 0;
    for (double p : periods) {
        mean += p;
        maxDeviation = std::max(maxDeviation, std::fabs(p - run.period));
    }
    mean /= double(std::max<size_t>(1, periods.size()));
    const double late = double(std::count_if(lateness.begin(), lateness.end(), [](double l) { return l > 1.0; }));
    // How much later the last tenth of the ticks come than the first tenth (medians): a clock whose ticks
    // stretch drifts away from real time, one on absolute deadlines does not.
    const size_t tenth = std::max<size_t>(1, lateness.size() / 10);
    const double drift =
        BenchSupport::percentile(std::vector<double>(lateness.end() - long(tenth), lateness.end()), 50) -
        BenchSupport::percentile(std::vector<double>(lateness.begin(), lateness.begin() + long(tenth)), 50);
    std::printf("%-9s %-5s %5d ms %6zu %8.3f %8.3f %8.3f %8.3f %9.3f %7.2f%% %9.1f\n", clock, load, run.period,
                run.ticks.size(), mean, BenchSupport::percentile(periods, 50), BenchSupport::percentile(periods, 90),
                BenchSupport::percentile(periods, 99), maxDeviation, 100.0 * late / double(lateness.size()), drift);
}

void runUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

// The kit's clock: ticks timed where the programs handle them, on the window thread.
Run kitClock(int period, int ticks) {
    Run run;
    run.period = period;
    ThreadedTestClock clock;
    QObject::connect(&clock, &TestClock::tick, [&] {
        run.ticks.push_back(Steady::now());
        if (int(run.ticks.size()) == ticks)
            clock.stop();
    });
    run.start = Steady::now();
    clock.start(period);
    runUntil([&] { return !clock.isActive(); });
    return run;
}

// Waits the period after each handler has returned, the handler running on the window thread.
class RelativeClock : public QObject {
public:
    std::function<void()> handler;

    // Runs until the handler calls stop().
    void run(int period) {
        std::thread t([&] {
            BenchSupport::bestEffortRealTime();
            while (!stop_) {
                std::this_thread::sleep_for(std::chrono::milliseconds(period));
                std::unique_lock lock(mutex_);
                handled_ = false;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
                done_.wait(lock, [&] { return handled_; });
            }
            finished_ = true;
        });
        runUntil([&] { return finished_.load(); });
        t.join();
    }

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        handler();
        std::lock_guard lock(mutex_);
        handled_ = true;
        done_.notify_one();
        return true;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool handled_ = false;
    std::atomic<bool> finished_{false};

public:
    std::atomic<bool> stop_{false};
};

Run relativeClock(int period, int ticks) {
    Run run;
    run.period = period;
    RelativeClock clock;
    clock.handler = [&] {
        run.ticks.push_back(Steady::now());
        if (int(run.ticks.size()) == ticks)
            clock.stop_ = true;
    };
    run.start = Steady::now();
    clock.run(period);
    return run;
}

// Reaction times through the scripted panel: presses placed in real milliseconds after each light's scheduled
// moment; the light comes on at its tick and the reaction time is counted in ticks until the press is seen.
struct ReactionErrors {
    int trials = 0;
    std::vector<double> errors;    // measured minus true (from the light's scheduled moment), ms, of the presses seen
    std::vector<double> fromShown; // measured minus the time from the light actually shown to the press
};

template <typename StartClock> ReactionErrors reactions(int trials, unsigned seed, StartClock&& runClock) {
    std::mt19937 rng(seed);
    std::vector<int> onsets; // ticks
    std::vector<int> truth;  // ms from the light's scheduled moment to the press
    PanelScript script;
    int onset = 50;
    for (int i = 0; i < trials; ++i) {
        onset += 60 + int(rng() % 41);
        const int rt = 150 + int(rng() % 251);
        onsets.push_back(onset);
        truth.push_back(rt);
        const qint64 press = qint64(onset) * 10 + rt;
        script.events.push_back(
            {PanelScript::Base::Milliseconds, false, press, PanelScript::Action::Down, 1, 0x08, {}, 0});
        script.events.push_back(
            {PanelScript::Base::Milliseconds, false, press + 100, PanelScript::Action::Up, 1, 0x08, {}, 0});
    }
    ScriptedPanel panel(script);
    ReactionErrors out;
    out.trials = trials;
    const Steady::time_point t0 = Steady::now();
    panel.setTimeSource([t0] { return msBetween(t0, Steady::now()); });

    size_t next = 0; // the next light
    int lit = -1;    // the light waiting for its press
    int tick = 0;
    double shownAt = 0;                       // ms on the script's time
    auto onTick = [&](bool pressed) -> bool { // false when the run is over
        ++tick;
        if (next < onsets.size() && tick == onsets[size_t(next)]) {
            lit = int(next++); // a press not seen before the next light is missed
            shownAt = panel.elapsed();
        } else if (lit >= 0 && pressed) {
            const double measured = double(tick - onsets[size_t(lit)]) * 10.0;
            const double press = double(onsets[size_t(lit)]) * 10.0 + truth[size_t(lit)];
            out.errors.push_back(measured - truth[size_t(lit)]);
            out.fromShown.push_back(measured - (press - shownAt));
            lit = -1;
        }
        return next < onsets.size() || (lit >= 0 && tick < onsets.back() + 100);
    };
    panel.open(); // the script's time starts here, with the clock
    runClock(panel, onTick);
    return out;
}

void reportReactions(const char* load, const ReactionErrors& r) {
    const int missed = r.trials - int(r.errors.size());
    // A time counts from the light's tick to the tick the press is seen: 0 to 10 ms above the truth.
    BenchSupport::printErrors((std::string("due ") + load).c_str(), r.errors, missed, 0);
    BenchSupport::printErrors((std::string("shown ") + load).c_str(), r.fromShown, missed, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    double seconds = 3;
    int trials = 60;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--seconds")
            seconds = std::atof(argv[i + 1]);
        if (std::string(argv[i]) == "--trials")
            trials = std::atoi(argv[i + 1]);
    }
    {
        ThreadedTestClock probe;
        probe.start(10);
        QThread::msleep(30);
        std::printf("real-time scheduling: %s; %u cores\n\n", probe.isRealTime() ? "yes" : "no (not permitted)",
                    std::thread::hardware_concurrency());
    }

    std::printf(
        "periods (ms)                     ticks     mean      p50      p90      p99   max dev  late>1ms  drift ms\n");
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        for (int period : {10, 2}) {
            const int ticks = int(seconds * 1000 / period);
            report("bare", load, BenchSupport::bareLoop(period, ticks));
            report("kit", load, kitClock(period, ticks));
            report("relative", load, relativeClock(period, ticks));
        }
    }

    std::printf("\nreaction times on the kit's clock through the scripted panel: measured - true (ms), 10 ms ticks,\n"
                "true from the light's scheduled moment (due) or from when the window showed it (shown)\n%s",
                BenchSupport::errorsHeader());
    for (const char* load : {"idle", "busy"}) {
        const BenchSupport::BusyCore busy(std::string(load) == "busy");
        reportReactions(load, reactions(trials, 7, [](PanelPort& panel, const std::function<bool(bool)>& onTick) {
                            ThreadedTestClock clock;
                            // As the programs do: the clock reads the panel at each deadline.
                            clock.setSampler([&panel] {
                                PanelSample s;
                                s.rows[0] = PanelProtocol::readRow(panel, 1);
                                return s;
                            });
                            QObject::connect(&clock, &TestClock::tick, [&] {
                                if (!onTick(PanelProtocol::isDown(clock.sample().row(1), 0x08)))
                                    clock.stop();
                            });
                            clock.start(10);
                            runUntil([&] { return !clock.isActive(); });
                        }));
    }
    return 0;
}
