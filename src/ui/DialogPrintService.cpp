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
    int printed = 0;
    for (const PrintTask& t : tasks) {
        // Each begin/end of the painter is one job on the chosen printer, named after its task.
        applyPrintJob(printer, t.job);
        printed += paint(printer, t.render) ? 1 : 0;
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
