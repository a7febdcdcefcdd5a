#pragma once

#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "window/TestWindow.h"

// What the programs' window tests share: the window's clocks are manual test clocks that move the test's
// millisecond clock one period before each tick, and the last one made is the test's to advance.
namespace WindowTesting {

inline TestWindow::Options manualClocks(const QString& dataDir, ManualClock& milliseconds, ManualTestClock*& clock) {
    return {dataDir, [&milliseconds, &clock] {
                auto c = std::make_unique<ManualTestClock>(&milliseconds);
                clock = c.get();
                return c;
            }};
}

} // namespace WindowTesting
