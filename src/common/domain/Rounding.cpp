/*
 * Rounds under a to-nearest mode set only for the call: 2.5 gives 2, and 3.5 gives 4.
 */
#include "Rounding.h"

#include <cfenv>
#include <cmath>

long long roundHalfEven(double value) {
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return static_cast<long long>(r);
}
