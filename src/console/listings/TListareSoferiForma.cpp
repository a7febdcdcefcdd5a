/*
 * Fills and prints the full-screen personal record for one examination. showListing maximises the
 * window and calls fill. fill loads the matrices, reads which tests the examination took (manual
 * flags in mode 0, apparatus flags 2 to 19 in mode 1) and the names of the manual tests, then
 * writes the heading and passes each taken section to SectionPrinter. fitLayoutWidth keeps the
 * box's fixed wrap width in step with its contents and its view.
 */
#include "TListareSoferiForma.h"

#include "ListingDocument.h"
#include "ListingMatrices.h"
#include "ListingSections.h"
#include "SectionPrinter.h"
#include "battery/ExamenCurent.h"
#include "domain/Cnp.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableSession.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"
#include "ui/PrintService.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Manual test k has flag 28 + k, so the 15 manual tests use flags 29 to 43.
constexpr int FirstManualFlag = 29;
constexpr int ManualTests = 15;

} // namespace

TListareSoferiForma::TListareSoferiForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TListareSoferiForma"));
    setWindowTitle(QStringLiteral("FISA PERSONALA"));
    FullScreen::makeFrameless(this);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    print_ = new QPushButton(QStringLiteral("TIPARESTE"), this);
    print_->setObjectName(QStringLiteral("ButonTipareste"));
    done_ = new QPushButton(QStringLiteral("AM TERMINAT LISTAREA"), this);
    done_->setObjectName(QStringLiteral("ButonAmTerminat"));
    for (QPushButton* b : {print_, done_}) {
        b->setMinimumSize(260, 36);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);

    box_ = new RichTextView(this);
    box_->setObjectName(QStringLiteral("ListingBox"));
    box_->setAccessibleName(QStringLiteral("FISA PERSONALA"));
    box_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The fixed pixel width is set by fitLayoutWidth, both after filling and on every resize.
    box_->setLineWrapMode(QTextEdit::FixedPixelWidth);
    box_->document()->setDefaultFont(QFont(QStringLiteral("Liberation Mono"), 10));
    layout->addWidget(box_, 1);

    connect(print_, &QPushButton::clicked, this, &TListareSoferiForma::print);
    connect(done_, &QPushButton::clicked, this, &QWidget::close);
}

// The window is shown and raised before fill, so the listing is built into a visible box.
void TListareSoferiForma::showListing(const ExamenCurent& exam, const ExamKey& key) {
    FullScreen::showMaximized(this);
    raise();
    fill(exam, key);
}

void TListareSoferiForma::fill(const ExamenCurent& exam, const ExamKey& key) {
    const QString dir = QDir::currentPath();
    // Registered before any table in the directory is opened.
    TableSession::addPassword(Layouts::TablePassword);

    ListingMatrices matrices;
    matrices.load(dir, key);
    QSet<int> taken;
    QStringList names;
    try {
        // Any other mode leaves taken empty, so only the heading is written.
        if (exam.ModTestare == 0)
            taken = ListingDocument::takenFlags(dir, key, FirstManualFlag, FirstManualFlag + ManualTests - 1);
        else if (exam.ModTestare == 1)
            taken = ListingDocument::takenFlags(dir, key, 2, 19);
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu se poate deschide arhiva"));
        // Whatever the box held belongs to an earlier subject: neither shown nor printed for this one.
        box_->document()->clear();
        return;
    }
    if (exam.ModTestare == 0) {
        try {
            Table t(dir, Layouts::denumireManual().fileName);
            t.open();
            // An empty table yields 15 empty names. If reading fails, names is cleared, and
            // names.value then gives an empty name for every test.
            for (int i = 0; i < ManualTests; ++i)
                names << (t.isEmpty() ? QString() : t.asString(i));
        } catch (const DatabaseError&) {
            names.clear();
            messages().plain(QStringLiteral("Nu se pot extrage denumirile testelor manuale; Va ruugam nu mai faceti "
                                            "salvare de siguranta! "));
        }
    }

    QTextDocument& document = *box_->document();
    ListingDocument::writeHeading(document, exam.NumePrenume, key.date, QStringLiteral("Loc munca ") + exam.Beneficiar);
    QTextCursor cursor(&document);
    // Sections are appended after the heading.
    cursor.movePosition(QTextCursor::End);
    // The personality programs were given the birth date the code holds, whatever century it names.
    SectionPrinter printer(cursor, dir, matrices, {key, exam.NumePrenume, Cnp::birthDate(key.cnp)});
    // Apparatus sections come first, in examination() order, then the manual tests in order of k.
    for (const ListingSection& section : ListingSections::examination())
        if (taken.contains(section.flagPosition))
            printer.print(section);
    for (int k = 1; k <= ManualTests; ++k)
        if (taken.contains(FirstManualFlag + k - 1))
            printer.print(ListingSections::manualTest(k, names.value(k - 1)));
    // Puts the view back at the top of the record.
    cursor.movePosition(QTextCursor::Start);
    box_->setTextCursor(cursor);
    fitLayoutWidth();
}

// The record's columns must not wrap, yet its title is centred: with no wrapping at all there is no width to centre
// in, so the box is laid out at the wider of its view and its widest line.
void TListareSoferiForma::fitLayoutWidth() {
    // Works on a clone, so turning off wrapping does not disturb the shown document. For example,
    // an ideal width of 700.3 with a margin of 4 gives ceil(708.3) = 709, and a viewport of 1200
    // wins over that.
    const std::unique_ptr<QTextDocument> probe(box_->document()->clone());
    probe->setTextWidth(-1);
    const int widest = int(std::ceil(probe->idealWidth() + 2 * probe->documentMargin()));
    box_->setLineWrapColumnOrWidth(std::max(box_->viewport()->width(), widest));
}

// The view's width changes with the window, so the wrap width is recomputed.
void TListareSoferiForma::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLayoutWidth();
}

// Prints the document as currently filled, so a failed fill prints a cleared box.
void TListareSoferiForma::print() {
    printService().printDocument(QStringLiteral("FISA PERSONALA"), *box_->document());
}
