/*
 * Builds the "LISTARE TESTE" record on the archive screen's card. The examination key comes from
 * the screen's selection, and the listing matrices and taken-test flags are read for that key.
 * Then the heading, the manually entered result blocks and each taken section are written in that
 * order. The flags are read before the card's document is touched, so a failed read returns with
 * the card unchanged.
 */
#include "TestResultsListing.h"

#include "ListingDocument.h"
#include "ListingMatrices.h"
#include "ListingSections.h"
#include "SectionPrinter.h"
#include "archive/ResultCard.h"
#include "archive/TArhivaSoferiForma.h"
#include "domain/Cnp.h"
#include "tables/DatabaseError.h"
#include "ui/Messages.h"
#include "ui/RichTextView.h"

#include <QTextCursor>

namespace TestResultsListing {

void show(TArhivaSoferiForma& screen, const QString& dir) {
    const ArchiveSelection& s = screen.selection();
    const ExamKey key{s.CNPCurent, s.DataExCurenta};
    const std::vector<ListingSection> sections = ListingSections::testResults();

    ListingMatrices matrices;
    matrices.load(dir, key);
    QSet<int> taken;
    try {
        taken = ListingDocument::takenFlags(dir, key, 2, 28);
    } catch (const DatabaseError&) {
        messages().warning(
            QStringLiteral("Nu se poate deschide arhiva cu testele efectuate deci nu veti putea face listarea"));
        return;
    }

    QTextDocument& document = *screen.card()->document();
    ListingDocument::writeHeading(document, s.NumeCurent, s.DataExCurenta,
                                  QStringLiteral("Beneficiar ") + s.Beneficiar);
    screen.showCardWithFileButtons();
    QTextCursor cursor(&document);
    // Result blocks go after the heading just written, so the cursor starts at the document's end.
    cursor.movePosition(QTextCursor::End);
    for (const int position : s.TesteEfectuate)
        ResultCard::appendResults(cursor, dir, s, position);

    // The personality programs were given the birth date the code holds, whatever century it names.
    SectionPrinter printer(cursor, dir, matrices, {key, s.NumeCurent, Cnp::birthDate(s.CNPCurent)});
    // Sections come out in the order ListingSections::testResults() gives, not the order of the
    // flags, and only those whose flagPosition is among the taken flags.
    for (const ListingSection& section : sections)
        if (taken.contains(section.flagPosition))
            printer.print(section);
    // Handing the card a cursor at the start leaves the view at the heading rather than at the
    // last section printed.
    cursor.movePosition(QTextCursor::Start);
    screen.card()->setTextCursor(cursor);
}

} // namespace TestResultsListing
