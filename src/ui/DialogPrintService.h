#pragma once

#include "ui/PrintService.h"

// The program's printing: the print dialog (or print preview) over the active window, then the chosen printer.
class DialogPrintService final : public PrintService {
public:
    bool print(const PrintJob& job, const PrintRenderer& render) override;
    bool preview(const PrintJob& job, const PrintRenderer& render) override;
    // One print dialog for all the tasks, set up as the first one.
    int printAll(const QList<PrintTask>& tasks) override;
};
