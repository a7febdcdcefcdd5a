#pragma once

#include <array>

// Classes 1 to 5 (5 best) from four ascending thresholds; 0 means not classed.
namespace ClassScale {

enum class Direction {
    Ascending, // larger values are better
    Descending // smaller values are better (times)
};

using Thresholds = std::array<double, 4>;

// A value equal to a threshold falls on the side of the larger values.
int classify(double value, const Thresholds& thresholds, Direction direction);

} // namespace ClassScale
