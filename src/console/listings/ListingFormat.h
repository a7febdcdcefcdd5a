#pragma once

#include <QString>
#include <QVariant>

// How a value of a detail row is printed on a listing line.
enum class ValueFormat {
    N,  // the whole number
    R1, // fixed, 1 decimal
    R2, // fixed, 2 decimals
    R3, // 6 significant digits, then fixed with 3 decimals
    P3, // whole number padded for a column of three-digit counts
    P5, // whole number padded for a column of up to six digits
    R4, // 5 significant digits, fixed with 2 decimals, padded
    R6, // as R4 with the narrower padding of the duration columns
};

namespace ListingFormat {

// The text of a value in a format. An empty value prints as 0; a real printed as a whole number is rounded, halves
// to even. The decimal separator is the default locale's: a comma in the programs (RomanianLocale), the system's in
// tests that pin one. A number longer than its padding plans for gets one blank.
QString text(ValueFormat format, const QVariant& value);

// A real number in fixed notation: rounded first to `significant` digits when that is not 0.
QString fixed(double value, int decimals, int significant = 0);

} // namespace ListingFormat
