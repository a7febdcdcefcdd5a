#pragma once

#include <QDate>
#include <QString>

// The personal numeric code: 13 digits. The first digit gives the sex and the century of birth, digits 2 to 7 the
// birth date (yymmdd). No check digit is enforced.
class Cnp {
public:
    enum class Check { Valid, NotANumber, HasBlanks, BadDate };

    // The checks the battery makes, in its order: digits only once blanks at the ends are set aside, then no
    // blank anywhere, then a real birth date. The text must already be 13 characters long.
    static Check check(const QString& text);
    // Birth date from digits 1 to 7: first digit 1/2 -> 1900s, 3/4 -> 1800s, 5/6 -> 2000s, any other -> 1900s.
    // Invalid when the date does not exist or the text is too short.
    static QDate birthDate(const QString& cnp);
    // "M" for an odd first digit (1, 3, 5, 7), "F" for an even one (2, 4, 6, 8), "" for 0, 9 or anything else.
    static QString sex(const QString& cnp);
    static int century(QChar first);
    // Exactly 13 digits 0-9: the only codes the programs key stored rows by (an empty or longer code would land on
    // nobody's or on another person's rows).
    static bool isWellFormed(const QString& text);
};
