#pragma once

#include "domain/Clock.h"

#include <QObject>
#include <QString>

// Tells the window thread when simulated time stops moving by itself.
class VirtualTimeNotifier : public QObject {
    Q_OBJECT

signals:
    void stoppedTicking(); // the last ticking test clock stopped or is waiting inside its handler
};

// Simulated time for real-process tests and demonstrations, chosen by VARDEN_CLOCK=virtual: the process's
// millisecond clock and date-time become a ManualClock, every test clock ticks as fast as its ticks are handled and
// moves that clock one period per tick, and while no test clock is ticking a panel script skips straight to its next
// event. A run then takes as long as its work, not its minutes, and behaves as it would in real time. Without the
// setting nothing of this exists and the programs run on real time.
class VirtualTime {
public:
    static constexpr const char* EnvironmentVariable = "VARDEN_CLOCK";

    // Turns simulated time on for the process when the environment asks for it (once; later calls return the same
    // answer). Call before any clock or panel is made.
    static bool enableFromEnvironment();
    // Turns it on whatever the environment says (tests of the simulation itself).
    static void enable();
    static bool enabled();

    // The simulated clock; only while enabled.
    static ManualClock& clock();

    // Test clocks report whether they are ticking: a clock that runs but waits inside its own handler (a message
    // box) does not move time, and the script may then skip ahead to answer it.
    static void tickingChanged(int delta);
    static bool ticking();
    static VirtualTimeNotifier* notifier();

    // Moves the simulated clock forward to `ms` (never back).
    static void advanceTo(qint64 ms);
};
