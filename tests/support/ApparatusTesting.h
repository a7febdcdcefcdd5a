#pragma once

#include "ProcessTesting.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the apparatus programs' tests share: the subject handed over in SerieSoferi.db, a stored field read back by
// the examination key, and a real program run on a panel script in simulated time.
namespace ApparatusTesting {

// One subject row in SerieSoferi.db, every test not done, as the console leaves it.
void handOver(const QString& dir, const QString& cnp, const QDate& examDate, const QString& name = "POPESCU ION");

// The field (index or name) of the row whose key fields hold cnp and examDate; invalid when there is none, or the
// table cannot be read just now (a program writing it).
QVariant stored(const QString& dir, const QString& table, const QString& key, const QString& cnp, const QDate& examDate,
                const QVariant& field);

// finished: the program ended by itself (the script's TERMINARE) within the time given.
using Run = ProcessTesting::Ending;

// Runs bin/PROGRAM in DIR with the panel script SCRIPT (written to DIR), offscreen and in simulated time, until it
// ends (the script's TERMINARE) or timeoutMs of real time pass. `environment` adds NAME=VALUE entries.
// Plover's FOND answered from its first status read (every light on the tick after it comes on), Enter pressed every
// two seconds until "Ati terminat proba", then TERMINARE: a whole run that stores its results.
QString ploverFondScript();

Run runProgram(const QString& program, const QString& dir, const QString& script, int timeoutMs = 120000,
               const QStringList& environment = {});

} // namespace ApparatusTesting
