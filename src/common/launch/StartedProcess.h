#pragma once

#include <QByteArray>
#include <QtGlobal>

// A program this process started detached, recognised later by its process id and the moment the kernel started it,
// so a process id handed on to another program after ours ended is not taken for ours.
class StartedProcess {
public:
    // Notes the process now; a process that is already gone (or an id of 0) gives one that never runs.
    explicit StartedProcess(qint64 processId);

    qint64 processId() const { return processId_; }
    // Whether the program is still running: it exists, is the same process, and has not ended as a zombie.
    bool isRunning() const;

private:
    qint64 processId_ = 0;
    QByteArray startTime_;
};
