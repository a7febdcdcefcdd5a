/*
 * Prints import progress for each file. On a terminal it redraws one line with a 30-character bar.
 * Otherwise it prints a line for a new file, for each new tenth and at the end.
 */
#include "ProgressPrinter.h"

#include <QByteArray>

#include <cstdio>
#include <unistd.h>

ProgressPrinter::ProgressPrinter() : terminal_(::isatty(STDOUT_FILENO) == 1) {}

void ProgressPrinter::operator()(const QString& file, int done, int total) {
    // A total of 0 counts as 100%. 3 of 8 gives 37%, which fills 11 of the 30 bar cells.
    const int percent = total > 0 ? int(qint64(done) * 100 / total) : 100;
    if (terminal_) {
        constexpr int Width = 30;
        const int filled = percent * Width / 100;
        std::printf("\r%-22s [%s%s] %3d%% %d/%d", qPrintable(file), QByteArray(filled, '#').constData(),
                    QByteArray(Width - filled, ' ').constData(), percent, done, total);
        if (done >= total)
            std::printf("\n");
        std::fflush(stdout);
        return;
    }
    const int tenth = percent / 10;
    if (file != file_ || tenth != tenth_ || done >= total) {
        // A second report that the same file is finished is not printed again.
        if (!(file == file_ && done >= total && lastDone_ >= total))
            std::printf("%s: %d%% (%d/%d)\n", qPrintable(file), percent, done, total);
        std::fflush(stdout);
    }
    file_ = file;
    tenth_ = tenth;
    lastDone_ = done;
}
