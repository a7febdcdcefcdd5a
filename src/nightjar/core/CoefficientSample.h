#pragma once

#include "core/NormCoefficient.h"

#include <QDate>
#include <QList>
#include <QString>
#include <vector>

// Which stored values a calibration looks at: examinations of a period, of everyone or of one group.
struct SampleFilter {
    enum class Group { All, Reason, Activity };

    QDate from; // first day, inclusive; invalid: from the first examination
    QDate to;   // last day, inclusive; invalid: up to the last one
    Group group = Group::All;
    QString value; // the reason (Motivul1 or Motivul2 of the examination), or the activity code in TipActivitate
};

namespace CoefficientSample {

// The coefficient's values in Coef<code>.db at the test's column, of the examinations in the filter's period (by
// Data_ex) whose class in <code>.db is set (not empty, not 0), and for a group those whose archive row in
// PilotSoferi.db (same CNP and examination date) has the reason or the activity. Throws DatabaseError.
std::vector<double> read(const QString& dir, const NormCoefficient& coefficient, const SampleFilter& filter);

// The groups a filter may name: the reasons the archive holds (Motivul1 and Motivul2, sorted) and the activity types
// of the dictionary (Activitati.db: code and name). Throws DatabaseError.
QStringList reasons(const QString& dir);
struct Activity {
    QString code;
    QString name;
};
QList<Activity> activities(const QString& dir);

} // namespace CoefficientSample
