#pragma once

#include <QtGlobal>

#include <span>

// One stimulus of the RMC1 test: the lamps it lights and whether the vigilance lamp signals with them. A lamp
// stimulus is answered by the controls of exactly its lamps; a vigilance stimulus by control 4 alone, whatever else
// is lit. Lamps and controls share one bit each: bit 0 is lamp and control 1 (MS), bit 1 is 2 (PS), bit 2 is 3 (PD),
// bit 3 is 4 (MD, which also answers the vigilance lamp).
struct Rmc1Stimulus {
    static constexpr quint8 Control4 = 0x08;
    static constexpr quint8 Controls123 = 0x07;

    // The sequences never change: the test draws nothing at random.
    static constexpr int AdaptationStimuli = 8;
    static constexpr int ExerciseStimuli = 13;
    static constexpr int FondStimuli = 38; // each of speed 1, speed 2 and autotempo
    static constexpr int FondLampStimuli = 33;
    static constexpr int FondVigilanceStimuli = 5;
    static constexpr int FondPlainStimuli = 28; // neither vigilance nor right after one

    quint8 lamps = 0;
    bool vigilance = false;

    constexpr quint8 expected() const { return vigilance ? Control4 : lamps; }
    // A control that cannot belong to the answer: for a vigilance stimulus any of 1 to 3, for a lamp stimulus any
    // control of an unlit lamp. A control still missing is not an error.
    constexpr bool hasWrongControl(quint8 answer) const {
        return vigilance ? (answer & Controls123) != 0 : (answer & ~lamps & 0x0F) != 0;
    }

    static std::span<const Rmc1Stimulus> adaptation();
    static std::span<const Rmc1Stimulus> exercise();
    static std::span<const Rmc1Stimulus> fond();
    // FOND stimulus k (from 1) follows a vigilance stimulus: an error or omission on it is also one after the
    // disturbing factor.
    static bool afterDisturbance(int k);
};
