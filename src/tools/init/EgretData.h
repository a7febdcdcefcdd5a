#pragma once

#include <QString>

// What the profile program (Egret) reads beyond the archive: the two personality score tables, filled by programs
// outside this system; and, for the demonstration, scores, paper-pencil classes and a subject handed over in
// TemporarSoferi.db, so the profile can be opened before the archive starts it.
namespace EgretData {
void createTables(const QString& dir);
// Needs the demonstration archive written first.
void writeDemo(const QString& dir);

// The examination the demonstration hands to Egret.
inline const QString DemoCnp = QStringLiteral("1750612400011");
inline const QString DemoName = QStringLiteral("POPESCU ION");
} // namespace EgretData
