#pragma once

#include <QMap>
#include <QString>

class QRandomGenerator;
class Table;

// What a new installation needs for the CIRCULATIE test (Merlin): the two semaphore pictures and the landscape
// behind the tracks ("Circulatie_fond.bmp"), drawn here; the subject's instructions; the help file with topic 10.
namespace MerlinData {
bool writeFiles(const QString& dir);
// Fields 7 to 19 of a demonstration Merlin.dbf row, agreeing with the coefficient values given by code where a FOND
// can give them: 90 passes, faults from B1, 19 lightings answered as C6 says, reaction sums from B4.
void fillDemoDetail(Table& detail, const QMap<QString, double>& values, QRandomGenerator& rng);
} // namespace MerlinData
