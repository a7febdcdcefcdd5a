#pragma once

#include <array>
#include <vector>

// What FOND of the RNE1 test yields, computed once when its last trial ends. Times are in ticks of 10 ms, that is
// hundredths of a second.
struct Rne1Results {
    // The six counters a phase keeps.
    struct Counts {
        int correct = 0;     // light reactions within the response window
        int anticipated = 0; // main button while the light was on
        int omitted = 0;     // main button never pressed in the trial
        int carCorrect = 0;  // the car's own button while it was shown
        int carErrors = 0;   // the other button, or any car button once the light went out
        int carOmitted = 0;  // neither car button pressed in a car trial
    };

    // One of the three intervals of trials (or of cars), by number from 1, bounds included.
    struct Interval {
        int first = 0;
        int last = 0;
        int correct = 0;
        int omitted = 0;
        long long sum = 0;
        int integerMean = 0; // 0 without a correct reaction in the interval
        int aboveCount = 0;  // times above the upper limit ("depasiri peste")
        long long aboveSum = 0;
        int belowCount = 0; // positive times below the lower limit ("depasiri sub")
        long long belowSum = 0;
    };

    // The light reactions over the trials, or the car reactions over the cars shown.
    struct Series {
        std::vector<int> times;        // one per trial or car, 0 without a correct reaction
        std::vector<int> beyondLimits; // the times beyond the limits, 0 elsewhere
        int correct = 0;
        long long sum = 0;
        int integerMean = 0;  // 0 when correct is 0
        double deviation = 0; // "abaterea medie patratica": raw squares over correct - 1; 0 below 2 reactions
        int maximum = 0;
        int minimum = 0;    // smallest positive time, 0 when none
        int upperLimit = 0; // integerMean + round(deviation / 2): a time equal to a limit is within it
        int lowerLimit = 0; // integerMean - round(deviation / 2)
        std::array<Interval, 3> intervals{};

        int omitted() const { return intervals[0].omitted + intervals[1].omitted + intervals[2].omitted; }
    };

    // A coefficient as the store step takes it. A value that stands for no result at all is stored but not classed.
    struct Slot {
        double value = 0;
        bool classed = true;
    };
    static constexpr int SlotCount = 8;
    static constexpr int FirstIntegerField = 7; // detail fields 7 to 36 are integers
    static constexpr int FirstNumberField = 49; // detail fields 49 to 57 are numbers; 37 to 48 stay empty

    Counts counts;
    int cars = 0; // cars shown in FOND
    Series light;
    Series car;

    double b1 = 0;        // "coef. efic. perceptiv motorie"
    double b2 = 0;        // mean light reaction time in seconds
    bool b2Valid = false; // false without a correct reaction: B2 is then 0 and must not be classed
    double b5 = 0;        // "coef. performanta"
    double c1 = 0;        // "coef. rezist. la factor perturbator"
    double c3 = 0;        // "coef. vigilenta"
    double c5 = 0;        // "coef. rezist. la oboseala"
    double c6 = 0;        // "coef. inspectie camp perceptiv", also the car score of C1
    double a3 = 0;        // "coef. adaptare", from the last dynamic adaptation

    // In slot order: B1, B2, B5, C1, C3, C5, C6, A3.
    std::array<Slot, SlotCount> slotValues() const {
        return {{{b1, true}, {b2, b2Valid}, {b5, true}, {c1, true}, {c3, true}, {c5, true}, {c6, true}, {a3, true}}};
    }
    // The two counts C1's classing override reads: car omissions, then car errors.
    std::array<int, 2> c1OverrideCounts() const { return {counts.carOmitted, counts.carErrors}; }

    // Detail fields 7 to 36 of the test's detail row, in field order.
    std::array<int, 30> detailIntegers() const;
    // Detail fields 49 to 57: the deviation of the light reactions, then the eight slot values.
    std::array<double, 9> detailNumbers() const;
};
