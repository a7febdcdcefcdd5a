#pragma once

#include "clock/TestClock.h"

class ManualClock;

// A test clock that ticks only when told, so a test phase runs tick by tick, deterministically. Given the
// process's ManualClock, it moves that clock one period before each tick, so what a phase measures on the
// millisecond clock agrees with the ticks.
class ManualTestClock final : public TestClock {
    Q_OBJECT

public:
    explicit ManualTestClock(ManualClock* milliseconds = nullptr, QObject* parent = nullptr);

    void start(int periodMs) override;
    void stop() override { active_ = false; }
    bool isActive() const override { return active_; }

    // Emits up to `count` ticks, stopping early when a handler stops the clock; returns how many were emitted.
    int advance(int count = 1);
    // Ticks until `done` is true after a tick, or the clock stops, or `limit` ticks went by; returns the ticks.
    int advanceUntil(const std::function<bool()>& done, int limit = 1000000);
    int starts() const { return starts_; }

private:
    ManualClock* milliseconds_;
    bool active_ = false;
    int starts_ = 0;
};
