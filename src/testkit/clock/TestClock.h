#pragma once

#include "clock/KeyPressLog.h"
#include "panel/PanelProtocol.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// What a test clock read from the panel for one tick: the masked status of rows 1, 2 and 3 as the tick's reading
// left them (a single-row exchange fills row 1 only).
struct PanelSample {
    std::array<quint8, 3> rows{PanelProtocol::NoKeyDown, PanelProtocol::NoKeyDown, PanelProtocol::NoKeyDown};
    qint64 deadline = 0; // k for the deadline start + k x period the reading belongs to

    quint8 row(int row) const { return rows.at(size_t(row - 1)); }
};

// The periodic clock of the test phases: tick() is emitted on the window thread, one tick at a time, never
// while another tick's handlers are still running. Ticks fall on start + k x period, so a count of ticks is a
// count of periods of real time. Started and stopped from the window thread only.
//
// The panel is read by the clock at each deadline, through the sampler, not by the handler when the window thread
// gets to it: a handler that runs late (the window thread was busy) still sees the panel as it was at its own
// deadline, so a press is never dated earlier than it happened.
class TestClock : public QObject {
    Q_OBJECT

public:
    // One reading of the panel; the threaded clock calls it on its own thread.
    using Sampler = std::function<PanelSample()>;
    // Every row at once, for the millisecond timing between the ticks (PanelPort::look()).
    using Look = std::function<PanelLook()>;

    using QObject::QObject;

    virtual void start(int periodMs) = 0; // (re)starts the count at 0; the first tick comes one period later
    virtual void stop() = 0;              // no tick is emitted after stop() returns
    virtual bool isActive() const = 0;

    // Set while the clock is stopped.
    void setSampler(Sampler sampler) { sampler_ = std::move(sampler); }
    bool hasSampler() const { return bool(sampler_); }

    // Set while the clock is stopped. A clock that times in milliseconds looks at the panel once a millisecond
    // while it runs, and keeps when each press was first seen (KeyPressLog); without a look it keeps nothing.
    void setLook(Look look) { look_ = std::move(look); }

    // Whether this clock times presses and stimuli in milliseconds: the threaded clock (real time) and the
    // simulated-time clock do, the manual clock of the unit tests does not.
    virtual bool timesMilliseconds() const { return false; }
    // Milliseconds since the phase started (the last start()), on the clock the ticks keep: the steady clock in
    // real time, the simulated clock in simulated time. Nothing when the clock does not time in milliseconds.
    virtual std::optional<double> phaseMs() const { return {}; }
    // For the tick being handled: when the press of a key that its reading shows down was first seen, in
    // milliseconds since the phase started (see KeyPressLog::firstSeen). Row 1..3, bit 0x08..0x40.
    std::optional<double> pressSeenMs(int row, quint8 bit) const {
        const std::lock_guard lock(pressesMutex_);
        return presses_.firstSeen(row, bit, sample_.deadline);
    }

    int periodMs() const { return periodMs_; }
    // Ticks emitted since the last start().
    qint64 ticks() const { return ticks_; }
    // The panel as read for the tick being handled (every key up without a sampler).
    const PanelSample& sample() const { return sample_; }

signals:
    void tick();

protected:
    PanelSample takeSample(qint64 deadline) const {
        PanelSample s = sampler_ ? sampler_() : PanelSample{};
        s.deadline = deadline;
        return s;
    }
    // Looks at the panel and notes the presses, after the reading of `deadline`; `nowMs()`, taken right after the
    // look, is its moment in milliseconds since the phase started, so what it saw down was down by then.
    template <typename Now> void lookAt(qint64 deadline, Now&& nowMs) {
        if (!look_)
            return;
        const PanelLook l = look_();
        notePresses(l, nowMs(), deadline, 0);
    }
    // Notes what a look saw at `ms` after the reading of `deadline`. `originNs`, the phase's start on the steady
    // clock, turns a backend's key-event moments into phase time (0: they are not on this clock's time, unused).
    void notePresses(const PanelLook& l, double ms, qint64 deadline, qint64 originNs) {
        std::array<std::array<double, 4>, 3> downAt{};
        bool events = false;
        if (originNs != 0)
            for (size_t r = 0; r < 3; ++r)
                for (size_t b = 0; b < 4; ++b)
                    if (l.downAtNs[r][b] != 0) {
                        downAt[r][b] = double(l.downAtNs[r][b] - originNs) / 1e6;
                        events = true;
                    }
        const std::lock_guard lock(pressesMutex_);
        presses_.observe(l.rows, ms, deadline, events ? &downAt : nullptr);
    }
    void clearPresses() {
        const std::lock_guard lock(pressesMutex_);
        presses_.clear();
    }
    bool looks() const { return bool(look_); }

    void emitTick(const PanelSample& sample) {
        ++ticks_;
        sample_ = sample;
        emit tick();
    }

    int periodMs_ = 0;
    qint64 ticks_ = 0;
    Sampler sampler_;
    Look look_;

private:
    PanelSample sample_;
    mutable std::mutex pressesMutex_; // the log is written on the clock's thread, read on the window thread
    KeyPressLog presses_;
};

// How a test window gets its clocks: the threaded clock in the programs, manual clocks in tests.
using TestClockFactory = std::function<std::unique_ptr<TestClock>()>;
