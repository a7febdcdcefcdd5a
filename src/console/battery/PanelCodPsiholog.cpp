/*
 * Identifies a psychologist in two steps against PsychologistRegistry. A typed order number is
 * looked up and its holder's name shown; then the typed password is checked for that number.
 * Editing the number at any point hides the password part again. identified() carries the
 * psychologist's code together with the typed password, and reset() returns the panel to the first
 * step.
 */
#include "PanelCodPsiholog.h"

#include "BatteryStyle.h"
#include "PsychologistRegistry.h"
#include "tables/DatabaseError.h"
#include "ui/ColorButton.h"
#include "ui/Messages.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PanelCodPsiholog::PanelCodPsiholog(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelCodPsiholog"));
    BatteryStyle::panel(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BatteryStyle::title(QStringLiteral("DATE PSIHOLOG"), this));
    auto* numberRow = new QHBoxLayout;
    editNrCrt_ = new QLineEdit(this);
    layout->addWidget(BatteryStyle::label(QStringLiteral("Introduceti nr. crt"), editNrCrt_, this));
    editNrCrt_->setObjectName(QStringLiteral("EditNrCrtP"));
    editNrCrt_->setMaximumWidth(120);
    validateNumber_ =
        BatteryStyle::button(QStringLiteral("Valideaza nr. crt"), QStringLiteral("ButonValideazaNrCrt"), this);
    numberRow->addWidget(editNrCrt_);
    numberRow->addWidget(validateNumber_);
    numberRow->addStretch();
    layout->addLayout(numberRow);

    panelDateP_ = new QFrame(this);
    panelDateP_->setObjectName(QStringLiteral("PanelDateP"));
    auto* grid = new QGridLayout(panelDateP_);
    editName_ = new QLineEdit(panelDateP_);
    editName_->setObjectName(QStringLiteral("EditNumePsiholog"));
    editName_->setReadOnly(true);
    editPassword_ = new QLineEdit(panelDateP_);
    editPassword_->setObjectName(QStringLiteral("EditParolaPsiholog"));
    editPassword_->setEchoMode(QLineEdit::Password);
    validatePassword_ =
        BatteryStyle::button(QStringLiteral("Valideaza parola"), QStringLiteral("ButonValideazaParola"), panelDateP_);
    grid->addWidget(BatteryStyle::label(QStringLiteral("NUME PRENUME PSIHOLOG"), editName_, panelDateP_), 0, 0);
    grid->addWidget(editName_, 1, 0, 1, 2);
    grid->addWidget(BatteryStyle::label(QStringLiteral("Introduceti parola dvs."), editPassword_, panelDateP_), 2, 0);
    grid->addWidget(editPassword_, 3, 0);
    grid->addWidget(validatePassword_, 3, 1);
    layout->addWidget(panelDateP_);
    layout->addStretch();

    auto* abandon = BatteryStyle::button(QStringLiteral("ABANDONEAZA"), QStringLiteral("ButonAbandonPsiholog"), this);
    layout->addWidget(abandon, 0, Qt::AlignRight);

    connect(editNrCrt_, &QLineEdit::textChanged, this, &PanelCodPsiholog::numberEdited);
    connect(validateNumber_, &QPushButton::clicked, this, &PanelCodPsiholog::validateNumber);
    connect(editPassword_, &QLineEdit::textChanged, this,
            [this](const QString& text) { validatePassword_->setEnabled(!text.isEmpty()); });
    connect(validatePassword_, &QPushButton::clicked, this, &PanelCodPsiholog::validatePassword);
    connect(abandon, &QPushButton::clicked, this, &PanelCodPsiholog::abandoned);
    // Starts in the first step, with nothing typed and both buttons disabled.
    reset();
}

void PanelCodPsiholog::reset() {
    panelDateP_->hide();
    editNrCrt_->clear();
    editPassword_->clear();
    validateNumber_->setEnabled(false);
    validatePassword_->setEnabled(false);
}

void PanelCodPsiholog::numberEdited(const QString& text) {
    // Any edit of the number goes back to the first step, so a password is never checked against a
    // number other than the one whose name is shown.
    panelDateP_->hide();
    validatePassword_->setEnabled(false);
    if (text.isEmpty()) {
        validateNumber_->setEnabled(false);
        return;
    }
    bool ok = false;
    // Only whether the text parses matters here; validateNumber reads the value again.
    text.toLongLong(&ok);
    if (!ok) {
        // The box only ever holds a number: anything else empties it.
        editNrCrt_->clear();
        // Clearing has already re-entered this method through textChanged with empty text; this
        // line repeats that effect.
        validateNumber_->setEnabled(false);
        return;
    }
    validateNumber_->setEnabled(true);
}

void PanelCodPsiholog::validateNumber() {
    // Acts only on a number that numberEdited accepted.
    if (!validateNumber_->isEnabled())
        return;
    try {
        const auto p = PsychologistRegistry(QDir::currentPath()).findByNrCrt(editNrCrt_->text().toLongLong());
        if (!p) {
            panelDateP_->hide();
            messages().information(QStringLiteral("Nu aveti acest numar de ordine"));
            return;
        }
        // Kept for validatePassword, which checks against this number rather than the box's
        // current text.
        nrCrt_ = p->nrCrt;
        // Surname and first name are joined by two spaces in the read-only box.
        editName_->setText(p->nume + QStringLiteral("  ") + p->prenume);
        editPassword_->clear();
        // The password button stays disabled until the first character is typed, through the
        // textChanged connection.
        validatePassword_->setEnabled(false);
        panelDateP_->show();
        editPassword_->setFocus();
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral(" Nu se poate deschide tabelul cu codurile de psiholog."));
    }
}

void PanelCodPsiholog::validatePassword() {
    if (!validatePassword_->isEnabled())
        return;
    try {
        const PsychologistRegistry registry(QDir::currentPath());
        const QString typed = editPassword_->text();
        // A wrong password stays in the box so it can be corrected.
        if (!registry.checkPassword(nrCrt_, typed)) {
            messages().information(QStringLiteral("Nu aceasta este parola dvs."));
            return;
        }
        const auto p = registry.findByNrCrt(nrCrt_);
        editPassword_->clear();
        // The password box is cleared before the signal. If the record has gone since the check,
        // the code sent is a null string.
        emit identified(p ? p->codPsiholog : QString(), typed);
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral(" Nu se poate deschide tabelul cu codurile de psiholog."));
    }
}
