/*
 * Drives the notice-giving panel. start() hides the other panels, checks that the psychologist
 * table opens and asks for the password through PanelParola. confirm() checks that password
 * against the examination's psychologist code, reads the stored row and fills the grid with the
 * notice types from Aviz.db. Each validate() gives the current activity the selected type through
 * NoticeRound and writes the code so far to the archive at once, so an abandoned round leaves its
 * partial code stored. The round's state lives in round_, reset by start() and rebuilt from the
 * row's activity string once the password is accepted.
 */
#include "PanelAviz.h"

#include "ArchiveControls.h"
#include "ArchiveSelection.h"
#include "ArchiveStyle.h"
#include "NoticeArchive.h"
#include "PanelParola.h"
#include "battery/PsychologistRegistry.h"
#include "tables/DatabaseError.h"
#include "ui/ColorButton.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

const QString PanelAviz::WrongPassword = QStringLiteral("Cu aceasta parola nu aveti acces la inregistrarea selectata");
const QString PanelAviz::TypeTooLarge =
    QStringLiteral("Tipul de aviz ales are numarul de ordine mai mare ca 9 si nu poate fi codificat");

namespace {

const QString PsychologistsFailure = QStringLiteral("Tabelul cu codurile psihologilor este alterat");
const QString ArchiveFailure = QStringLiteral("Arhiva cu datele personale  este alterata");

QString dir() {
    return QDir::currentPath();
}

} // namespace

PanelAviz::PanelAviz(const ArchiveSelection& sel, ArchiveControls& controls, PanelParola& parola,
                     NoticeLogic::ActivityNames names, QWidget* parent)
    : QFrame(parent), sel_(sel), controls_(controls), parola_(parola), names_(std::move(names)) {
    setObjectName(QStringLiteral("PanelAviz"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    group_ = new QGroupBox(this);
    group_->setObjectName(QStringLiteral("GrupAviz"));
    group_->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; color: navy; }"));
    auto* inGroup = new QVBoxLayout(group_);
    grid_ = new QTableWidget(0, 1, group_);
    grid_->setObjectName(QStringLiteral("GrilaAviz"));
    grid_->setAccessibleName(QStringLiteral("Aviz"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Aviz")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    inGroup->addWidget(grid_);
    layout->addWidget(group_, 1);
    auto* buttons = new QHBoxLayout;
    auto* validateButton =
        ArchiveStyle::button(QStringLiteral("Valideaza avizul"), QStringLiteral("ButonValideazaAviz"), this);
    auto* abandonButton =
        ArchiveStyle::button(QStringLiteral("Abandoneaza "), QStringLiteral("ButonAbandonAviz"), this);
    buttons->addWidget(validateButton);
    buttons->addWidget(abandonButton);
    layout->addLayout(buttons);
    connect(validateButton, &QPushButton::clicked, this, &PanelAviz::validate);
    // Abandoning also hides the card and view; closing after the last activity or after a write
    // error leaves them as they are.
    connect(abandonButton, &QPushButton::clicked, this, [this] { closeRound(true); });
    PanelCloser::withButton(this, abandonButton);
    grid_->setTabKeyNavigation(false);
    resize(520, 360);
}

void PanelAviz::start() {
    // Resetting here makes round() read as empty until the password is confirmed and the row is
    // read.
    round_ = NoticeRound();
    controls_.hideControls(ArchiveControls::noticePanels() + ArchiveControls::cardAndView());
    controls_.disableButtons(ArchiveControls::examinationButtons());
    try {
        PsychologistRegistry(dir()).count(); // the table must open before a password is asked for it
    } catch (const DatabaseError&) {
        messages().warning(PsychologistsFailure);
        return;
    }
    parola_.ask([this](const QString& typed) { confirm(typed); });
}

void PanelAviz::confirm(const QString& typed) {
    bool allowed = false;
    try {
        // Only the examination's own psychologist, by the password kept for that code; no code, no access.
        allowed = PsychologistRegistry(dir()).checkPasswordByCode(sel_.CodPsihologCurent, typed);
    } catch (const DatabaseError&) {
        parola_.hide();
        messages().warning(PsychologistsFailure);
        return;
    }
    if (!allowed) {
        messages().warning(WrongPassword);
        // A wrong password closes the password panel and leaves the round empty, so giving notices
        // has to be started again.
        controls_.hideControls(QStringList{QStringLiteral("PanelParola")} + ArchiveControls::cardAndView());
        return;
    }
    // The activities come from the stored row, so the code written matches the string it is read against.
    std::optional<NoticeArchive::Examination> exam;
    try {
        exam = NoticeArchive::read(dir(), sel_);
    } catch (const DatabaseError&) {
        // A read error is only told; exam stays empty, so the check after the panels are hidden
        // ends the attempt.
        messages().warning(ArchiveFailure);
    }
    controls_.hideControls({QStringLiteral("PanelParola"), QStringLiteral("PanelRaportareDate")});
    // fillGrid runs before the round is built, so a type table error leaves no round started.
    if (!exam || !fillGrid())
        return;
    round_ = NoticeRound(exam->tipActivitate);
    // A code string with no activities ends the round without showing the panel.
    if (round_.finished())
        return;
    show();
    raise();
    showCurrent();
}

bool PanelAviz::fillGrid() {
    NoticeLogic::NoticeTypes types;
    try {
        types = NoticeLogic::readTypes(dir());
    } catch (const DatabaseError&) {
        messages().warning(QStringLiteral("Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"));
        return false;
    }
    grid_->clearContents();
    grid_->setRowCount(int(types.size()));
    for (int r = 0; r < types.size(); ++r) {
        auto* item = new QTableWidgetItem(types[r].aviz);
        // The type number travels in UserRole, so validate reads nrCrt rather than the row index;
        // the two differ whenever Aviz.db is not numbered from 0 in table order.
        item->setData(Qt::UserRole, types[r].nrCrt);
        grid_->setItem(r, 0, item);
    }
    if (grid_->rowCount() > 0)
        grid_->setCurrentCell(0, 0);
    return true;
}

void PanelAviz::showCurrent() {
    group_->setTitle(NoticeLogic::activityCaption(round_.current(), names_));
}

void PanelAviz::validate() {
    const QTableWidgetItem* item = grid_->currentRow() >= 0 ? grid_->item(grid_->currentRow(), 0) : nullptr;
    if (!item || round_.finished())
        return; // an empty dictionary gives nothing to choose
    const int nrCrt = item->data(Qt::UserRole).toInt();
    // Example: a type with nrCrt 12 would need two characters in a code of one digit per activity,
    // so it is refused before the round changes.
    if (!NoticeRound::fitsTheCode(nrCrt)) {
        messages().warning(TypeTooLarge);
        return;
    }
    // The code is written after every digit, not only at the end, so the archive holds the notices
    // validated so far.
    const NoticeRound::Result result = round_.give(nrCrt);
    try {
        NoticeArchive::writeCode(dir(), sel_, round_.code());
    } catch (const DatabaseError&) {
        messages().warning(ArchiveFailure);
        closeRound(false);
        return;
    }
    // After the last activity the panel closes; otherwise the group title moves to the caption of
    // the next activity.
    if (result == NoticeRound::Result::Finished)
        closeRound(false);
    else
        showCurrent();
}

void PanelAviz::closeRound(bool withCardAndView) {
    QStringList names{QStringLiteral("PanelAviz"), QStringLiteral("PanelRaportareDate"),
                      QStringLiteral("PanelTiparire")};
    if (withCardAndView)
        names += ArchiveControls::cardAndView();
    controls_.hideControls(names);
    hide(); // also when hosted apart from the screen
}
