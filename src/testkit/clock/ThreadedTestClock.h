#pragma once

#include "clock/TestClock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The test clock of the programs. A thread of its own sleeps to absolute deadlines (start + k x period) with the
// smallest timer slack the kernel allows; at each deadline it reads the panel through the sampler, queues the reading
// with its deadline and wakes the window thread, which emits the ticks in order, each with its own reading. When
// the process may use real-time scheduling, the waiting thread has it, and so has the window thread while a clock
// runs: the ticks are handled there, and on a busy machine an ordinary thread waits its turn for many
// milliseconds. A tick that comes late (the window thread was busy) is
// followed at once by the ones it owes, so the count of ticks keeps real time; the handler's own duration does not
// stretch the period, and the owed ticks carry the readings of their own deadlines.
//
// Between the deadlines, when it has a look (TestClock::setLook), the thread looks at every row of the panel once a
// millisecond (start + j ms) and notes when each press was first seen; a look is a few status reads, microseconds,
// and wakes nobody else, so the window thread's work is what it was.
//
// A reading belongs to a deadline only if it was taken no more than ReadingToleranceMs after it. When the waiting
// thread itself wakes later than that, its reading goes to the next deadline and the deadlines it missed keep the
// reading before them: a press is then dated up to a tick late, never early.
class ThreadedTestClock final : public TestClock {
    Q_OBJECT

public:
    explicit ThreadedTestClock(QObject* parent = nullptr);
    ~ThreadedTestClock() override;

    void start(int periodMs) override;
    void stop() override;
    bool isActive() const override;
    bool timesMilliseconds() const override { return true; }
    std::optional<double> phaseMs() const override;
    // The phase's start on the steady clock (the origin of phaseMs()).
    std::chrono::steady_clock::time_point phaseStart() const;
    // The kernel's id of the waiting thread (0 before it started), for measuring its processor time.
    int waitingThreadId() const { return tid_.load(); }

    // A window thread held up longer than this (a modal box shown with the clock running) drops the ticks beyond
    // it instead of replaying seconds of ticks in one burst.
    static constexpr double ReadingToleranceMs = 1.0;

    void setMaxCatchUpMs(int ms);
    qint64 droppedTicks() const;
    // Deadlines whose reading was taken too late and that kept the one before (see above).
    qint64 lateReadings() const;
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
    // Called on the waiting thread, without the lock: reads the panel for every deadline passed since the last.
    void sampleDeadlines(quint64 generation);
    // Called on the waiting thread, without the lock: looks at the panel for the millisecond timing.
    void lookNow(quint64 generation);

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
    qint64 due_ = 0;                // deadlines read since start
    qint64 looked_ = 0;             // milliseconds looked at since start
    PanelSample last_;              // the latest reading, for deadlines that get none of their own
    std::deque<PanelSample> queue_; // read, not yet handled, in deadline order
    qint64 dropped_ = 0;
    qint64 lateReadings_ = 0;
    int maxCatchUpMs_ = 1000;
    bool needBaseline_ = false; // a fresh start reads the panel once before its first deadline
    std::atomic<int> tid_{0};

    // Window thread only.
    bool draining_ = false;
    bool boosting_ = false; // this clock holds the window thread's real-time priority
};
