#pragma once

#include <QtGlobal>

#include <vector>

// The logic of the example reaction test, without widgets: fed the panel's status once per 10 ms tick, it waits a
// random foreperiod, turns the light on and times the first press in ticks; a press before the light is an
// anticipation, no press within the response window an omission.
class ReactionCore {
public:
    static constexpr int Stimuli = 5;
    static constexpr int ResponseTicks = 200; // 2 s at 10 ms
    static constexpr quint8 ResponseBit = 0x08;

    enum class Event { None, LightOn, LightOff, Finished };

    void start(); // draws the first foreperiod from currentRandom()
    Event tick(quint8 maskedStatus);

    bool lightOn() const { return lightOn_; }
    bool finished() const { return stimulus_ > Stimuli; }
    int stimulus() const { return stimulus_; }
    const std::vector<int>& reactionTimes() const { return times_; } // ticks, 0 without a reaction
    int correct() const { return correct_; }
    int anticipated() const { return anticipated_; }
    int omitted() const { return omitted_; }
    double meanTicks() const;   // of the correct reactions
    double meanSeconds() const; // B2
    double performance() const; // B5: share of good trials per second of mean reaction time
    double deviation() const;   // square root of the sum of squared times over (n - 1)

private:
    void nextTrial();

    int stimulus_ = 0;
    int tick_ = 0;
    int onset_ = 0;
    bool lightOn_ = false;
    bool anticipatedThis_ = false;
    std::vector<int> times_;
    int correct_ = 0;
    int anticipated_ = 0;
    int omitted_ = 0;
};
