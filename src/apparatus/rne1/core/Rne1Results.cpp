/*
 * Flattens the FOND results for the detail row: thirty integers for fields 7 to 36 from the light
 * and car series, and nine numbers for fields 49 to 57, the light deviation then the eight slot
 * values.
 */
#include "Rne1Results.h"

#include <cstddef>

std::array<int, 30> Rne1Results::detailIntegers() const {
    std::array<int, 30> f{};
    // Field 7 lands at index 0 and field 36 at index 29; the calls below set each of the thirty
    // fields once.
    const auto set = [&f](int field, long long value) { f[std::size_t(field - FirstIntegerField)] = int(value); };
    set(7, int(light.times.size()));
    set(8, light.integerMean);
    set(16, cars);
    set(17, car.integerMean);
    for (int i = 0; i < 3; ++i) {
        const Interval& l = light.intervals[std::size_t(i)];
        const Interval& c = car.intervals[std::size_t(i)];
        set(9 + i, l.integerMean);
        set(12 + i, l.omitted);
        set(18 + i, c.integerMean);
        set(21 + i, c.omitted);
        set(25 + i, l.aboveCount);
        set(28 + i, l.belowCount);
        set(31 + i, c.aboveCount);
        set(34 + i, c.belowCount);
    }
    set(15, light.omitted());
    set(24, car.omitted());
    return f;
}

std::array<double, 9> Rne1Results::detailNumbers() const {
    std::array<double, 9> f{};
    f[0] = light.deviation;
    const std::array<Slot, SlotCount> s = slotValues();
    for (std::size_t i = 0; i < s.size(); ++i)
        f[i + 1] = s[i].value;
    return f;
}
