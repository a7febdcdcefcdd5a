/*
 * Converts between Qt dates and day counts from 30 December 1899, with the time of day as the
 * fraction; an invalid date counts as 0.
 */
#include "DateValue.h"

#include <cmath>

namespace DateValue {

QDate epoch() { return QDate(1899, 12, 30); }

double fromDate(const QDate& date) { return date.isValid() ? double(epoch().daysTo(date)) : 0.0; }

double fromDateTime(const QDateTime& moment) {
    // Example: 5 March 2004 at 18:00 is that day's count plus 64800000 / 86400000 = 0.75.
    return fromDate(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}

QDate toDate(double days) {
    // NaN, infinities and counts beyond about 8000 years either way give the epoch; floor sends
    // -0.5 to 29 December 1899.
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return epoch();
    return epoch().addDays(static_cast<qint64>(std::floor(days)));
}

QString text(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString text(double days) { return text(toDate(days)); }

} // namespace DateValue
