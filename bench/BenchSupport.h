#pragma once

// What the benchmarks share: the --runs argument, an event loop that runs while a clock does, percentiles of a sample
// and their printed rows, a second process that keeps the other core busy, and the machine's own limit, a bare
// absolute-deadline sleep loop.

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <pthread.h>
#include <sched.h>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

using Steady = std::chrono::steady_clock;

inline double msBetween(Steady::time_point a, Steady::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// N of "--runs N", at least 1; 1 without it.
inline int runsArgument(int argc, char* argv[], int fallback = 1) {
    int runs = fallback;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    return runs;
}

// "--looks off": the test clock without its millisecond looks (the reaction-time benches); on otherwise.
inline bool looksArgument(int argc, char* argv[]) {
    bool looks = true;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--looks")
            looks = std::string(argv[i + 1]) != "off";
    return looks;
}

// A moment of the steady clock in milliseconds since its epoch: the system's millisecond clock counts the same.
inline double epochMs(Steady::time_point t) {
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// The process's peak resident memory, in KiB.
inline long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// CPU time the process has used, in milliseconds: on a shared machine the fairer figure beside wall time.
inline double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop (the clock's ticks) until `active` says the run is over, looking every 50 ms.
template <class Active> void runWhile(Active active) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!active())
            loop.quit();
    });
    poll.start(50);
    loop.exec();
}

inline double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

// The mean, p1, p10, p50, p90, p99 and max of a sample, in columns of 9, then the end of the line.
inline void printDistribution(const std::vector<double>& v) {
    double mean = 0;
    for (double x : v)
        mean += x;
    mean /= double(std::max<size_t>(1, v.size()));
    std::printf(" %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n", mean, percentile(v, 1), percentile(v, 10),
                percentile(v, 50), percentile(v, 90), percentile(v, 99),
                v.empty() ? 0.0 : *std::max_element(v.begin(), v.end()));
}

// A child process spinning until it is stopped; 0 when none was asked for.
class BusyCore {
public:
    explicit BusyCore(bool busy) {
        if (!busy)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        }
    }
    ~BusyCore() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BusyCore(const BusyCore&) = delete;
    BusyCore& operator=(const BusyCore&) = delete;

private:
    pid_t pid_ = 0;
};

// The same timer slack and priority the kit's waiting thread asks for (best effort).
inline void bestEffortRealTime() {
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

struct Run {
    int period = 0;
    std::vector<Steady::time_point> ticks; // when each tick was handled
    Steady::time_point start;

    // How late each tick came after its deadline start + k x period, ms.
    std::vector<double> lateness() const {
        std::vector<double> l;
        for (size_t k = 0; k < ticks.size(); ++k)
            l.push_back(msBetween(start, ticks[k]) - double(k + 1) * period);
        return l;
    }
};

// The machine's own limit: one thread sleeping to absolute deadlines.
inline Run bareLoop(int period, int ticks) {
    Run run;
    run.period = period;
    std::thread t([&] {
        bestEffortRealTime();
        timespec next{};
        clock_gettime(CLOCK_MONOTONIC, &next);
        run.start = Steady::now();
        for (int k = 0; k < ticks; ++k) {
            next.tv_nsec += long(period) * 1000000L;
            while (next.tv_nsec >= 1000000000L) {
                next.tv_nsec -= 1000000000L;
                ++next.tv_sec;
            }
            while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) != 0) {
            }
            run.ticks.push_back(Steady::now());
        }
    });
    t.join();
    return run;
}

// Measured minus true reaction times, with the share dated early: below the test's own offset (what its definition
// adds to every time) by more than 1 ms.
inline void printErrors(const char* label, const std::vector<double>& e, int missed, double offsetMs) {
    double mean = 0;
    for (double x : e)
        mean += x;
    mean /= double(std::max<size_t>(1, e.size()));
    const auto early = std::count_if(e.begin(), e.end(), [&](double x) { return x < offsetMs - 1.0; });
    const auto [lo, hi] = std::minmax_element(e.begin(), e.end());
    std::printf("%-12s %5zu %6d %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %7.2f%%\n", label, e.size(), missed,
                mean, e.empty() ? 0.0 : *lo, percentile(e, 1), percentile(e, 10), percentile(e, 50), percentile(e, 90),
                percentile(e, 99), e.empty() ? 0.0 : *hi,
                100.0 * double(early) / double(std::max<size_t>(1, e.size())));
}
inline const char* errorsHeader() {
    return "               seen missed     mean       p0       p1      p10      p50      p90      p99      max    "
           "early\n";
}

} // namespace BenchSupport
