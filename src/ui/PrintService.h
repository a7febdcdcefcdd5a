#pragma once

#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QTextDocument;

// What a print job is called and how its pages are laid out.
struct PrintJob {
    QString title; // the document name the printer (and the PDF file) gets
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{15, 15, 15, 15}; // millimetres
    QPageSize pageSize{QPageSize::A4};
    // The preview's zoom (1 = the page at its true size on the screen); 0 leaves the preview's own fit. Files
    // ignore it.
    qreal previewZoom = 0;
};

// Draws the pages of a job. The painter is already active on the printer, its origin at the top left of the printable
// area, in the printer's device pixels; call printer.newPage() between pages.
using PrintRenderer = std::function<void(QPainter& painter, QPrinter& printer)>;

// One job of several printed on one printer choice.
struct PrintTask {
    PrintJob job;
    PrintRenderer render;
};

// Every screen prints through here: a print dialog in the program, PDF files when VARDEN_PRINT_TO names a folder
// (and in tests).
class PrintService {
public:
    virtual ~PrintService() = default;

    // Returns false when the user cancelled or nothing could be printed.
    virtual bool print(const PrintJob& job, const PrintRenderer& render) = 0;
    // A print preview with printing from it; returns whether the job was printed.
    virtual bool preview(const PrintJob& job, const PrintRenderer& render) = 0;
    // Asks once, then prints every task as a job of its own on that choice; returns how many were printed (0 when
    // the user cancelled). By default each task goes through print().
    virtual int printAll(const QList<PrintTask>& tasks);
    // The file the last job was written to, for services that write files; empty otherwise.
    virtual QString lastOutputFile() const { return {}; }

    // Prints a whole document, paginated on the job's page, titled `title`; a line wider than the page shrinks the
    // document instead of wrapping.
    bool printDocument(const QString& title, const QTextDocument& document);
    bool printDocument(const PrintJob& job, const QTextDocument& document);
};

// `path` when no such file exists, else the first free "<name> (2).<ext>", "<name> (3).<ext>" ... beside it.
QString numberedFileName(const QString& path);

// Gives the printer the job's document name and page layout.
void applyPrintJob(QPrinter& printer, const PrintJob& job);

// What a printed document does with a line wider than the page.
enum class WideLines {
    Shrink, // the whole document is scaled down until its widest line fits: columns of a record stay in place
    Wrap,   // the line wraps at the page's width, as running text does
};

// Paints `document` page by page as the screen lays it out, at 96 pixels to the inch, scaled to the printer: fonts,
// pixel indents and pictures keep their proportions (a printer's own layout would take the pixels as its tiny dots).
// Used by printDocument (which shrinks) and by screens that print a document as part of a larger job.
void renderDocument(const QTextDocument& document, QPainter& painter, QPrinter& printer,
                    WideLines wide = WideLines::Shrink);

// The process-wide service: PdfPrintService into $VARDEN_PRINT_TO when that is set, else DialogPrintService.
// setPrintService(nullptr) goes back to that choice; the previous override is returned.
PrintService& printService();
PrintService* setPrintService(PrintService* replacement);

class ScopedPrintService {
public:
    explicit ScopedPrintService(PrintService& replacement) : previous_(setPrintService(&replacement)) {}
    ~ScopedPrintService() { setPrintService(previous_); }
    ScopedPrintService(const ScopedPrintService&) = delete;
    ScopedPrintService& operator=(const ScopedPrintService&) = delete;

private:
    PrintService* previous_;
};
