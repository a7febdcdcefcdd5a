/*
 * Writes listing sections one at a time at a cursor shared with the caller. print locates the
 * section's row in its table, keyed by person, manual code or detail key. lines then turns the
 * section's lines into text from that row, and only after that does print append a blank line, the
 * title, another blank line and the text. A section with no key is printed through lines with no
 * row.
 */
#include "SectionPrinter.h"

#include "ListingDocument.h"
#include "ListingMatrices.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QTextCursor>

SectionPrinter::SectionPrinter(QTextCursor& cursor, const QString& dir, const ListingMatrices& matrices,
                               ListingSubject subject)
    : cursor_(cursor), dir_(dir), matrices_(matrices), subject_(std::move(subject)) {}

// Coefficient lines take their value and class from the matrices by category and test number,
// without using the row. Any other line concatenates its items: an item with a negative position
// is literal text, and every other item is a formatted field of the row.
QStringList SectionPrinter::lines(const ListingSection& section, const DataSet* row) const {
    QStringList out;
    for (const ListingLine& l : section.lines) {
        if (l.isCoefficient()) {
            out << l.label +
                       ListingFormat::text(ValueFormat::R3, matrices_.coefficient(l.category, section.testNumber)) +
                       QStringLiteral("  in clasa: ") +
                       ListingFormat::text(ValueFormat::N, matrices_.classOf(l.category, section.testNumber));
            continue;
        }
        QString text;
        for (const ListingItem& i : l.items)
            text += i.position < 0 ? i.text : ListingFormat::text(i.format, row ? row->value(i.position) : QVariant());
        out << text;
    }
    return out;
}

void SectionPrinter::print(const ListingSection& section) {
    QStringList text;
    if (section.key != ListingKey::None) {
        try {
            // The table is local to the try block, so it ends with this section.
            Table t(dir_, section.table);
            t.open();
            // Person sections are found by name, birth date and exam date. ManualCode sections use
            // the class key, and every other key uses the detail key, both with the exam's key
            // values.
            const bool found =
                section.key == ListingKey::Person
                    ? t.locate(QStringLiteral("NUMEPRENUM;DATANASTER;DATAEX"),
                               {subject_.name, subject_.birthDate, subject_.exam.date})
                    : t.locate(section.key == ListingKey::ManualCode ? Layouts::ClassKey : Layouts::DetailKey,
                               subject_.exam.values());
            if (!found) {
                messages().warning(section.notFound);
                return;
            }
            // Read whole before anything is written, so a short row prints nothing rather than half a section.
            text = lines(section, &t);
        } catch (const DatabaseError&) {
            messages().warning(section.cannotOpen);
            return;
        }
    } else {
        text = lines(section, nullptr);
    }
    ListingDocument::appendLine(cursor_, QString());
    ListingDocument::appendLine(cursor_, section.title);
    ListingDocument::appendLine(cursor_, QString());
    for (const QString& l : text)
        ListingDocument::appendLine(cursor_, l);
}
