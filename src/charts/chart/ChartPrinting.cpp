#include "chart/ChartPrinting.h"

#include "ui/PrintService.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QPainter>
#include <QPrinter>

namespace ChartPrinting {

namespace {

// Draws the chart into `target`: as it is on the screen, or laid out anew in the target's proportions (and then put
// back as it was).
void renderChart(QChartView& view, QPainter& painter, const QRectF& target, Layout layout) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (layout == Layout::AsShown) {
        view.render(&painter, target, view.viewport()->rect(), Qt::KeepAspectRatio);
        painter.restore();
        return;
    }
    // The chart is laid out anew in the page's proportions for the print, so a chart that is short on the
    // screen (two sharing a window) fills the page and keeps its axis titles whole; then it goes back.
    QChart* chart = view.chart();
    const QSizeF shown = chart->size();
    const QSizeF page(shown.width(), shown.width() * target.height() / target.width());
    chart->resize(page);
    if (chart->layout())
        chart->layout()->activate();
    view.scene()->render(&painter, target, QRectF(chart->pos(), page), Qt::KeepAspectRatio);
    chart->resize(shown);
    if (chart->layout())
        chart->layout()->activate();
    painter.restore();
}

} // namespace

bool print(QChartView& view, const QString& title, Layout layout) {
    PrintJob job;
    job.title = title;
    job.orientation = QPageLayout::Landscape;
    job.margins = QMarginsF(0, 0, 0, 0); // the 5 percent are taken from the whole sheet below
    return printService().print(job, [&view, layout](QPainter& painter, QPrinter& printer) {
        const QRectF sheet = printer.pageLayout().fullRectPixels(printer.resolution());
        const QRectF target =
            sheet.adjusted(sheet.width() * 0.05, sheet.height() * 0.05, -sheet.width() * 0.05, -sheet.height() * 0.05);
        renderChart(view, painter, target, layout);
    });
}

bool printWithDocument(QChartView& view, const QString& title, const QTextDocument& document, Layout layout) {
    PrintJob job;
    job.title = title;
    job.orientation = QPageLayout::Landscape;
    return printService().print(job, [&view, &document, layout](QPainter& painter, QPrinter& printer) {
        const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
        renderChart(view, painter, QRectF(QPointF(0, 0), page.size()), layout);
        printer.newPage();
        renderDocument(document, painter, printer);
    });
}

} // namespace ChartPrinting
