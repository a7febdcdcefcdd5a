#include "ui/DialogPrintService.h"

#include "ui/WindowPlacement.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {

bool paint(QPrinter& printer, const PrintRenderer& render) {
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    render(painter, printer);
    return painter.end();
}

} // namespace

bool DialogPrintService::print(const PrintJob& job, const PrintRenderer& render) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintJob(printer, job);
    QPrintDialog dialog(&printer, WindowPlacement::ownerWindow());
    WindowPlacement::keepCentredOver(&dialog, dialog.parentWidget());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paint(printer, render);
}

int DialogPrintService::printAll(const QList<PrintTask>& tasks) {
    if (tasks.isEmpty())
        return 0;
    QPrinter printer(QPrinter::HighResolution);
    applyPrintJob(printer, tasks.front().job);
    QPrintDialog dialog(&printer, WindowPlacement::ownerWindow());
    WindowPlacement::keepCentredOver(&dialog, dialog.parentWidget());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return printAllOn(printer, tasks);
}

int DialogPrintService::printAllOn(QPrinter& printer, const QList<PrintTask>& tasks) {
    // The user agreed to replace the file chosen, and only that one.
    const QString chosenFile = printer.outputFileName();
    int printed = 0;
    for (qsizetype k = 0; k < tasks.size(); ++k) {
        if (k > 0 && !chosenFile.isEmpty())
            printer.setOutputFileName(numberedFileName(chosenFile));
        // Each begin/end of the painter is one job on the chosen printer, named after its task.
        applyPrintJob(printer, tasks[k].job);
        printed += paint(printer, tasks[k].render) ? 1 : 0;
    }
    return printed;
}

bool DialogPrintService::preview(const PrintJob& job, const PrintRenderer& render) {
    QPrinter printer(QPrinter::HighResolution);
    applyPrintJob(printer, job);
    QPrintPreviewDialog dialog(&printer, WindowPlacement::ownerWindow());
    WindowPlacement::keepCentredOver(&dialog, dialog.parentWidget());
    dialog.setWindowTitle(job.title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* target) { paint(*target, render); });
    return dialog.exec() == QDialog::Accepted;
}
