/*
 * Reads a process's state from /proc to tell when a program has started up and when it has ended.
 * It also ends programs the way a session logout does, and picks sanitizer lines out of their
 * error output. endAsAtLogout waits on handlesSignal before sending SIGTERM, so the signal never
 * arrives before the program's handler exists. Ending::clean relies on sanitizerReport.
 */
#include "ProcessTesting.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <csignal>

namespace ProcessTesting {

bool handlesSignal(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    // "SigCgt:" is the mask of the signals the process catches, bit n - 1 for signal n.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            // mid(7) skips "SigCgt:"; for SIGTERM (15) the test reads bit 14 of the hexadecimal
            // mask.
            const qulonglong caught = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (caught >> (signal - 1) & 1);
        }
    return false;
}

bool hasEnded(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // An unreadable status file means there is no such process, which counts as ended.
    if (!status.open(QIODevice::ReadOnly))
        return true;
    // A zombie has ended: nobody has collected it yet.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("State:"))
            return line.mid(6).trimmed().startsWith('Z');
    return true;
}

bool Ending::clean() const {
    return finished && exitCode == 0 && sanitizerReport(errors).isEmpty();
}

Ending endAsAtLogout(QProcess& process, int timeoutMs) {
    Ending ending;
    const QDeadlineTimer deadline(timeoutMs);
    // Polls in 20 ms steps; the loop also stops when the program ends by itself or the deadline
    // passes.
    while (process.state() != QProcess::NotRunning && !handlesSignal(process.processId(), SIGTERM) &&
           !deadline.hasExpired())
        process.waitForFinished(20);
    if (process.state() != QProcess::NotRunning)
        ::kill(pid_t(process.processId()), SIGTERM);
    // The final wait gets only what remains of timeoutMs, at least 1 ms. The whole call therefore
    // stays near timeoutMs, plus the 5-second wait after a kill.
    if (!process.waitForFinished(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
        process.kill();
        process.waitForFinished(5000);
        ending.errors = QStringLiteral("[still running %1 ms after it was asked to end; killed]\n").arg(timeoutMs);
    } else {
        ending.finished = process.exitStatus() == QProcess::NormalExit;
        ending.exitCode = ending.finished ? process.exitCode() : -1;
    }
    // Appended after any kill message, so that message comes first in errors.
    ending.errors += QString::fromLocal8Bit(process.readAllStandardError());
    return ending;
}

QString sanitizerReport(const QString& errors) {
    QStringList report;
    for (const QString& line : errors.split(QLatin1Char('\n')))
        if (line.contains(QLatin1String("Sanitizer")) || line.contains(QLatin1String("runtime error:")))
            report << line;
    return report.join(QLatin1Char('\n'));
}

} // namespace ProcessTesting
