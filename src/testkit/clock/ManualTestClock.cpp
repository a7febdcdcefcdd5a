/*
 * Ticks only when a test calls advance: each step moves the optional ManualClock one period, reads
 * the panel for the next deadline and emits the tick at once, on the caller's thread.
 */
#include "clock/ManualTestClock.h"

#include "domain/Clock.h"

ManualTestClock::ManualTestClock(ManualClock* milliseconds, QObject* parent)
    : TestClock(parent), milliseconds_(milliseconds) {}

void ManualTestClock::start(int periodMs) {
    periodMs_ = periodMs;
    ticks_ = 0;
    active_ = true;
    ++starts_;
}

int ManualTestClock::advance(int count) {
    int done = 0;
    while (done < count && active_) {
        if (milliseconds_)
            milliseconds_->advance(periodMs_);
        // The deadline is ticks_ + 1 because emitTick raises ticks_ only after the reading; a
        // handler that calls stop() ends the loop before the next step.
        emitTick(takeSample(ticks_ + 1)); // the panel as it is now, at the tick's deadline

        ++done;
    }
    return done;
}

int ManualTestClock::advanceUntil(const std::function<bool()>& done, int limit) {
    int n = 0;
    while (n < limit && active_) {
        n += advance(1);
        if (done())
            break;
    }
    return n;
}
