#pragma once

#include <QObject>

#include <functional>
#include <memory>

// The periodic clock of the test phases: tick() is emitted on the window thread, one tick at a time, never
// while another tick's handlers are still running. Ticks fall on start + k x period, so a count of ticks is a
// count of periods of real time. Started and stopped from the window thread only.
class TestClock : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void start(int periodMs) = 0; // (re)starts the count at 0; the first tick comes one period later
    virtual void stop() = 0;              // no tick is emitted after stop() returns
    virtual bool isActive() const = 0;

    int periodMs() const { return periodMs_; }
    // Ticks emitted since the last start().
    qint64 ticks() const { return ticks_; }

signals:
    void tick();

protected:
    void emitTick() {
        ++ticks_;
        emit tick();
    }

    int periodMs_ = 0;
    qint64 ticks_ = 0;
};

// How a test window gets its clocks: the threaded clock in the programs, manual clocks in tests.
using TestClockFactory = std::function<std::unique_ptr<TestClock>()>;
