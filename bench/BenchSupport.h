#pragma once

// What the benchmarks share: the --runs argument, an event loop that runs while a clock does, percentiles of a sample
// and their printed row, and a second process that keeps the other core busy.

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace BenchSupport {

// N of "--runs N", at least 1; 1 without it.
inline int runsArgument(int argc, char* argv[]) {
    int runs = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
    return runs;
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

} // namespace BenchSupport
