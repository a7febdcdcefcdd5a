#pragma once

#include <QString>

// What a new installation needs for the CIRCULATIE test (Merlin): the two semaphore pictures and the landscape
// behind the tracks ("Circulatie_fond.bmp"), drawn here; the subject's instructions; the help file with topic 10.
namespace MerlinData {
bool writeFiles(const QString& dir);
} // namespace MerlinData
