#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Dates travel through the tables as day counts from 30 December 1899, the fraction being the time of day.
// A day count of 0 is 30 December 1899 itself, which is also what an empty date reads as.
namespace DateValue {

QDate epoch();
double fromDate(const QDate& date);
// The day count with the time of day as its fraction.
double fromDateTime(const QDateTime& moment);
QDate toDate(double days);
// The printed form: day/month/year without leading zeros, e.g. 5/3/2004.
QString text(double days);
QString text(const QDate& date);

} // namespace DateValue
