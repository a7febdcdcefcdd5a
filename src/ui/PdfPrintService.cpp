/*
 * Writes each print job as a PDF into one directory, creating that directory first. The title
 * becomes a file name through fileNameFor; numberedFileName then picks a name not yet taken. The
 * job's layout is applied and the renderer paints. Only a finished paint records the file as
 * lastOutputFile_.
 */
#include "ui/PdfPrintService.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QPrinter>

namespace {

// Linux allows 255 bytes per name; leave room for " (n).pdf".
constexpr qsizetype maxNameBytes = 200;

} // namespace

PdfPrintService::PdfPrintService(const QString& directory) : directory_(directory) {}

// Example: "a/b: c." becomes "a_b_ c". The slash, the colon and any control character turn into
// underscores, and trailing full stops are dropped.
QString PdfPrintService::fileNameFor(const QString& title) {
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name.append(c.unicode() < 0x20 || refused.contains(c) ? QChar(u'_') : c);
    name = name.trimmed();
    while (name.endsWith(u'.'))
        name.chop(1);
    // Characters are cut one UTF-16 unit at a time until the UTF-8 form fits. A second trim drops
    // blanks the cut left at the end, and an empty result becomes "document".
    while (name.toUtf8().size() > maxNameBytes)
        name.chop(1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("document") : name;
}

bool PdfPrintService::print(const PrintJob& job, const PrintRenderer& render) {
    QDir directory(directory_);
    // mkpath(".") creates the directory with its parents; if it cannot, no file is written.
    if (!directory.mkpath(QStringLiteral(".")))
        return false;
    const QString base = fileNameFor(job.title);
    const QString path = numberedFileName(directory.absoluteFilePath(base + QStringLiteral(".pdf")));

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(QCoreApplication::applicationName());
    applyPrintJob(printer, job);

    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    render(painter, printer);
    if (!painter.end())
        return false;
    // Set only on success, so a failed job leaves the previous file name in place.
    lastOutputFile_ = path;
    return true;
}
