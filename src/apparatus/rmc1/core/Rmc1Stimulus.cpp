/*
 * Holds the three fixed stimulus sequences of the RMC1 test, built at compile time from short text
 * codes, and answers whether a FOND stimulus follows a vigilance one.
 */
#include "Rmc1Stimulus.h"

#include <array>
#include <string_view>

namespace {
// "13" lights lamps 1 and 3; "V123" signals vigilance with lamps 1, 2 and 3 lit.
constexpr Rmc1Stimulus code(std::string_view text) {
    Rmc1Stimulus s;
    // Each digit sets bit digit - 1 and V sets vigilance: "V123" gives lamps 0x07 with vigilance.
    for (char ch : text) {
        if (ch == 'V')
            s.vigilance = true;
        else
            s.lamps = quint8(s.lamps | (1u << (ch - '1')));
    }
    return s;
}

constexpr std::array<Rmc1Stimulus, Rmc1Stimulus::AdaptationStimuli> Adaptation{
    code("1"), code("4"), code("2"), code("3"), code("13"), code("24"), code("123"), code("V13")};

constexpr std::array<Rmc1Stimulus, Rmc1Stimulus::ExerciseStimuli> Exercise{
    code("13"), code("24"), code("124"),  code("24"),  code("V123"), code("13"), code("234"),
    code("13"), code("24"), code("V234"), code("134"), code("24"),   code("123")};

constexpr std::array<Rmc1Stimulus, Rmc1Stimulus::FondStimuli> Fond{
    code("13"),  code("24"),  code("124"),  code("24"),   code("13"),   code("234"),  code("V123"), code("13"),
    code("24"),  code("134"), code("24"),   code("123"),  code("13"),   code("V234"), code("24"),   code("124"),
    code("24"),  code("13"),  code("234"),  code("13"),   code("V134"), code("24"),   code("134"),  code("24"),
    code("123"), code("13"),  code("24"),   code("V234"), code("124"),  code("24"),   code("13"),   code("234"),
    code("13"),  code("24"),  code("V123"), code("134"),  code("24"),   code("123")};
} // namespace

// The spans point at the static arrays, so they stay valid for the program's life.
std::span<const Rmc1Stimulus> Rmc1Stimulus::adaptation() {
    return Adaptation;
}

std::span<const Rmc1Stimulus> Rmc1Stimulus::exercise() {
    return Exercise;
}

std::span<const Rmc1Stimulus> Rmc1Stimulus::fond() {
    return Fond;
}

bool Rmc1Stimulus::afterDisturbance(int k) {
    // Looks one stimulus back, at index k - 2: k = 8 reads stimulus 7, V123, and gives true; k = 1
    // has none before it and gives false.
    return k >= 2 && k <= FondStimuli && Fond[size_t(k - 2)].vigilance;
}
