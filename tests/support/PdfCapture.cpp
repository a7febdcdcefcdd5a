/*
 * Runs command-line tools for their output and lists the PDF files a PdfCapture's folder holds.
 */
#include "PdfCapture.h"

#include <QDir>
#include <QProcess>

QString toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess p;
    p.start(tool, arguments);
    // A 30-second timeout, a failed start and a nonzero exit all give the same marker.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(tool);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList PdfCapture::files() const {
    // Only regular files matching *.pdf, sorted by name.
    return QDir(dir_.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}
