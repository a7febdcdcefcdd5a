/*
 * Registers a new psychologist in PsychologistRegistry from four boxes when CONTINUA is
 * double-clicked. Each such double-click first emits continuePressed(), then checks the boxes and
 * adds the record. registered() follows only a successful add.
 */
#include "PanelIntroducereCodPsiholog.h"

#include "BatteryStyle.h"
#include "PsychologistRegistry.h"
#include "tables/DatabaseError.h"
#include "ui/DoubleClickButton.h"
#include "ui/Messages.h"
#include "ui/UpperCaseEdit.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

PanelIntroducereCodPsiholog::PanelIntroducereCodPsiholog(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelIntroducereCodPsiholog"));
    BatteryStyle::panel(this);
    auto* grid = new QGridLayout(this);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    editNume_ = edit("EditNumeNou");
    editPrenume_ = edit("EditPrenumeNou");
    // The new password stays readable, as typed: with no box to type it a second time, seeing it is the only check
    // against registering a mistyped one.
    editParola_ = edit("EditParolaNoua");
    editCod_ = edit("EditCodPsiholog");
    UpperCaseEdit::apply(editNume_);
    UpperCaseEdit::apply(editPrenume_);

    grid->addWidget(BatteryStyle::label(QStringLiteral("NUME"), editNume_, this), 0, 0);
    grid->addWidget(editNume_, 0, 1);
    grid->addWidget(BatteryStyle::label(QStringLiteral("PRENUME"), editPrenume_, this), 1, 0);
    grid->addWidget(editPrenume_, 1, 1);
    grid->addWidget(BatteryStyle::label(QStringLiteral("PAROLA"), editParola_, this), 2, 0);
    grid->addWidget(editParola_, 2, 1);
    grid->addWidget(BatteryStyle::label(QStringLiteral("INTRODUCETI COD PSIHOLOG"), editCod_, this), 3, 0);
    grid->addWidget(editCod_, 3, 1);

    // Both buttons are connected through doubleClicked only; a single click reaches neither slot.
    continua_ = new DoubleClickButton(QStringLiteral("CONTINUA"), this);
    continua_->setObjectName(QStringLiteral("ButonContinuaCodPsiholog"));
    auto* abandon = new DoubleClickButton(QStringLiteral("ABANDONEAZA"), this);
    abandon->setObjectName(QStringLiteral("ButonAbandonCodPsiholog"));
    for (auto* b : {continua_, abandon}) {
        b->setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
        b->setMinimumHeight(30);
        b->setToolTip(QStringLiteral("Dublu click"));
    }
    grid->addWidget(continua_, 4, 0);
    grid->addWidget(abandon, 4, 1, Qt::AlignRight);
    // Spare height goes to row 5, below the buttons, which keeps the form at the top.
    grid->setRowStretch(5, 1);

    connect(continua_, &DoubleClickButton::doubleClicked, this, &PanelIntroducereCodPsiholog::registerPsychologist);
    connect(abandon, &DoubleClickButton::doubleClicked, this, &PanelIntroducereCodPsiholog::abandoned);
}

void PanelIntroducereCodPsiholog::reset() {
    editNume_->clear();
    editPrenume_->clear();
    editParola_->clear();
    continua_->setEnabled(true);
}

void PanelIntroducereCodPsiholog::registerPsychologist() {
    // Emitted before any check, so it comes even when the input is incomplete or the add fails.
    emit continuePressed();
    // All four boxes are required; spaces count as content here.
    if (editCod_->text().isEmpty() || editNume_->text().isEmpty() || editPrenume_->text().isEmpty() ||
        editParola_->text().isEmpty()) {
        messages().information(QStringLiteral("Completati toate datele"));
        return;
    }
    try {
        PsychologistRegistry(QDir::currentPath())
            .add(editCod_->text(), editNume_->text(), editPrenume_->text(), editParola_->text());
    } catch (const DatabaseError&) {
        messages().error(
            QStringLiteral(" Nu se poate deschide tabelul cu codurile de psiholog, deci nu veti putea memora noua "
                           "inregistrare"));
        // On failure every box keeps its text, so the double-click can simply be repeated.
        return;
    }
    // Only the password is cleared; surname, first name and code stay until reset().
    editParola_->clear();
    emit registered();
}
