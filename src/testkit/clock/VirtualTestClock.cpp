#include "clock/VirtualTestClock.h"

#include "clock/VirtualTime.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

QEvent::Type virtualTickType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

VirtualTestClock::~VirtualTestClock() {
    setTicking(false);
}

void VirtualTestClock::start(int periodMs) {
    periodMs_ = periodMs;
    ticks_ = 0;
    startMs_ = VirtualTime::clock().milliseconds();
    clearPresses();
    active_ = true;
    setTicking(!inHandler_);
    post();
}

std::optional<double> VirtualTestClock::phaseMs() const {
    return double(VirtualTime::clock().milliseconds() - startMs_);
}

void VirtualTestClock::stop() {
    active_ = false;
    setTicking(false);
}

void VirtualTestClock::setTicking(bool ticking) {
    if (ticking == ticking_)
        return;
    ticking_ = ticking;
    VirtualTime::tickingChanged(ticking ? 1 : -1);
}

void VirtualTestClock::post() {
    if (posted_ || inHandler_)
        return; // one tick in the queue at a time; a handler's own restart posts when it returns
    posted_ = true;
    QCoreApplication::postEvent(this, new QEvent(virtualTickType()));
}

bool VirtualTestClock::event(QEvent* event) {
    if (event->type() != virtualTickType())
        return TestClock::event(event);
    posted_ = false;
    if (!active_)
        return true;
    // While the handler runs (it may wait in a message box) the clock does not move time.
    inHandler_ = true;
    setTicking(false);
    ManualClock& clock = VirtualTime::clock();
    const qint64 deadline = ticks_ + 1;
    const auto now = [this, &clock] { return double(clock.milliseconds() - startMs_); };
    if (looks() && periodMs_ >= 1) {
        // A millisecond at a time: the looks between the deadlines, then the deadline's reading and its look.
        for (int ms = 1; ms < periodMs_; ++ms) {
            clock.advance(1);
            lookAt(deadline - 1, now);
        }
        clock.advance(1);
    } else {
        clock.advance(periodMs_);
    }
    const PanelSample sample = takeSample(deadline);
    lookAt(deadline, now);
    emitTick(sample);
    inHandler_ = false;
    setTicking(active_);
    if (active_)
        post();
    return true;
}
