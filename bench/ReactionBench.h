#pragma once

// What the reaction-time benchmarks share: a subject on the panel who presses at set moments, running a test clock
// until a phase stops it, and the row of measured - true figures they print.

#include "BenchSupport.h"
#include "clock/TestClock.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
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

// A subject on row 1 of the panel: each key is down from the moment of its press for 100 ms.
class SubjectPort : public PanelPort {
public:
    explicit SubjectPort(Steady::time_point t0) : t0_(t0) {}
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    void write(int, quint8) override {}
    quint8 read(int) override {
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
