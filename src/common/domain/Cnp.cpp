/*
 * Reads the sex and birth date from a personal code and classifies text as a code. The date is
 * built from the century that the first digit selects, plus the two-digit year, month and day at
 * positions 1 to 6.
 */
#include "Cnp.h"

int Cnp::century(QChar first) {
    switch (first.unicode()) {
    case '3':
    case '4':
        return 1800;
    case '5':
    case '6':
        return 2000;
    default:
        return 1900;
    }
}

QDate Cnp::birthDate(const QString& cnp) {
    if (cnp.size() < 7)
        return {};
    bool okY = false, okM = false, okD = false;
    // toInt would accept forms such as a leading sign, so the loop below requires positions 1 to 6
    // to be digits before the parsed numbers count.
    const int yy = cnp.mid(1, 2).toInt(&okY);
    const int mm = cnp.mid(3, 2).toInt(&okM);
    const int dd = cnp.mid(5, 2).toInt(&okD);
    for (int i = 1; i < 7; ++i)
        if (!cnp[i].isDigit())
            return {};
    if (!okY || !okM || !okD)
        return {};
    // Example: a code starting 5040305 gives 2000 + 4, month 3, day 5, that is 5 March 2004; month
    // 13 or 30 February makes an invalid date, returned as such.
    const QDate d(century(cnp[0]) + yy, mm, dd);
    return d.isValid() ? d : QDate();
}

QString Cnp::sex(const QString& cnp) {
    if (cnp.isEmpty())
        return {};
    switch (cnp[0].unicode()) {
    case '1':
    case '3':
    case '5':
    case '7':
        return QStringLiteral("M");
    case '2':
    case '4':
    case '6':
    case '8':
        return QStringLiteral("F");
    default:
        return {};
    }
}

Cnp::Check Cnp::check(const QString& text) {
    const QString core = text.trimmed();
    if (core.isEmpty())
        return Check::NotANumber;
    for (QChar c : core)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return Check::NotANumber;
    // The blank test looks at the untrimmed text after the digit test passed on the trimmed core,
    // so " 123" reports HasBlanks rather than NotANumber; an inner blank already failed the digit
    // test.
    if (text.contains(QLatin1Char(' ')))
        return Check::HasBlanks;
    if (!birthDate(text).isValid())
        return Check::BadDate;
    return Check::Valid;
}

bool Cnp::isWellFormed(const QString& text) {
    if (text.size() != 13)
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}
