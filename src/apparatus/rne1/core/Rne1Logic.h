#pragma once

#include "Rne1Results.h"

#include <QtGlobal>

#include <array>

class Clock;
class RandomSource;

// The RNE1 test, tick by tick: a traffic light goes out after a random foreperiod and the subject presses the main
// button; now and then a car shows in the mirror while the light is on, to be answered with button A (left) or B
// (right). One call of tick() is one 10 ms tick of the test clock, given the keys of that tick's one status read of
// row 1; mouse presses on the main button come through click() between ticks.
//
// A trial, with b its tick counter (1 on its first tick) and f its foreperiod in ticks:
//   b = 1            the press counters and flags are cleared, the light goes on, the scheduled car shows;
//   2 .. f           main button: anticipation; the car's button: car answer (time b); only the other: car error;
//   b = f + 1        the light goes out, the car hides;
//   f + 2 .. f + 100 main button: correct reaction (time b - f), after which only the pause remains;
//                    A or B in a car trial with no car answer or error yet: car error;
//   b = f + 130      no main press in the whole trial: omission; a car and neither A nor B: car omission.
// A counter only says whether its button was pressed in the trial, so a press first seen after the response window
// counts as nothing but still is no omission.
//
// Chance, in this fixed order, each draw a bounded(2) of the RandomSource, all on the first tick of a trial:
//   1. in FOND on a car trial (10, 20, ..., 200) only: the car's side, 0 left (button A), 1 right (button B);
//   2. on every trial: the foreperiod, 0 for 1000 ms (100 ticks), 1 for 1500 ms (150 ticks).
// The dynamic adaptation's cars are fixed (trials 3 and 11 left, 7 and 15 right), so it draws only its 16
// foreperiods; FOND draws 220 values.
class Rne1Logic {
public:
    static constexpr int PeriodMs = 10;
    static constexpr int ResponseTicks = 1000 / PeriodMs;
    static constexpr int PauseTicks = 30;
    static constexpr int FondTrials = 200;
    static constexpr int CarEvery = 10;
    static constexpr int FondCars = FondTrials / CarEvery;
    static constexpr int AdaptationTrials = 16;
    static constexpr int AdaptationCars = 4;
    static constexpr int EarlyTrials = 10; // all of them omitted: the panel gives no presses

    // Row 1 status bits of the three buttons (active low).
    static constexpr quint8 MainBit = 0x08;
    static constexpr quint8 ButtonABit = 0x20;
    static constexpr quint8 ButtonBBit = 0x40;

    enum class Phase { Idle, DynamicAdaptation, Fond };
    enum class CarSide { None, Left, Right };
    enum class Event {
        None,
        TrialStarted,     // light on, the trial's car (if any) shown, "Eroare" hidden
        LightOut,         // light out, car hidden
        CarError,         // "Eroare" shown
        AdaptationEnded,  // after trial 16: A3 is known, the clock is to stop
        EquipmentFailure, // FOND's first ten trials all omitted: FOND stops, nothing is to be stored
        FondEnded,        // after trial 200: results() holds everything to store and show
    };

    // Keys down on one status read.
    struct Keys {
        bool main = false;
        bool a = false;
        bool b = false;
    };

    // Per-trial and per-car records of FOND; trial k and car k sit at index k - 1.
    struct FondRecords {
        std::array<int, FondTrials> lightTimes{}; // ticks, 0 without a correct reaction
        std::array<bool, FondTrials> omissions{};
        std::array<int, FondCars> carTimes{}; // ticks, 0 without a car answer
        std::array<bool, FondCars> carOmissions{};
        std::array<CarSide, FondCars> carSides{};
        int cars = 0; // cars shown so far
        Rne1Results::Counts counts;
    };

    // `clock` gives the milliseconds the dynamic adaptation lasts; null asks currentClock() each time.
    explicit Rne1Logic(RandomSource& random, const Clock* clock = nullptr);

    // Start a phase from its first trial: counters, flags, the trial and car numbers and its records cleared, the
    // light out and no car. The caller starts the test clock right after.
    void startAdaptation();
    void startFond();

    Event tick(Keys keys);
    // A mouse press on the window, the test panel or the road: one press of the main button.
    void click();

    Phase phase() const { return phase_; }
    bool running() const { return phase_ != Phase::Idle; }

    // What the test panel shows.
    bool lightOn() const { return lightOn_; }
    CarSide carShown() const { return carShown_; }
    bool errorShown() const { return errorShown_; }

    int trial() const { return trial_; }         // t, from 1 on a trial's first tick
    int trialTick() const { return trialTick_; } // b
    int foreperiod() const { return foreperiod_; }
    int cars() const { return cars_; } // c: cars shown in the current or last phase
    int mainPresses() const { return mainPresses_; }
    int buttonAPresses() const { return aPresses_; }
    int buttonBPresses() const { return bPresses_; }

    const Rne1Results::Counts& adaptationCounts() const { return adaptationCounts_; }
    qint64 adaptationElapsedMs() const { return adaptationElapsedMs_; }
    double adaptationCoefficient() const { return a3_; } // A3 of the last finished dynamic adaptation

    const FondRecords& fondRecords() const { return fond_; }
    int earlyOmissions() const { return earlyOmissions_; }
    bool fondCompleted() const { return fondCompleted_; }
    bool equipmentFailed() const { return equipmentFailed_; }
    const Rne1Results& results() const { return results_; } // after FondEnded

    // The statistics and coefficients of a FOND's records, with A3 from the dynamic adaptation.
    static Rne1Results compute(const FondRecords& records, double a3);

private:
    void startPhase(Phase phase);
    void startTrial();
    void lightPeriod(int b);
    void responseWindow(int b);
    Event endTrial();
    void countCarError();
    bool carTrial() const;
    Rne1Results::Counts& counts();

    RandomSource& random_;
    const Clock* clock_;

    Phase phase_ = Phase::Idle;
    bool lightOn_ = false;
    CarSide carShown_ = CarSide::None;
    bool errorShown_ = false;

    int trial_ = 0;
    int trialTick_ = 0;
    int foreperiod_ = 0;
    int cars_ = 0;
    // Never wrap: a counter that came back to 0 under a held button would read as "not pressed".
    int mainPresses_ = 0, aPresses_ = 0, bPresses_ = 0;
    // This trial's flags.
    bool anticipated_ = false, answered_ = false;
    CarSide car_ = CarSide::None; // the car of this trial, still known after it hides
    bool carAnswered_ = false, carError_ = false;

    Rne1Results::Counts adaptationCounts_;
    qint64 adaptationStartMs_ = 0;
    qint64 adaptationElapsedMs_ = 0;
    double a3_ = 0;

    FondRecords fond_;
    int earlyOmissions_ = 0;
    bool fondCompleted_ = false;
    bool equipmentFailed_ = false;
    Rne1Results results_;
};
