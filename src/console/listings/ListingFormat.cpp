/*
 * Turns detail-row values into the text of listing lines. text() picks the path by format: whole
 * numbers go through whole(), reals through fixed(), and the padded column formats add to either a
 * count of trailing blanks looked up by the printed length. fixed() is also public for callers
 * that print a real directly.
 */
#include "ListingFormat.h"

#include "domain/Rounding.h"

#include <QLocale>
#include <cmath>
#include <span>

namespace ListingFormat {

namespace {

// Blanks after a number of 1, 2, 3 ... characters.
constexpr int P3Blanks[] = {20, 17, 15};
// One entry per printed length from 1 to 6. A two-character "42" gets 12 blanks, "123456" gets 8.
constexpr int P5Blanks[] = {14, 12, 11, 10, 9, 8};
constexpr int R4Blanks[] = {14, 12, 11, 10, 9, 8, 7};
constexpr int R6Blanks[] = {14, 12, 11, 10, 9, 7, 6};

// The blank count is indexed by length minus one. Empty text, or text longer than the table, gets
// a single blank. For example, "123" with P3Blanks gets 15 blanks.
QString padded(const QString& text, std::span<const int> blanks) {
    const qsizetype n = text.size();
    const int count = n >= 1 && n <= qsizetype(blanks.size()) ? blanks[size_t(n - 1)] : 1;
    return text + QString(count, QLatin1Char(' '));
}

// Bool counts as whole, so true prints as 1 through toLongLong().
bool isWhole(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

QString whole(const QVariant& value) {
    if (value.isNull())
        return QStringLiteral("0");
    if (isWhole(value))
        return QString::number(value.toLongLong());
    // A real is rounded with halves going to even: 2.5 prints 2 and 3.5 prints 4.
    return QString::number(roundHalfEven(value.toDouble()));
}

} // namespace

QString fixed(double value, int decimals, int significant) {
    if (!std::isfinite(value))
        value = 0;
    if (significant > 0)
        value = QString::number(value, 'g', significant).toDouble();
    QString text = QString::number(value, 'f', decimals);
    // A value that rounds to zero prints without a sign.
    if (text.startsWith(QLatin1Char('-')) && text.toDouble() == 0)
        text.remove(0, 1);
    const QString point = QLocale().decimalPoint();
    if (point != QStringLiteral("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

QString text(ValueFormat format, const QVariant& value) {
    const double real = value.isNull() ? 0.0 : value.toDouble();
    switch (format) {
    case ValueFormat::N:
        return whole(value);
    case ValueFormat::R1:
        return fixed(real, 1);
    case ValueFormat::R2:
        return fixed(real, 2);
    case ValueFormat::R3:
        return fixed(real, 3, 6);
    case ValueFormat::P3:
        return padded(whole(value), P3Blanks);
    case ValueFormat::P5:
        return padded(whole(value), P5Blanks);
    case ValueFormat::R4:
        return padded(fixed(real, 2, 5), R4Blanks);
    case ValueFormat::R6:
        return padded(fixed(real, 2, 5), R6Blanks);
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}

} // namespace ListingFormat
