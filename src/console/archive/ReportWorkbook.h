#pragma once

#include "archive/ReportList.h"

#include <QList>
#include <QString>

#include <functional>

// The list of tested persons as a spreadsheet ("RAPORT EXCEL"): the rows of the last report go into ListaRap.dbf and
// into the workbook ListaRap.xlsx of the data directory, which is then opened with the desktop's application.
class ReportWorkbook {
public:
    // Opens a document for the user; the result follows LaunchProgram (32 or less: not opened).
    using Opener = std::function<int(const QString& path)>;

    // What the button does: reads the last report (nothing is made when it is missing), asks before replacing an
    // existing workbook, writes the table and the workbook and opens it. A report without rows is said so and
    // replaces the list with an empty one, which is not opened. Every failure is told to the user through Messages.
    static void run(const QString& dir, const QString& laboratoryCode);

    // ListaRap.dbf created anew and filled in one transaction; throws DatabaseError.
    static void writeListTable(const QString& dir, const QList<ReportListRow>& rows);
    // The rows ListaRap.dbf holds, in its order; throws DatabaseError.
    static QList<ReportListRow> readListTable(const QString& dir);
    // After rows were taken out of ListaRap.dbf: an existing workbook is written again from the rows the table keeps,
    // under the laboratory's code, or removed when it cannot be. False only when the old workbook is still there.
    static bool remakeFromListTable(const QString& dir);
    // The workbook written at `path`, replacing a file there only once the new one is whole. Returns an empty
    // string on success, else why it failed.
    static QString writeWorkbook(const QString& path, const QString& laboratoryCode, const QList<ReportListRow>& rows);

    // The opener in use unless replaced: the desktop's default application. When that cannot take the workbook, which
    // xdg-open learns only after it started, the user is told where the workbook is, as for an opener that fails.
    static int openWithDesktop(const QString& path);
    // The opener in use; tests put their own in place with ScopedOpener.
    static Opener setOpener(Opener opener);
    class ScopedOpener {
    public:
        explicit ScopedOpener(Opener opener) : previous_(setOpener(std::move(opener))) {}
        ~ScopedOpener() { setOpener(std::move(previous_)); }
        ScopedOpener(const ScopedOpener&) = delete;
        ScopedOpener& operator=(const ScopedOpener&) = delete;

    private:
        Opener previous_;
    };

    static inline const QString FileName = QStringLiteral("ListaRap.xlsx");
    static inline const QString OverwriteText = QStringLiteral("Fisierul exista! Scrieti peste el?");
    static inline const QString TitleText = QStringLiteral("LISTA PERSOANELOR TESTATE  Cod laborator:  ");
    static QString listTableFailedText();
    static QString workbookFailedText(const QString& path);
    static QString notOpenedText(const QString& path);
};
