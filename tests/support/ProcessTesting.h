#pragma once

#include <QString>

class QProcess;

// What the tests of the real programs share: a program ended the way a logging-out session ends it, and the
// sanitizers' word on how it went. Run under CTest, a program that leaks ends with LeakSanitizer's exit code and its
// report on the error output; killed, it would say nothing.
namespace ProcessTesting {

// Whether process pid has a handler of its own for `signal`: its start-up got that far.
bool handlesSignal(qint64 pid, int signal);

// Whether process pid has ended, for a program this process did not start itself (one the console launched).
bool hasEnded(qint64 pid);

struct Ending {
    bool finished = false; // it returned from main within the time given (not killed, not crashed)
    bool crashed = false;  // ended by a signal of its own (the crash rehearsal's SIGKILL)
    int exitCode = -1;
    QString errors; // its error output

    // Exit code 0 and no sanitizer report.
    bool clean() const;
};

// Sends SIGTERM once the program handles it, as the session does at logout, and waits until it ends; a program that
// does not end within timeoutMs is killed.
Ending endAsAtLogout(QProcess& process, int timeoutMs = 30000);

// The lines of sanitizer reports (leaks, memory errors, undefined behaviour) in a program's error output; empty when
// there are none.
QString sanitizerReport(const QString& errors);

} // namespace ProcessTesting
