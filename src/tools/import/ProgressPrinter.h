#pragma once

#include <QString>

// Progress of a long run, table by table, on standard output: a bar redrawn in place on a terminal; elsewhere (a
// log, a pipe) a plain line at the start, every tenth and the end of each table.
class ProgressPrinter {
public:
    ProgressPrinter();

    void operator()(const QString& file, int done, int total);

private:
    bool terminal_;
    QString file_;
    int tenth_ = -1;
    int lastDone_ = -1;
};
