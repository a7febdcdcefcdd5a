#pragma once

#include "TrResults.h"

#include <array>
#include <cstddef>

class RandomSource;

// The TR test, tick by tick: after a random foreperiod the two lights turn on and the subject presses the button
// as soon as he sees them. One call of tick() is one 10 ms tick of the test clock, after the panel was read.
class TrLogic {
public:
    static constexpr int Stimuli = 50;
    static constexpr int PeriodMs = 10;
    static constexpr int ResponseTicks = 2000 / PeriodMs;
    static constexpr int ForeperiodChoices = 8; // of 1000, 1500, ..., 5000 ms: 5000 is never drawn
    static constexpr int OmissionLimit = 10;

    enum class Event { None, LightsOff, LightsOn, EquipmentFailure, Finished };

    // What happened in one trial, for the trial file; ticks count from FOND's start.
    struct Trial {
        int lightsTick = 0;   // the tick on which the lights came on
        int responseTick = 0; // the tick on which the counted press (correct or late) was seen; 0 without one
        bool anticipated = false, correct = false, late = false, omitted = false;
    };

    explicit TrLogic(RandomSource& random);

    // FOND from its start: counters, flags and times cleared.
    void start();
    // One tick. buttonDown: the response button is down on this tick's status read.
    Event tick(bool buttonDown);
    // A mouse click on the test picture or the window counts as one press.
    void click();

    bool running() const { return running_; }
    bool lightsOn() const { return lightsOn_; }
    int stimulus() const { return q_; }
    int correct() const { return correct_; }
    int anticipated() const { return anticipated_; }
    int late() const { return late_; }
    int omitted() const { return omitted_; }
    int omissionStreak() const { return streak_; }
    int lastReactionTime() const { return lastTime_; }
    // Reaction time of stimulus 1..50 in ticks; 0 without a correct reaction.
    int reactionTime(int stimulus) const { return times_[std::size_t(stimulus - 1)]; }
    const std::array<int, Stimuli>& reactionTimes() const { return times_; }
    const std::array<Trial, Stimuli>& trials() const { return trials_; }
    int onsetTick() const { return onset_; }
    int trialTick() const { return int(trialTick_); }
    const TrResults& results() const { return results_; }

    static TrResults compute(const std::array<int, Stimuli>& times, int correct, int anticipated, int late,
                             int omitted);
    // The colour of histogram interval k (from 1), as stored: blue-green-red order, 255 is red.
    static int intervalColour(int k);
    // Half to the even neighbour, as the results are rounded.
    static long long roundHalfEven(double value);

private:
    void press();
    Trial& trial() { return trials_[std::size_t(q_ - 1)]; } // of the stimulus q, from 1
    bool pressed() const { return presses_ >= 1; }
    bool flagged() const { return anticipatedFlag_ || correctFlag_ || lateFlag_; }

    RandomSource& random_;
    bool running_ = false;
    bool lightsOn_ = false;
    unsigned trialTick_ = 0;
    int onset_ = 0;
    int decision_ = 0;
    int q_ = 0;
    int presses_ = 0;
    bool anticipatedFlag_ = false, correctFlag_ = false, lateFlag_ = false;
    int correct_ = 0, anticipated_ = 0, late_ = 0, omitted_ = 0;
    int streak_ = 0;
    int lastTime_ = 0;
    std::array<int, Stimuli> times_{};
    std::array<Trial, Stimuli> trials_{};
    int fondTick_ = 0;
    TrResults results_;
};
