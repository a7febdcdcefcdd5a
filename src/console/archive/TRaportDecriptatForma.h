#pragma once

#include "archive/ReportList.h"
#include "ui/PrintService.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

class QPainter;
class QPrinter;

// The printed list of tested persons of the last report ("TIPARESTE RAPORT"): a title on the first page, the column
// captions on every page, one numbered line per person in the lists' order and a footer with the printing date and
// the page number. Made once at the console's start.
class TRaportDecriptatForma : public QObject {
    Q_OBJECT

public:
    explicit TRaportDecriptatForma(QObject* parent = nullptr);

    // Reads the last report's copy in `dir` and shows its list in the print preview, modal until closed; prints from
    // there on request. A missing, unreadable or empty copy is said in a message and nothing is shown. Returns
    // whether the list was printed.
    bool showPreview(const QString& dir, const QString& laboratoryCode);

    // A4 portrait, 10 mm margins, previewed at 80 %.
    static PrintJob printJob();
    // Paints every page of the list; `printed` is the date the footers give.
    static void paintPages(QPainter& painter, QPrinter& printer, const QList<ReportListRow>& rows,
                           const QString& laboratoryCode, const QDate& printed);

    static inline const QString Title = QStringLiteral("LISTA PERSOANELOR TESTATE");
};
