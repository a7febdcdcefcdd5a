#pragma once

#include "ui/PrintService.h"

#include <QString>

// Prints without any dialog: every job becomes "<title>.pdf" in one folder, " (2)", " (3)" ... added when the name
// is taken, so no job overwrites another.
class PdfPrintService final : public PrintService {
public:
    explicit PdfPrintService(const QString& directory);

    bool print(const PrintJob& job, const PrintRenderer& render) override;
    // Nobody looks at a preview here: the job is written like a printed one.
    bool preview(const PrintJob& job, const PrintRenderer& render) override { return print(job, render); }
    QString lastOutputFile() const override { return lastOutputFile_; }

    const QString& directory() const { return directory_; }
    // The title made fit for a file name: no path separators or characters other systems refuse.
    static QString fileNameFor(const QString& title);

private:
    QString directory_;
    QString lastOutputFile_;
};
