#include "launch/StartedProcess.h"

#include <QFile>
#include <QList>

namespace {

struct ProcessState {
    char state = 0;
    QByteArray startTime;
};

// /proc/<id>/stat: "id (name) state ... starttime"; the name may hold blanks and parentheses, so the fields are
// counted from the last ')'. The start time is the 22nd field, the 20th after the name.
ProcessState readState(qint64 processId) {
    if (processId <= 0)
        return {};
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return {};
    const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 20 || fields[0].isEmpty())
        return {};
    return {fields[0][0], fields[19]};
}

} // namespace

StartedProcess::StartedProcess(qint64 processId) : processId_(processId) {
    startTime_ = readState(processId).startTime;
}

bool StartedProcess::isRunning() const {
    if (startTime_.isEmpty())
        return false;
    const ProcessState now = readState(processId_);
    return now.startTime == startTime_ && now.state != 'Z' && now.state != 'X';
}
