/*
 * Runs a three-panel dictionary dialog, one numbered panel per table in Tables, and mode_ chooses
 * which panel is current. prepare resets the stored choice and re-applies the mode. pick cancels
 * any pending write, records the current row's name and NrCrt in choice_ and accepts. applyTo then
 * writes that NrCrt into the ExamenCurent field the mode names.
 */
#include "TSelectiiForma.h"

#include "battery/ExamenCurent.h"
#include "ui/ColorButton.h"
#include "ui/UpperCaseEdit.h"

#include <QLineEdit>
#include <QTableView>

namespace {

// The three arrays run in parallel: index i serves mode i + 1.
const char* const Tables[3] = {"LocMunca", "MotivExamen", "Functii"};
const char* const NameFields[3] = {"DenumireLocMunca", "DenumireMotivEx", "DenumireFunctie"};
const char* const Columns[3] = {"Denumire societate", "Motivul examinarii", "Functia"};
const QString GridHint = QStringLiteral("Pentru a putea baleia inregistrarile, anulati sau validati modificarile");

} // namespace

TSelectiiForma::TSelectiiForma(QWidget* parent) : DictionaryDialog(parent) {
    setObjectName(QStringLiteral("SelectiiForma"));
    auto* pickButton = addCloseButton(QStringLiteral("Am selectat"), QStringLiteral("selectedButton"));
    auto* giveUpButton = addCloseButton(QStringLiteral("Renunt sa selectez"), QStringLiteral("giveUpButton"));
    for (int i = 0; i < 3; ++i) {
        panels_[i] = addPanel(DictionaryDefinition::numbered(
            QString::fromLatin1(Tables[i]), QString::fromLatin1(NameFields[i]), QString::fromLatin1(Columns[i])));
        panels_[i]->grid()->setToolTip(GridHint);
        panels_[i]->grid()->setStatusTip(GridHint);
    }
    UpperCaseEdit::apply(searchEdit());
    connect(pickButton, &QPushButton::clicked, this, &TSelectiiForma::pick);
    connect(giveUpButton, &QPushButton::clicked, this, &TSelectiiForma::reject);
    setModSelectie(1);
    resize(640, 520);
}

DictionaryPanel* TSelectiiForma::panel(int mode) const {
    // Modes 1..3 map to indexes 0..2; any other value gives null.
    return mode >= 1 && mode <= 3 ? panels_[mode - 1] : nullptr;
}

void TSelectiiForma::setModSelectie(int mode) {
    mode_ = mode;
    setCurrentPanel(panel(mode));
    if (mode == 1)
        setWindowTitle(QStringLiteral("NOMENCLATORUL DE SOCIETATI"));
    else if (mode == 3)
        setWindowTitle(QStringLiteral("NOMENCLATORUL DE FUNCTII"));
}

void TSelectiiForma::prepare() {
    // The choice is cleared at each showing, so giving up leaves choice() empty even after an
    // earlier pick.
    choice_.reset();
    setModSelectie(mode_);
    DictionaryDialog::prepare();
}

void TSelectiiForma::pick() {
    DictionaryPanel* p = panel(mode_);
    // Only a row as it stands in the table can be picked: a write still pending is dropped.
    if (p && p->dataSet().isWriting())
        p->dataSet().cancel();
    // With no current row, choice_ stays empty, but the dialog is still accepted.
    if (p && p->dataSet().current() >= 0)
        choice_ = Choice{p->dataSet().text(p->dataSet().definition().nameField),
                         p->dataSet().value(QStringLiteral("NrCrt")).toLongLong()};
    accept();
}

void TSelectiiForma::applyTo(ExamenCurent& exam) const {
    if (!choice_)
        return;
    switch (mode_) {
    case 1:
        // The qint64 NrCrt is narrowed to int for the exam field.
        exam.NrCrtSocietate = int(choice_->nrCrt);
        break;
    case 2:
        exam.NrCrtMotiv = int(choice_->nrCrt);
        break;
    case 3:
        exam.NrCrtFunctie = int(choice_->nrCrt);
        break;
    default:
        break;
    }
}
