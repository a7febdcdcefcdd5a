#pragma once

#include "core/Profile.h"

#include <QStringList>

// What a click on a row marker of the chart shows in the detail box.
namespace ProfileDetails {

// Click index 0 is "Tendinte", 1 to 18 the category rows, 19 "      NOTE JOASE".
constexpr int TendenciesIndex = 0;
constexpr int LowMarksIndex = 19;
constexpr int TendenciesRow = 19;
constexpr int LowMarksRow = 20;
inline const QString TendenciesHeading = QStringLiteral("TENDINTE, PREDICTII COMPORTAMENTALE");

// The click index of the marker on chart row `row`; -1 for a row without a marker.
int clickIndexForRow(int row);
// The lines of the box for click index k.
QStringList lines(const Profile& profile, int clickIndex);

} // namespace ProfileDetails
