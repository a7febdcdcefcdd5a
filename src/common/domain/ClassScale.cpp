#include "ClassScale.h"

namespace ClassScale {

int classify(double value, const Thresholds& t, Direction direction) {
    int above = 0; // how many thresholds the value reaches
    for (double threshold : t)
        if (value >= threshold)
            ++above;
    return direction == Direction::Ascending ? above + 1 : 5 - above;
}

} // namespace ClassScale
