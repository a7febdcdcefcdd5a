/*
 * Builds the personal sheet text and reads which tests were taken. writeHeading clears the
 * document and writes the title and the name/date lines, and appendLine adds indented lines at the
 * end. takenFlags and takenFlagsByDate read TestEfSoferi rows and collect the field positions,
 * within a range, that TestFlag marks done, either for one examination key or for every
 * examination date of a CNP.
 */
#include "ListingDocument.h"

#include "CodeRows.h"
#include "domain/TestFlag.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"

#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace ListingDocument {

namespace {

void addBlock(QTextCursor& c, const QString& text, Qt::Alignment align, qreal indent) {
    QTextBlockFormat f;
    f.setAlignment(align);
    f.setTextIndent(indent);
    c.insertBlock(f);
    c.insertText(text);
}

} // namespace

void writeHeading(QTextDocument& document, const QString& name, const QDate& date, const QString& lastLine) {
    document.clear();
    QTextCursor c(&document); // the document's first block is the first empty line
    // Together with the document's own empty first block, this leaves two empty lines above the
    // title.
    addBlock(c, QString(), Qt::AlignLeft, 0);
    addBlock(c, QStringLiteral("FISA PERSONALA"), Qt::AlignHCenter, 0);
    addBlock(c, QString(), Qt::AlignHCenter, 0);
    addBlock(c, name + QStringLiteral("     Data examinarii   ") + QLocale().toString(date, QLocale::ShortFormat),
             Qt::AlignLeft, Indent);
    addBlock(c, lastLine, Qt::AlignLeft, Indent);
}

void appendLine(QTextCursor& cursor, const QString& text) {
    // The cursor moves to the end first, so a cursor moved elsewhere still appends rather than
    // inserting mid-document.
    cursor.movePosition(QTextCursor::End);
    addBlock(cursor, text, Qt::AlignLeft, Indent);
}

namespace {

QSet<int> flagsOf(const DataSet& row, int first, int last) {
    QSet<int> taken;
    // The range is clipped to the row's fields: first 10, last 50 over 40 fields checks 10..39.
    for (int p = first; p <= last && p < row.fieldCount(); ++p)
        if (TestFlag::isDone(row.asString(p)))
            taken.insert(p);
    return taken;
}

} // namespace

QSet<int> takenFlags(const QString& dir, const ExamKey& key, int first, int last) {
    Table t(dir, Layouts::testEfSoferi().fileName);
    t.open();
    // When no row matches the key, the result is an empty set, not an error.
    if (!t.locate(Layouts::ArchiveKey, key.values()))
        return {};
    return flagsOf(t, first, last);
}

std::map<QDate, QSet<int>> takenFlagsByDate(const QString& dir, const QString& cnp, int first, int last) {
    std::map<QDate, QSet<int>> taken;
    eachExaminationRow(dir, Layouts::testEfSoferi().fileName, cnp,
                       [&](const QDate& date, const DataSet& row) { taken.emplace(date, flagsOf(row, first, last)); });
    return taken;
}

} // namespace ListingDocument
