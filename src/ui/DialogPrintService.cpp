#include "ui/DialogPrintService.h"

#include "ui/WindowPlacement.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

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
    // Its own size is a strip of toolbar over a sliver of page: take most of the screen, so a page is read whole.
    if (const QScreen* screen = dialog.parentWidget() ? dialog.parentWidget()->screen() : dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 0.9);
    WindowPlacement::keepCentredOver(&dialog, dialog.parentWidget());
    dialog.setWindowTitle(job.title);
    // The dialog fits the page into its window unless told a zoom; a factor given keeps through every repaint.
    if (job.previewZoom > 0) {
        if (auto* pages = dialog.findChild<QPrintPreviewWidget*>())
            pages->setZoomFactor(job.previewZoom);
        // As after the dialog's own zoom buttons: neither fit button stays pressed.
        if (auto* fit = dialog.findChild<QAction*>(QStringLiteral("fitPageAction")); fit && fit->actionGroup()) {
            fit->actionGroup()->setExclusive(false);
            for (QAction* action : fit->actionGroup()->actions())
                action->setChecked(false);
        }
    }
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* target) { paint(*target, render); });
    return dialog.exec() == QDialog::Accepted;
}
