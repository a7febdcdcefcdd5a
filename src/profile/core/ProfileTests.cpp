/*
 * Holds the fixed table of the 30 tests, giving each test's name as it appears in a test list and
 * its flag position in TestEfSoferi.db. The table is a static array built on the first call.
 * byNumber range-checks a test number and indexes the array with number minus one.
 */
#include "core/ProfileTests.h"

#include <stdexcept>

namespace ProfileTests {

// Entry i sits at index i - 1, which byNumber relies on. Flag positions run from 2 to 28 with 7
// skipped. Tests 8 and 9 share "DM;", and tests 12 and 21 share "TOULOUSE-PIERON;", so a name
// alone does not single out one test.
const std::array<Test, Count>& all() {
    // Position 7 of TestEfSoferi.db belongs to no test; tests 20 and 28 to 30 have no flag at all.
    static const std::array<Test, Count> tests{{
        {1, QStringLiteral("RCM1;"), 2},
        {2, QStringLiteral("RCM2;"), 3},
        {3, QStringLiteral("TAC;"), 4},
        {4, QStringLiteral("TIM;"), 5},
        {5, QStringLiteral("TR;"), 6},
        {6, QStringLiteral("VIGILENTA;"), 8},
        {7, QStringLiteral("RNE;"), 9},
        {8, QStringLiteral("DM;"), 10},
        {9, QStringLiteral("DM;"), 11},
        {10, QStringLiteral("CIRCULATIE;"), 12},
        {11, QStringLiteral("RCAD;"), 13},
        {12, QStringLiteral("TOULOUSE-PIERON;"), 14},
        {13, QString(), 15},
        {14, QStringLiteral("TRSC;"), 16},
        {15, QStringLiteral("RMAV;"), 17},
        {16, QStringLiteral("ANALOGIE;"), 18},
        {17, QString(), 19},
        {18, QString(), 20},
        {19, QString(), 21},
        {20, QString(), NeverTaken},
        {21, QStringLiteral("TOULOUSE-PIERON;"), 22},
        {22, QStringLiteral("PRAGA;"), 23},
        {23, QStringLiteral("ADS;"), 24},
        {24, QStringLiteral("AD;"), 25},
        {25, QStringLiteral("KRAEPELIN;"), 26},
        {26, QStringLiteral("LABIRINT;"), 27},
        {27, QStringLiteral("PERSONALITATE  man;"), 28},
        {28, QString(), NeverTaken},
        {29, QString(), NeverTaken},
        {30, QString(), NeverTaken},
    }};
    return tests;
}

// Throws for 0, negatives and numbers above 30; byNumber(5) returns all()[4], which is TR with
// flag position 6.
const Test& byNumber(int number) {
    if (number < 1 || number > Count)
        throw std::out_of_range("profile test number out of range");
    return all()[size_t(number - 1)];
}

} // namespace ProfileTests
