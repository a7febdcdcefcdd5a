/*
 * Keeps the process's simulated time in one lazily built static: whether it is on, whether the
 * environment was read, how many test clocks are ticking, the ManualClock and the notifier.
 * enable() installs that clock as the current clock.
 */
#include "clock/VirtualTime.h"

#include <QtGlobal>

#include <algorithm>

namespace {

// Window thread only, like the clocks that change it; the clock itself is safe to read from any thread.
struct State {
    bool enabled = false;
    bool asked = false;
    int ticking = 0;
    ManualClock clock{QDateTime::currentDateTime(), 0};
    VirtualTimeNotifier notifier;
};

State& state() {
    static State s;
    return s;
}

} // namespace

bool VirtualTime::enableFromEnvironment() {
    State& s = state();
    if (!s.asked) {
        s.asked = true;
        // Trimmed and case-insensitive, so " Virtual " also turns it on; asked keeps the variable
        // from being read a second time.
        if (qEnvironmentVariable(EnvironmentVariable)
                .trimmed()
                .compare(QLatin1String("virtual"), Qt::CaseInsensitive) == 0)
            enable();
    }
    return s.enabled;
}

void VirtualTime::enable() {
    State& s = state();
    if (s.enabled)
        return;
    s.enabled = true;
    s.clock.setNow(QDateTime::currentDateTime());
    setCurrentClock(&s.clock);
}

bool VirtualTime::enabled() {
    return state().enabled;
}

ManualClock& VirtualTime::clock() {
    return state().clock;
}

void VirtualTime::tickingChanged(int delta) {
    State& s = state();
    const bool was = s.ticking > 0;
    // Clamped at zero; stoppedTicking fires only when the count goes from some ticking clocks to
    // none, e.g. 1 + (-1) = 0.
    s.ticking = std::max(0, s.ticking + delta);
    if (was && s.ticking == 0)
        emit s.notifier.stoppedTicking();
}

VirtualTimeNotifier* VirtualTime::notifier() {
    return &state().notifier;
}

bool VirtualTime::ticking() {
    return state().ticking > 0;
}

void VirtualTime::advanceTo(qint64 ms) {
    ManualClock& c = state().clock;
    const qint64 now = c.milliseconds();
    if (ms > now)
        c.advance(ms - now);
}
