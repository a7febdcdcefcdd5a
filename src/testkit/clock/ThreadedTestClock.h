#pragma once

#include "clock/TestClock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// The test clock of the programs. A thread of its own sleeps to absolute deadlines (start + k x period) with the
// smallest timer slack the kernel allows; at each deadline it wakes the window thread, which emits the tick. When
// the process may use real-time scheduling, the waiting thread has it, and so has the window thread while a clock
// runs: the ticks are handled there, and on a busy machine an ordinary thread waits its turn for many
// milliseconds. A tick that comes late (the window thread was busy) is
// followed at once by the ones it owes, so the count of ticks keeps real time; the handler's own duration does not
// stretch the period.
class ThreadedTestClock final : public TestClock {
    Q_OBJECT

public:
    explicit ThreadedTestClock(QObject* parent = nullptr);
    ~ThreadedTestClock() override;

    void start(int periodMs) override;
    void stop() override;
    bool isActive() const override;

    // A window thread held up longer than this (a modal box shown with the clock running) drops the ticks beyond
    // it instead of replaying seconds of ticks in one burst.
    void setMaxCatchUpMs(int ms) { maxCatchUpMs_ = ms; }
    qint64 droppedTicks() const { return dropped_; }
    // Whether the waiting thread runs with real-time priority (only when the process is allowed it).
    bool isRealTime() const;
    // Whether the window thread runs with real-time priority now.
    static bool isWindowThreadRealTime();

protected:
    bool event(QEvent* event) override;

private:
    using Steady = std::chrono::steady_clock;

    void run();
    void drain();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool quit_ = false;
    bool active_ = false;
    bool posted_ = false;
    bool realTime_ = false;
    quint64 generation_ = 0;
    Steady::time_point start_;
    Steady::duration period_{};
    qint64 due_ = 0; // deadlines passed since start

    // Window thread only.
    qint64 handled_ = 0;
    qint64 dropped_ = 0;
    bool draining_ = false;
    bool boosting_ = false; // this clock holds the window thread's real-time priority
    int maxCatchUpMs_ = 1000;
};
