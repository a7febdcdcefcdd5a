/*
 * Starts another program in the current directory after checking that its file can be found. A
 * missing file or a failed start is reported through the given Messages, and start returns false.
 */
#include "ui/ProgramLauncher.h"

#include "launch/LaunchProgram.h"

#include <QDir>

namespace ProgramLauncher {

bool start(const QString& programFile, const QString& missingProgramText, Messages& messages, qint64* processId) {
    // Zeroed first, so a failed start leaves 0.
    if (processId)
        *processId = 0;
    const QString directory = QDir::currentPath();
    if (FindProgramFile(programFile, directory).isEmpty()) {
        messages.information(missingProgramText);
        return false;
    }
    // A result of 32 or less counts as a failed start.
    if (LaunchProgram(programFile, QString(), directory, ShowNormal, processId) <= 32) {
        messages.information(startFailedText);
        return false;
    }
    return true;
}

} // namespace ProgramLauncher
