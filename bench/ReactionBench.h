#pragma once

// What the reaction-time benchmarks share: a subject on the panel who presses at set moments, running a test clock
// until a phase stops it, and the row of measured - true figures they print.

#include "BenchSupport.h"
#include "clock/TestClock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace ReactionBench {

using BenchSupport::Steady;

inline double msSince(Steady::time_point t0) {
    return BenchSupport::msBetween(t0, Steady::now());
}

// The single-row exchange the programs' clocks make at each deadline.
inline TestClock::Sampler rowOne(PanelPort& port) {
    return [&port] {
        PanelSample s;
        s.rows[0] = PanelProtocol::readRow(port, PanelProtocol::Row1);
        return s;
    };
}

// Processor time (user + system, seconds) of the calling thread.
inline double threadCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Processor time (user + system, seconds) of thread `tid` of this process, from /proc/self/task/<tid>/stat.
inline double threadCpuSeconds(int tid) {
    QFile f(QStringLiteral("/proc/self/task/%1/stat").arg(tid));
    if (tid <= 0 || !f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = f.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks: utime and stime are 14 and 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The processor load of the window thread and of the clock's waiting thread over a run, in CPU seconds per second.
struct Load {
    double wallSeconds = 0;
    double windowCpu = 0;
    double clockCpu = 0;

    void add(double wall, double window, double clock) {
        wallSeconds += wall;
        windowCpu += window;
        clockCpu += clock;
    }
    void print(const char* label) const {
        const double w = std::max(wallSeconds, 1e-9);
        std::printf("%-12s cpu per second: window thread %.4f s/s, clock thread %.4f s/s (%.0f s of runs)\n", label,
                    windowCpu / w, clockCpu / w, wallSeconds);
    }
};

// A subject on row 1 of the panel: each key is down from the moment of its press for 100 ms.
class SubjectPort : public PanelPort {
public:
    explicit SubjectPort(Steady::time_point t0) : t0_(t0) {}
    // Counts the press moments from `t0` on (a clock's phase start), for presses placed after it.
    void setOrigin(Steady::time_point t0) {
        const std::lock_guard lock(mutex());
        t0_ = t0;
    }
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int, quint8) override {}
    quint8 read(int) override {
        const std::lock_guard lock(mutex());
        const double now = msSince(t0_);
        quint8 status = 0x78;
        for (const Press& p : presses_)
            if (now >= p.at && now < p.at + 100)
                status &= quint8(~p.bit);
        return status;
    }
    QString description() const override { return QStringLiteral("bench subject"); }
    // The key of `bit` goes down `ms` after the start; it replaces that key's earlier press.
    void press(quint8 bit, double ms) {
        const std::lock_guard lock(mutex());
        for (Press& p : presses_)
            if (p.bit == bit || p.bit == 0) {
                p = {ms, bit};
                return;
            }
    }

private:
    struct Press {
        double at = -1e9;
        quint8 bit = 0;
    };
    Steady::time_point t0_;
    bool open_ = false;
    std::array<Press, 4> presses_{};
};

} // namespace ReactionBench
