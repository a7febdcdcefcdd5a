#pragma once

#include <QMap>
#include <QString>

class QRandomGenerator;
class Table;

// What the data directory holds for Kestrel, the RNE1 test: its pictures (drawn here), the subject's instructions
// (Kestrel.rtf), the psychologist's help (KestrelHelp.html, topic 10) and the demonstration detail rows.
namespace KestrelData {
// The road, the rear-view mirror, the traffic light lit and out, and the car.
bool writePictures(const QString& dir);
bool writeTexts(const QString& dir);
// Fields 7 onward of a demonstration Kestrel.dbf row, consistent with themselves and with the coefficient values
// given by code (B1, B2, ...): 200 trials, 20 cars, totals equal to the sum of their intervals.
void fillDemoDetail(Table& detail, const QMap<QString, double>& values, QRandomGenerator& rng);
} // namespace KestrelData
