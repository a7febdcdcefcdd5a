/*
 * Classes a coefficient value. The direction's class is computed against the slot's thresholds,
 * and the slot's override may then raise it from the error counts it is given.
 */
#include "results/Classing.h"

#include <algorithm>
#include <stdexcept>

namespace Classing {

int rne1Override(int ascendingClass, int carOmissions, int carErrors) {
    int c = ascendingClass;
    // The stricter test runs second so it wins. For example, 1 omission and 2 errors pass this
    // test and give 4, fail the next one, and stay at 4.
    if (carOmissions <= 2 && carErrors <= 2)
        c = 4;
    if (carOmissions <= 1 && carErrors <= 1)
        c = 5;
    return c;
}

int rmc1Override(int ascendingClass, const std::vector<int>& counts) {
    int c = ascendingClass;
    // std::all_of is true on an empty list. classify() only reaches this with exactly four counts.
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n <= 1; }))
        c = 4;
    if (std::all_of(counts.begin(), counts.end(), [](int n) { return n == 0; }))
        c = 5;
    return c;
}

int classify(const CoefficientSlot& slot, double value, const std::vector<int>& counts) {
    const int c = ClassScale::classify(value, slot.thresholds, slot.direction);
    switch (slot.classOverride) {
    case ClassOverride::None:
        return c;
    case ClassOverride::Rne1:
        if (counts.size() != 2)
            throw std::invalid_argument("the RNE1 override reads two counts");
        return rne1Override(c, counts[0], counts[1]);
    case ClassOverride::Rmc1:
        if (counts.size() != 4)
            throw std::invalid_argument("the RMC1 override reads four counts");
        return rmc1Override(c, counts);
    }
    // Reached only for a value outside the listed enumerators.
    return c;
}

} // namespace Classing
