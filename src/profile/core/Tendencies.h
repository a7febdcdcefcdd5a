#pragma once

#include <QStringList>

#include <array>

// The six personality scale scores s1 to s6 and the behavioural tendencies read from them.
using PersonalityScores = std::array<int, 6>;

namespace Tendencies {

// A score no rule accepts: the subject has no personality data.
constexpr int NoScore = 20;
constexpr PersonalityScores NoScores{NoScore, NoScore, NoScore, NoScore, NoScore, NoScore};

// The lines of every rule that holds, in rule order; none when no rule holds.
QStringList lines(const PersonalityScores& scores);

} // namespace Tendencies
