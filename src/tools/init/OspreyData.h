#pragma once

#include "core/Rmc1Results.h"

#include <QString>

class QRandomGenerator;

// What a new installation needs for the RMC1 test (Osprey): the road picture behind the lamps, drawn here; the
// subject's instructions; the help file with its topic 10; and, for the demonstration archive, results whose
// counts, values and coefficients agree as the test would have stored them.
namespace OspreyData {
bool writeFiles(const QString& dir);

// A plausible run of the whole test.
Rmc1Results demoResults(QRandomGenerator& rng);
// The value of coefficient `code` as the test stores it (rounded to 4 decimals).
double demoValue(const Rmc1Results& results, const QString& code);
} // namespace OspreyData
