#pragma once

#include <array>
#include <vector>

// What FOND of the TR test yields, computed once when it ends. Times are in ticks of 10 ms.
struct TrResults {
    int correct = 0;
    int anticipated = 0;
    int late = 0;
    int omitted = 0;
    long long sum = 0;        // of the 50 reaction times, zeros included
    int integerMean = 0;      // ticks, rounded; 0 without a correct reaction
    double exactMean = 0;     // ticks
    double meanSeconds = 0;   // B2
    double goodShare = 0;     // share of trials neither omitted, late nor anticipated
    double performance = 0;   // B5
    double deviation = 0;     // "abaterea medie patratica": raw squares over n - 1
    int maximum = 0;
    int minimum = 0;          // smallest time above 0
    int intervalWidth = 0;
    std::vector<int> intervalPercents; // one per interval, of the correct reactions
    std::array<int, 3> typologyPercents{}; // anticipativ, normal, intarziat

    // Intervals' lower bounds, for labelling the charts.
    int intervalStart(int i) const { return minimum + i * intervalWidth; }
};
