#include "ListingDocument.h"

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
    addBlock(c, QString(), Qt::AlignLeft, 0);
    addBlock(c, QStringLiteral("FISA PERSONALA"), Qt::AlignHCenter, 0);
    addBlock(c, QString(), Qt::AlignHCenter, 0);
    addBlock(c, name + QStringLiteral("     Data examinarii   ") + QLocale().toString(date, QLocale::ShortFormat),
             Qt::AlignLeft, Indent);
    addBlock(c, lastLine, Qt::AlignLeft, Indent);
}

void appendLine(QTextCursor& cursor, const QString& text) {
    cursor.movePosition(QTextCursor::End);
    addBlock(cursor, text, Qt::AlignLeft, Indent);
}

QSet<int> takenFlags(const QString& dir, const ExamKey& key, int first, int last) {
    Table t(dir, Layouts::testEfSoferi().fileName);
    t.open();
    QSet<int> taken;
    if (!t.locate(Layouts::ArchiveKey, key.values()))
        return taken;
    for (int p = first; p <= last && p < t.fieldCount(); ++p)
        if (TestFlag::isDone(t.asString(p)))
            taken.insert(p);
    return taken;
}

} // namespace ListingDocument
