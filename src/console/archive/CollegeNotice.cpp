/*
 * Prints the college notice. It first reads the examination through NoticePrinter::readSource,
 * then checks that the notice qualifies, that there is only one reason and that the letterhead
 * file exists, and reads the notice types. It then loads the letterhead into the print panel's
 * view and adds the notice lines to that document with NoticePage. The finished document is
 * rendered by a print task that NoticePrinter::printAndStamp runs with the selection and the
 * source. Every check that can stop the print runs before the letterhead is loaded.
 */
#include "CollegeNotice.h"

#include "ArchiveControls.h"
#include "ArchiveSelection.h"
#include "NoticePage.h"
#include "NoticePrinter.h"
#include "PanelTiparire.h"
#include "tables/DatabaseError.h"
#include "ui/Messages.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QFileInfo>

const QString CollegeNotice::LetterheadFile = QStringLiteral("Antet.rtf");
const QString CollegeNotice::NoLetterhead = QStringLiteral("Nu aveti fisierul cu antet. Scrieti-l!");

CollegeNotice::CollegeNotice(const ArchiveSelection& sel, ArchiveControls& controls, PanelTiparire& panel,
                             NoticeLogic::ActivityNames names)
    : sel_(sel), controls_(controls), panel_(panel), names_(std::move(names)) {}

void CollegeNotice::print() {
    // The notice panels, the card and the view are hidden first, so they are gone even when a
    // check below stops the print.
    controls_.hideControls(ArchiveControls::noticePanels() + ArchiveControls::cardAndView());
    const auto source = NoticePrinter::readSource(sel_);
    // A missing source ends the print with nothing shown.
    if (!source)
        return;
    const NoticeArchive::Examination& exam = source->exam;
    if (!NoticeLogic::qualifiesForCollege(exam.aviz, exam.tipActivitate)) {
        panel_.hide();
        messages().information(QStringLiteral("Nu ati dat avizul sau aveti avize diferite"));
        controls_.hideControls(ArchiveControls::cardAndView());
        return;
    }
    // Everything that stops the page is checked before the date and the print dialog.
    if (!exam.motivul2.isEmpty()) {
        messages().information(QStringLiteral("aveti 2 motive de examinare"));
        return;
    }
    // The letterhead is looked for in the current working directory.
    const QString letterhead = QDir::current().filePath(LetterheadFile);
    if (!QFileInfo::exists(letterhead)) {
        messages().information(NoLetterhead);
        return;
    }
    NoticeLogic::NoticeTypes types;
    try {
        types = NoticeLogic::readTypes(QDir::currentPath());
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
        return;
    }
    RichTextView* buletin = panel_.buletin();
    if (!buletin->loadFile(letterhead)) {
        // A failed load clears the view so no partial letterhead stays there, and the view's own
        // error text is shown.
        buletin->clear();
        messages().warning(buletin->errorString());
        return;
    }
    const QString quote = QStringLiteral("\"");
    const QString date = ArchiveSelection::dateText(source->date);
    // Lines are added to the loaded letterhead document in the print panel's font.
    NoticePage page(*buletin->document(), PanelTiparire::buletinFont(), false);
    page.line();
    page.align(Qt::AlignRight)
        .line(QStringLiteral("Nr. ") + QString::number(exam.nrRegistru) + QStringLiteral(" din ") + date);
    page.line();
    page.align(Qt::AlignHCenter).line(QStringLiteral("AVIZ PSIHOLOGIC ")).line();
    page.align(Qt::AlignLeft).indent(40);
    page.line(QStringLiteral("Domnul(a)  ") + sel_.NumeCurent + QStringLiteral("    CNP: ") + sel_.CNPCurent);
    page.indent(20);
    page.line(QStringLiteral("a fost examinat  la data de ") + ArchiveSelection::dateText(sel_.DataExCurenta) +
              QStringLiteral(" in baza contractului de prestari servicii psihologice/contractului individual de "
                             "munca nr......../............"));
    page.line(QStringLiteral("in vederea: ") + quote + exam.motivul1 + quote);
    page.line(QStringLiteral("Concluziile examinarii psihologice:"));
    page.line(NoticeLogic::collegeConclusion(exam.aviz, exam.tipActivitate, types, names_));
    page.line(QStringLiteral("Alte concluzii:................................................................."
                             "................................"));
    page.indent(60);
    page.line(QStringLiteral("Observatii:....................................................................."
                             "................................................................................"
                             "................................................."));
    page.line(QStringLiteral("Recomandari:...................................................................."
                             "................................................................................"
                             "............................................."));
    page.indent(40);
    page.line(QStringLiteral(" Examinator:    "));
    page.line(QStringLiteral(" ") + source->psychologist);
    page.line(QStringLiteral(" ") + sel_.CodPsihologCurent);
    // The panel is brought to the front before printing, so the document being printed is on
    // screen.
    panel_.showInFront();
    PrintTask task;
    task.job.title = NoticePrinter::Title;
    const QTextDocument* document = buletin->document();
    // The task holds a plain pointer to the view's document, so the view must stay alive until the
    // task has rendered.
    task.render = [document](QPainter& painter, QPrinter& printer) { NoticePage::render(*document, painter, printer); };
    NoticePrinter::printAndStamp(sel_, *source, {task});
}
