#pragma once

#include "Rmc1Results.h"
#include "Rmc1Stimulus.h"

#include <QString>
#include <QtGlobal>

#include <array>

class Clock;

// The RMC1 test, tick by tick: lamps light in combinations and the subject presses exactly their controls, or only
// control 4 while the vigilance lamp signals. One call of tick() is one 10 ms tick of the test clock with the
// row-1 status read on it; the phases' times are read from the millisecond clock on the tick, while the blanks
// and the autotempo minute are counted in ticks.
class Rmc1Logic {
public:
    static constexpr int PeriodMs = 10;
    static constexpr int BlankTicks = 40;
    static constexpr int ShowTick = BlankTicks + 1;
    static constexpr int MinuteTicks = 6000;
    static constexpr int ResumeTick = 53; // where a minute with a partial answer goes on waiting
    static constexpr int OmissionLimit = 10;

    // Row-1 status bits of controls 1 to 4 (active low).
    static constexpr std::array<quint8, 4> ControlBits{0x08, 0x20, 0x40, 0x10};

    enum class Phase { Idle, DynamicAdaptation, Exercise, Speed1, Speed2, Autotempo };
    enum class Lamp { MS, PS, PD, MD, Vig };
    // The moments that end a phase or a part, each with its message.
    enum class Event {
        None,
        AdaptationEnd,
        ExercisePassed, // three right answers in a row and a vigilance
        ExerciseEnd,    // after the last stimulus
        Speed1End,
        Speed2End,
        FondEnd,
        ForcedExit,
        EquipmentFailure,
    };

    struct Pace {
        qint64 displayMs;
        qint64 pauseMs;
    };
    static constexpr Pace ExercisePace{3000, 2500};
    static constexpr Pace Speed1Pace{3000, 2500};
    static constexpr Pace Speed2Pace{2000, 2000};

    explicit Rmc1Logic(const Clock& clock);

    void startDynamicAdaptation();
    void startExercise();
    // Speed 1; the exercise's results stay.
    void startFond();
    // After the speed-1 or speed-2 message was closed: the next part starts with the next tick.
    void continueFond();
    // Esc: the phase stops where it is.
    void stop();

    Event tick(quint8 status);
    // A mouse press on a lamp sets its control (Vig sets control 4); only while the clock runs.
    void pressLamp(Lamp lamp);

    static QString message(Event event);

    Phase phase() const { return phase_; }
    bool running() const { return running_; }
    // A speed's end message is up; continueFond() goes on.
    bool awaitingContinue() const { return awaitingContinue_; }
    int stimulus() const { return k_; } // from 1 within the phase; 0 before its first tick
    // The blank-and-wait counter of the dynamic adaptation and autotempo.
    int tickCounter() const { return c_; }

    quint8 litLamps() const { return lit_; } // bit i-1 for lamp i
    bool lampLit(int lamp) const { return (lit_ >> (lamp - 1)) & 1; }
    bool vigilanceSignalling() const { return vigilanceLit_; }
    bool errorShown() const { return errorShown_; }
    quint8 answer() const { return answer_; }
    quint8 expected() const { return expected_; }

    int omissionStreak() const { return streak_; }
    int exerciseRun() const { return run_; }
    bool exercisePassed() const { return passed_; }

    const Rmc1Results& results() const { return results_; }

private:
    bool fixedPace() const;
    std::span<const Rmc1Stimulus> sequence() const;
    const Rmc1Stimulus& current() const { return sequence()[size_t(k_ - 1)]; }
    void show();
    void lampsOff();
    void startPhase(Phase phase);
    void beginStimulus(qint64 now);
    bool blankOrShow(qint64 now);
    Event adaptationTick(qint64 now);
    Event fixedPaceTick(qint64 now);
    void evaluateExercise(quint8 answer);
    void evaluateSpeed(quint8 answer);
    Event endOfPause(qint64 now, qint64 elapsed);
    Event autotempoTick(qint64 now);
    Event endFond(bool forced);

    const Clock& clock_;
    Phase phase_ = Phase::Idle;
    bool running_ = false;
    bool awaitingContinue_ = false;
    int k_ = 0;
    int c_ = 0;
    quint8 answer_ = 0;
    quint8 expected_ = 0;
    quint8 lit_ = 0;
    bool vigilanceLit_ = false;
    bool errorShown_ = false;

    // fixed pace
    Pace pace_{0, 0};
    bool beginPending_ = false;
    bool evaluated_ = false;
    bool timed_ = false;
    qint64 startMs_ = 0;
    quint8 displayAnswer_ = 0; // the answer as the last tick within the display saw it

    int streak_ = 0;

    // exercise
    int run_ = 0;
    bool missedLamp_ = false;
    bool vigilanceRight_ = false;
    bool passed_ = false;

    Rmc1Results results_;
};
