/*
 * Builds a personal result card in a QTextDocument and names the file it is saved under. A caller
 * writes the heading first, moves a cursor to the document's end and then appends results. Each
 * block of results comes from that test's own table, where the row is found by the person's code
 * and the examination date; the block holds one line per field from position 5 on.
 */
#include "ResultCard.h"

#include "ArchiveSelection.h"
#include "layouts/Layouts.h"
#include "listings/ListingDocument.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QLocale>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace ResultCard {

namespace {

QString shortDate(const QDate& d) {
    return QLocale().toString(d, QLocale::ShortFormat);
}

// Each call opens a new block, so a line never runs on from the paragraph before it; the indent
// applies to the block's first line.
void line(QTextCursor& c, const QString& text, Qt::Alignment align = Qt::AlignLeft, qreal indent = 0) {
    QTextBlockFormat f;
    f.setAlignment(align);
    f.setTextIndent(indent);
    c.insertBlock(f);
    c.insertText(text);
}

// Text fields are shown as stored and a null date as nothing. Every other field type is printed
// with two decimals, so a stored 7.5 shows as 7.50.
QString valueText(const Table& t, int pos) {
    switch (t.field(pos).type) {
    case FieldType::Text:
        return t.asString(pos);
    case FieldType::Date:
        return t.value(pos).isNull() ? QString() : shortDate(t.asDate(pos));
    default:
        return QString::number(t.asFloat(pos), 'f', 2);
    }
}

} // namespace

void writeHeading(QTextDocument& document, const ArchiveSelection& s) {
    ListingDocument::writeHeading(document, s.NumeCurent, s.DataExCurenta,
                                  QStringLiteral("Beneficiar ") + s.Beneficiar);
}

bool appendResults(QTextCursor& c, const QString& dir, const ArchiveSelection& s, int position) {
    const QString name = s.manualTestName(position);
    try {
        Table t(dir, name + QStringLiteral(".dbf"));
        t.open();
        // With no row for this code and date, the user gets a message and the cursor's document is
        // left as it was.
        if (!t.locate(Layouts::ClassKey, {s.CNPCurent, s.DataExCurenta})) {
            messages().information(QStringLiteral("Nu exista in baza de date ") + name +
                                   QStringLiteral("  persoana cautata;probabil nu ati facut stocarea"));
            return false;
        }
        line(c, QString(), Qt::AlignLeft, 60);
        line(c, QStringLiteral("               REZULTATE  ") + name, Qt::AlignLeft, 60);
        line(c, QString(), Qt::AlignLeft, 60);
        for (int pos = 5; pos < t.fieldCount(); ++pos)
            line(c, ArchiveSelection::widenedFieldName(t.field(pos).name) + QStringLiteral(":   ") + valueText(t, pos),
                 Qt::AlignLeft, 60);
        return true;
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu se poate deschide baza de date pentru ") + name);
        return false;
    }
}

QString fileName(const QString& name, const QDate& date) {
    QString text = name + shortDate(date) + QStringLiteral(".rtf");
    // A short date such as 03/04/2024 would otherwise turn the name into a path with
    // subdirectories; NAME with that date gives NAME03-04-2024.rtf.
    text.replace(QLatin1Char('/'), QLatin1Char('-'));
    text.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return text;
}

} // namespace ResultCard
