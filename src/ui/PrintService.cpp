/*
 * Holds the shared parts of printing. printDocument wraps a QTextDocument in a renderer for print,
 * and printAll sends tasks one at a time. The helpers number free file names, apply page layouts
 * and paint documents at screen proportions. printService picks the process-wide service: a test's
 * override first, then PDF files in VARDEN_PRINT_TO, then the dialog.
 */
#include "ui/PrintService.h"

#include "ui/DialogPrintService.h"
#include "ui/PdfPrintService.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

bool PrintService::printDocument(const QString& title, const QTextDocument& document) {
    PrintJob job;
    job.title = title;
    // Apart from the title, the job keeps its defaults: A4 portrait with 15-millimetre margins.
    return printDocument(job, document);
}

bool PrintService::printDocument(const PrintJob& job, const QTextDocument& document) {
    return print(job,
                 [&document](QPainter& painter, QPrinter& printer) { renderDocument(document, painter, printer); });
}

int PrintService::printAll(const QList<PrintTask>& tasks) {
    int printed = 0;
    for (const PrintTask& t : tasks)
        printed += print(t.job, t.render) ? 1 : 0;
    return printed;
}

QString numberedFileName(const QString& path) {
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    // A name that is only an extension (".pdf") is numbered at its end, like one without any.
    const bool numberBeforeSuffix = !suffix.isEmpty() && file.fileName().size() > suffix.size() + 1;
    const QString stem = numberBeforeSuffix ? path.chopped(suffix.size() + 1) : path;
    const QString ending = numberBeforeSuffix ? QStringLiteral(".") + suffix : QString();
    // Example: if "/out/Fisa.pdf" and "/out/Fisa (2).pdf" exist, the result is "/out/Fisa
    // (3).pdf". The loop runs until a free name turns up.
    for (int copy = 2;; ++copy) {
        const QString numbered = stem + QStringLiteral(" (") + QString::number(copy) + QStringLiteral(")") + ending;
        if (!QFileInfo::exists(numbered))
            return numbered;
    }
}

void applyPrintJob(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(job.title);
    printer.setPageLayout(QPageLayout(job.pageSize, job.orientation, job.margins, QPageLayout::Millimeter));
}

void renderDocument(const QTextDocument& document, QPainter& painter, QPrinter& printer, WideLines wide) {
    constexpr double ScreenDpi = 96;
    // A device of exactly 96 dots to the inch, whatever the screen has: 3780 dots to the metre.
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(3780);
    reference.setDotsPerMeterY(3780);
    // A copy, so the screen's document keeps its own layout.
    std::unique_ptr<QTextDocument> copy(document.clone());
    // Laying out against the reference device makes the copy's pixel sizes screen pixels, not
    // printer dots.
    copy->documentLayout()->setPaintDevice(&reference);

    // A 1200-dpi printer gives a scale of 12.5; the page is then measured in 96-dpi units.
    double scale = printer.resolution() / ScreenDpi;
    QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size() / scale;
    if (wide == WideLines::Shrink) {
        copy->setTextWidth(-1); // unwrapped: every paragraph on one line
        const qreal widest = copy->idealWidth() + 2 * copy->documentMargin() + 1;
        // Example: a page 700 units wide and a widest line of 1000 give fit 0.7. The drawing scale
        // shrinks by 0.7, and the page grows to 1000 units, so the line fits.
        if (widest > page.width()) {
            const double fit = page.width() / widest;
            scale *= fit;
            page /= fit;
        }
    }
    // The page height splits the copy into pages, and pageCount follows from that.
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            printer.newPage();
        // Each printed page shows one band of the document. The translate brings that band's top
        // to the page's origin.
        const QRectF visible(0, index * page.height(), page.width(), page.height());
        // save/restore stops the scale and translation from building up across pages.
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -visible.top());
        copy->drawContents(&painter, visible);
        painter.restore();
    }
}

namespace {

PrintService* replacementService = nullptr;

} // namespace

PrintService& printService() {
    if (replacementService)
        return *replacementService;
    const QString directory = qEnvironmentVariable("VARDEN_PRINT_TO");
    if (!directory.isEmpty()) {
        static std::unique_ptr<PdfPrintService> toFiles;
        // Made again when the variable names a different folder from the service's own, so a
        // change takes effect on the next call.
        if (!toFiles || toFiles->directory() != directory)
            toFiles = std::make_unique<PdfPrintService>(directory);
        return *toFiles;
    }
    static DialogPrintService withDialog;
    return withDialog;
}

PrintService* setPrintService(PrintService* replacement) {
    PrintService* previous = replacementService;
    replacementService = replacement;
    return previous;
}
