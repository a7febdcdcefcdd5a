#pragma once

#include "clock/TestClock.h"

// The test clock of simulated time (see VirtualTime): each tick moves the simulated clock one period, reads the
// panel and is handled at once; the next tick is posted behind whatever the tick itself posted (screen updates, a
// script's menu choice), so the program's event loop runs between ticks as it does in real time.
class VirtualTestClock final : public TestClock {
    Q_OBJECT

public:
    using TestClock::TestClock;
    ~VirtualTestClock() override;

    void start(int periodMs) override;
    void stop() override;
    bool isActive() const override { return active_; }

protected:
    bool event(QEvent* event) override;

private:
    void post();
    void setTicking(bool ticking);

    bool active_ = false;
    bool posted_ = false;
    bool inHandler_ = false;
    bool ticking_ = false; // counted in VirtualTime
};
