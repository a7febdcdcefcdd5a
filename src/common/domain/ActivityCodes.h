#pragma once

#include <QString>

// One character per activity type: "0"-"9", "A"-"P", "R"-"U" (no "Q"), thirty in all.
namespace ActivityCodes {
constexpr int Count = 30;
const QString& sequence();
// The code of the 1-based position; empty outside 1..30.
QString codeAt(int position);
// The 1-based position of a code; 0 when it is not one.
int positionOf(const QString& code);
} // namespace ActivityCodes
