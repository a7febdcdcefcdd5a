#pragma once

#include <QString>

// Result codes of LaunchProgram, in the shell's convention: above 32 the program was started, 32 or less it was
// not. The failure values are the shell's own for the same situations.
enum LaunchResult : int {
    LaunchFileNotFound = 2,   // no such file in the working directory nor beside the running program
    LaunchPathNotFound = 3,   // the working directory does not exist
    LaunchBadFormat = 11,     // found, but it cannot be run (not executable, bad interpreter, exec failed)
    LaunchNoAssociation = 31, // a document, but no desktop opener (xdg-open) is available or it would not start
    LaunchStarted = 42,       // started; callers test "> 32", never this exact value
};

// Normal window, the show mode every caller in the system passes.
constexpr int ShowNormal = 5;

// Where a program or document named `name` is: first in `workingDirectory`, then beside the running executable.
// In each place a name given as "X.exe" is satisfied first by an executable "X" (the Linux build of the program),
// then by "X.exe" itself; an exact spelling wins over one that differs only in letter case.
// Returns the absolute path, or an empty string when nothing matches. An absolute `name` is checked as it is.
QString FindProgramFile(const QString& name, const QString& workingDirectory);

// Starts `file` found by FindProgramFile and returns at once without waiting for it.
// Executables are started detached, with `parameters` split like a shell command line, `workingDirectory` as their
// current directory and this process's environment (VARDEN_PANEL reaches the test programs that way).
// Any other file is a document and is handed to the desktop's default application through xdg-open.
// `showMode` is accepted for the callers' sake; the started program decides how its window is shown.
// The texts are used whole: fixed 80-character buffers used to cut long data-directory paths.
// An empty `workingDirectory` means the current directory.
// When `processId` is given it receives the started executable's process id (0 for a document or a failure), so the
// caller can tell later whether the program still runs.
int LaunchProgram(const QString& file, const QString& parameters, const QString& workingDirectory, int showMode,
                  qint64* processId = nullptr);
