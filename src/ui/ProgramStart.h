#pragma once

#include "TerminationHandler.h"

#include <QString>

class QApplication;

// What every program does first, made in main() before its windows and kept for the whole run: its name, Romanian
// for dates, numbers and Qt's dialogs, the Fusion style, ending on a logout as its TERMINARE does, and the data
// directory it works in (the working directory) brought up to the current schema, with a progress window while
// that takes time and a message when it cannot be done (the program goes on: an older directory only reads slower).
// When the directory's archive server does not answer, the program says so and must stop before a subject is
// examined: ready() is false and main returns. When it answers, results kept on the station go to it first.
class ProgramStart {
public:
    ProgramStart(QApplication& app, const QString& name);

    bool ready() const { return ready_; }
    // The exit status of a program that could not start.
    static constexpr int NotReady = 3;

    // Brings `dir` up to the current schema as a program does at start, then delivers the results a test kept on
    // the station while the archive server was away (saying so); false when the archive server the directory names
    // does not answer (the message shown).
    static bool upgradeDataDir(const QString& dir);

private:
    TerminationHandler termination_;
    bool ready_ = true;
};
