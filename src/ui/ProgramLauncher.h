#pragma once

#include "ui/Messages.h"

#include <QString>

// How the console starts every other program: check the file is there, start it in the current directory with a
// normal window, and say so when it would not start.
namespace ProgramLauncher {

inline const QString startFailedText = QStringLiteral(
    "Aveti probleme cu programul si nu-l veti putea lansa; eventual copiati din nou programul de pe discheta");

// `programFile` is looked up as LaunchProgram looks it up (current directory, then beside this program).
// A missing program shows `missingProgramText` as information. Returns whether the program was started; an
// executable's process id goes to `processId` when given.
bool start(const QString& programFile, const QString& missingProgramText, Messages& messages = ::messages(),
           qint64* processId = nullptr);

} // namespace ProgramLauncher
