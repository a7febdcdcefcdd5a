#pragma once

#include "domain/ClassScale.h"

#include <QString>
#include <vector>

// A coefficient that is classed by a norm: the test whose column it takes in Et<code>.db, <code>.db and
// Coef<code>.db, its category code and which way is better.
struct NormCoefficient {
    QString program;  // the program that stores it: Plover, Kestrel, Osprey, Merlin or Heron
    QString testName; // as the battery names the test
    int test = 0;     // the test's number: norm column test-1, class and coefficient column test+1
    QString code;     // category code, "B2"
    QString meaning;  // what the coefficient measures
    ClassScale::Direction direction = ClassScale::Direction::Ascending;

    // "TR (Plover) - B2 Timp reactie simplu"
    QString label() const;
    int normColumn() const;
    int valueColumn() const;
    QString normTable() const;
    QString classTable() const;
    QString coefficientTable() const;
};

namespace NormCoefficients {
// The apparatus programs' coefficients in their programs' order, then the paper-pencil tests 1 to 6 with
// operativity (A1) and exactitude (A2).
const std::vector<NormCoefficient>& all();
} // namespace NormCoefficients
