#pragma once

#include "NoticeArchive.h"
#include "NoticeLogic.h"
#include "ui/PrintService.h"

#include <QDate>
#include <optional>

class ArchiveControls;
class PanelTiparire;
class QTextDocument;
struct ArchiveSelection;

// "TIPARESTE AVIZ MT": one page per notice given, asked for once and printed as jobs "AVIZ PSIHOLOGIC". The notice
// date is set by the first printing that puts a page out, and kept for every later one.
class NoticePrinter {
public:
    static const QString Title;
    static const QString PsychologistsFailure;
    static const QString ArchiveFailure;

    NoticePrinter(const ArchiveSelection& sel, ArchiveControls& controls, PanelTiparire& panel,
                  NoticeLogic::ActivityNames names);

    void print();

    // What every notice page is printed from.
    struct Source {
        NoticeArchive::Examination exam;
        QString psychologist; // printed name; empty when the examination's code is not registered
        QDate date;           // the notice date printed: the stored one, else today
    };
    // The psychologist's name and the examination's row; a message and nothing on a table error or a missing row.
    static std::optional<Source> readSource(const ArchiveSelection& sel);
    // Prints the tasks on one printer choice; when a page went out and the row had no notice date, it gets the
    // one printed. Returns whether anything was printed.
    static bool printAndStamp(const ArchiveSelection& sel, const Source& source, const QList<PrintTask>& tasks);

    // Page k (0-based) of the notices, with its text.
    static void writePage(QTextDocument& document, const ArchiveSelection& sel, const Source& source, int k,
                          const QString& text);

private:
    const ArchiveSelection& sel_;
    ArchiveControls& controls_;
    PanelTiparire& panel_;
    NoticeLogic::ActivityNames names_;
};
