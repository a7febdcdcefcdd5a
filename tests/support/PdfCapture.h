#pragma once

#include "ui/PdfPrintService.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// What a command-line tool (pdftotext, pdfinfo ...) writes on its standard output; "<tool failed>" when it fails or
// takes more than 30 seconds.
QString toolOutput(const QString& tool, const QStringList& arguments);

// While it lives, every print job of the process becomes a PDF file in a folder of its own, removed afterwards.
class PdfCapture {
public:
    PdfCapture() : service_(dir_.path()), scoped_(service_) {}

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    PdfPrintService& service() { return service_; }
    // The PDF files written so far, by name.
    QStringList files() const;
    QString lastFile() const { return service_.lastOutputFile(); }

private:
    QTemporaryDir dir_;
    PdfPrintService service_;
    ScopedPrintService scoped_;
};
