/*
 * Shows a plain-text legend of the activity and notice-type codes over a given area of the screen.
 * The codes are read from two dictionary tables in the working directory, and the same document is
 * sent to the print service. build() reads both tables before setting any text, so a failed read
 * leaves the previous text in place and only shows a warning.
 */
#include "BuletinCod.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"
#include "ui/PrintService.h"

#include <QDir>

namespace {

// Times New Roman 16 pixels high at 96 to the inch.
QFont legendFont() {
    QFont f(QStringLiteral("Times New Roman"));
    // 16 pixels at 96 per inch is 12 points.
    f.setPointSizeF(16 * 72.0 / 96.0);
    return f;
}

// Code and name of every row of a dictionary, in table order.
QStringList entries(const QString& dir, const QString& fileName) {
    QStringList lines;
    Table t(dir, fileName);
    t.open();
    for (t.first(); !t.eof(); t.next())
        lines << QString(16, QLatin1Char(' ')) + t.asString(0) + QStringLiteral(":   ") + t.asString(1);
    return lines;
}

} // namespace

BuletinCod::BuletinCod(QWidget* parent) : RichTextView(parent) {
    setObjectName(QStringLiteral("BuletinCod"));
    setAccessibleName(QStringLiteral("Codificare"));
    document()->setDefaultFont(legendFont());
    PanelCloser::withCloseButton(this);
}

void BuletinCod::mousePressEvent(QMouseEvent* event) {
    // The legend hides on any press, and the press is still passed on to the base view.
    hide();
    RichTextView::mousePressEvent(event);
}

bool BuletinCod::build(const QString& dir) {
    QStringList activities;
    QStringList notices;
    try {
        activities = entries(dir, Layouts::activitati().fileName);
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de activitate pentru "
                                          "care se elibereaza avizul!"));
        return false;
    }
    try {
        notices = entries(dir, Layouts::aviz().fileName);
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
        return false;
    }
    const QStringList lines = QStringList{QStringLiteral("     Codificare tip activitate")} + activities +
                              QStringList{QString(), QStringLiteral("     Codificare aviz:")} + notices;
    setPlainText(lines.join(QLatin1Char('\n')));
    return true;
}

void BuletinCod::showLegend(const QRect& area) {
    // Nothing is shown or printed if either table fails to read.
    if (!build(QDir::currentPath()))
        return;
    setGeometry(area);
    show();
    raise();
    printService().printDocument(QStringLiteral("Codificare"), *document());
}
