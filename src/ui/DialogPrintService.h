#pragma once

#include "ui/PrintService.h"

// The program's printing: the print dialog (or print preview) over the active window, then the chosen printer.
class DialogPrintService final : public PrintService {
public:
    bool print(const PrintJob& job, const PrintRenderer& render) override;
    bool preview(const PrintJob& job, const PrintRenderer& render) override;
    // One print dialog for all the tasks, set up as the first one.
    int printAll(const QList<PrintTask>& tasks) override;

    // Prints every task as a job of its own on a printer already chosen; returns how many were printed. When the
    // printer writes to a file, the first job keeps the file chosen and each later one goes to the next free name
    // numberedFileName gives, so no job of the call overwrites another.
    static int printAllOn(QPrinter& printer, const QList<PrintTask>& tasks);
};
