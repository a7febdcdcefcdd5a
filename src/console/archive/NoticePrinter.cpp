/*
 * Prints the notices of the chosen examination. print() first reads the psychologist's name and
 * the archive row into a Source and expands the notice code into one text per digit. It then
 * builds one QTextDocument per text and hands them all to the print service as tasks sharing one
 * title. The last page is also written into the panel's buletin view, which is brought to the
 * front. The row gets its notice date only when at least one page was printed and it had none, so
 * later prints keep the first date.
 */
#include "NoticePrinter.h"

#include "ArchiveControls.h"
#include "ArchiveSelection.h"
#include "NoticePage.h"
#include "PanelTiparire.h"
#include "domain/Clock.h"
#include "tables/DatabaseError.h"
#include "ui/Messages.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QTextDocument>
#include <memory>

const QString NoticePrinter::Title = QStringLiteral("AVIZ PSIHOLOGIC");
const QString NoticePrinter::PsychologistsFailure = QStringLiteral("Tabelul cu codurile psihologilor este alterat");
const QString NoticePrinter::ArchiveFailure = QStringLiteral("Arhiva cu datele personale  este alterata");

NoticePrinter::NoticePrinter(const ArchiveSelection& sel, ArchiveControls& controls, PanelTiparire& panel,
                             NoticeLogic::ActivityNames names)
    : sel_(sel), controls_(controls), panel_(panel), names_(std::move(names)) {}

std::optional<NoticePrinter::Source> NoticePrinter::readSource(const ArchiveSelection& sel) {
    const QString dir = QDir::currentPath();
    Source source;
    try {
        // An empty psychologist code skips the registry and prints an empty name.
        source.psychologist = NoticeArchive::psychologistName(dir, sel.CodPsihologCurent);
    } catch (const DatabaseError&) {
        messages().warning(PsychologistsFailure);
        return std::nullopt;
    }
    try {
        const auto exam = NoticeArchive::read(dir, sel);
        // A missing row returns nothing without a message; only table errors are told.
        if (!exam)
            return std::nullopt;
        source.exam = *exam;
    } catch (const DatabaseError&) {
        messages().warning(ArchiveFailure);
        return std::nullopt;
    }
    // A stored notice date is reprinted as is; otherwise today is printed, and that same date is
    // the one stamped afterwards, so page and archive agree.
    source.date = source.exam.dataAviz.isValid() ? source.exam.dataAviz : currentClock().today();
    return source;
}

bool NoticePrinter::printAndStamp(const ArchiveSelection& sel, const Source& source, const QList<PrintTask>& tasks) {
    // A count of 0 from printAll leaves the row without a date, so a later printing can still
    // stamp it.
    if (printService().printAll(tasks) == 0)
        return false;
    if (!source.exam.dataAviz.isValid()) {
        try {
            NoticeArchive::stampDate(QDir::currentPath(), sel, source.date);
        } catch (const DatabaseError&) {
            // A failed stamp is only told: the pages were printed, so the call still reports
            // success.
            messages().warning(ArchiveFailure);
        }
    }
    return true;
}

void NoticePrinter::writePage(QTextDocument& document, const ArchiveSelection& sel, const Source& source, int k,
                              const QString& text) {
    // Pages whose index falls among the first reason's activities quote motivul1 and name the
    // beneficiary; the rest quote motivul2 and leave it out. Example: with code "AB-C", k = 2 is
    // the second reason.
    const bool firstReason = NoticeLogic::isFirstReasonNotice(k, source.exam.tipActivitate);
    const QString quote = QStringLiteral("\"");
    // fresh = true clears the document, so every call writes exactly one page.
    NoticePage page(document, PanelTiparire::buletinFont(), true);
    page.indent(60).line().line(sel.AntetLaborator).line(sel.CodLaboratorCurent);
    page.align(Qt::AlignHCenter).line().line().line(QStringLiteral("AVIZ PSIHOLOGIC "));
    page.line(QStringLiteral("Nr. ") + QString::number(source.exam.nrRegistru) + QStringLiteral(" din ") +
              ArchiveSelection::dateText(source.date));
    page.line();
    page.align(Qt::AlignLeft).indent(40).line(QStringLiteral("Domnul(a)  ") + sel.NumeCurent).line();
    page.line(QStringLiteral("cod numeric personal: ") + sel.CNPCurent).line();
    page.line(QStringLiteral("a fost examinat psihologic la data de ") + ArchiveSelection::dateText(sel.DataExCurenta));
    page.line();
    page.line(QStringLiteral("pentru: ") + quote + (firstReason ? source.exam.motivul1 : source.exam.motivul2) + quote +
              QStringLiteral("   si a obtinut urmatorul aviz:  "));
    page.line().line(text).line();
    if (firstReason)
        page.line(QStringLiteral("Beneficiar: ") + sel.Beneficiar);
    page.line();
    page.line(
        QStringLiteral("       Psiholog examinator:                                     Psiholog coordonator   "));
    page.line(QStringLiteral("        ") + source.psychologist);
    page.line(QStringLiteral("        ") + sel.CodPsihologCurent);
}

void NoticePrinter::print() {
    controls_.hideControls(ArchiveControls::noticePanels() + ArchiveControls::cardAndView());
    controls_.disableButtons(ArchiveControls::examinationButtons());
    const auto source = readSource(sel_);
    if (!source)
        return;
    NoticeLogic::NoticeTypes types;
    try {
        types = NoticeLogic::readTypes(QDir::currentPath());
    } catch (const DatabaseError&) {
        // Printed without the wordings, as for types no longer in the dictionary.
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
    }
    const QStringList texts = NoticeLogic::noticeTexts(source->exam.aviz, source->exam.tipActivitate, types, names_);
    // No digits (an empty field or NIMIC) means nothing to print: the panel is hidden and the
    // examination buttons come back.
    if (texts.isEmpty()) {
        panel_.hide();
        messages().information(QStringLiteral("Nu ati dat avizul"));
        controls_.restoreButtons(ArchiveControls::examinationButtonsButStress());
        controls_.hideControls(ArchiveControls::cardAndView());
        return;
    }
    QList<PrintTask> tasks;
    for (int k = 0; k < texts.size(); ++k) {
        // The lambda captures the shared pointer, which keeps each page document alive until the
        // print service runs its task.
        auto page = std::make_shared<QTextDocument>();
        page->setDefaultFont(PanelTiparire::buletinFont());
        writePage(*page, sel_, *source, k, texts[k]);
        PrintTask task;
        task.job.title = Title;
        task.render = [page](QPainter& painter, QPrinter& printer) { NoticePage::render(*page, painter, printer); };
        tasks << task;
    }
    // The on-screen view shows only the last notice, written separately from the printed copies.
    writePage(*panel_.buletin()->document(), sel_, *source, int(texts.size()) - 1, texts.back());
    panel_.showInFront();
    printAndStamp(sel_, *source, tasks);
}
