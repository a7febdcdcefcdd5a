#pragma once

#include "panel/PanelProtocol.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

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

    using QObject::QObject;

    virtual void start(int periodMs) = 0; // (re)starts the count at 0; the first tick comes one period later
    virtual void stop() = 0;              // no tick is emitted after stop() returns
    virtual bool isActive() const = 0;

    // Set while the clock is stopped.
    void setSampler(Sampler sampler) { sampler_ = std::move(sampler); }
    bool hasSampler() const { return bool(sampler_); }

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
    void emitTick(const PanelSample& sample) {
        ++ticks_;
        sample_ = sample;
        emit tick();
    }

    int periodMs_ = 0;
    qint64 ticks_ = 0;
    Sampler sampler_;

private:
    PanelSample sample_;
};

// How a test window gets its clocks: the threaded clock in the programs, manual clocks in tests.
using TestClockFactory = std::function<std::unique_ptr<TestClock>()>;
