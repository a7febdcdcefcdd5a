/*
 * Prints a chart view in landscape through the shared print service, rendering the view's current
 * viewport into the sheet less 5 percent on every side.
 */
#include "chart/ChartPrinting.h"

#include "ui/PrintService.h"

#include <QChartView>
#include <QPainter>
#include <QPrinter>

namespace ChartPrinting {

bool print(QChartView& view, const QString& title) {
    PrintJob job;
    job.title = title;
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(0, 0, 0, 0); // the 5 percent are taken from the whole sheet below
    return printService().print(job, [&view](QPainter& painter, QPrinter& printer) {
        const QRectF sheet = printer.pageLayout().fullRectPixels(printer.resolution());
        // For a 1000 x 700 pixel sheet the target runs from (50, 35) to (950, 665).
        // KeepAspectRatio below can leave part of it empty in one direction.
        const QRectF target =
            sheet.adjusted(sheet.width() * 0.05, sheet.height() * 0.05, -sheet.width() * 0.05, -sheet.height() * 0.05);
        painter.setRenderHint(QPainter::Antialiasing);
        view.render(&painter, target, view.viewport()->rect(), Qt::KeepAspectRatio);
    });
}

} // namespace ChartPrinting
