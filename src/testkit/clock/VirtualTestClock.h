#pragma once

#include "clock/TestClock.h"

// The test clock of simulated time (see VirtualTime): each tick moves the simulated clock one period, reads the
// panel and is handled at once; the next tick is posted behind whatever the tick itself posted (screen updates, a
// script's menu choice), so the program's event loop runs between ticks as it does in real time. With a look, the
// clock moves a millisecond at a time and looks at the panel at each, as the threaded clock does in real time, so the
// millisecond timing follows the simulated clock exactly.
class VirtualTestClock final : public TestClock {
    Q_OBJECT

public:
    using TestClock::TestClock;
    ~VirtualTestClock() override;

    void start(int periodMs) override;
    void stop() override;
    bool isActive() const override { return active_; }
    bool timesMilliseconds() const override { return true; }
    std::optional<double> phaseMs() const override;

protected:
    bool event(QEvent* event) override;

private:
    void post();
    void setTicking(bool ticking);

    bool active_ = false;
    bool posted_ = false;
    bool inHandler_ = false;
    bool ticking_ = false; // counted in VirtualTime
    qint64 startMs_ = 0;   // the simulated clock at start()
};
