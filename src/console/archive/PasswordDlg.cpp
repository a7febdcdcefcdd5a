/*
 * Runs a password change as a non-modal dialog whose one line edit serves three prompts, with the
 * window title holding the current step. start records the directory, the stored line and whether
 * the file exists, then asks for the old password. confirm checks that entry against the stored
 * line. change reads the title to tell the new-password step from the confirmation step and writes
 * the hash only on a matching confirmation. Both the end of the confirmation step and cancelChange
 * clear what was typed and close.
 */
#include "PasswordDlg.h"

#include "domain/PasswordFile.h"
#include "ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// These captions are also the dialog's state: change() compares windowTitle with them exactly, so
// editing one text changes which step runs.
const QString OldPrompt = QStringLiteral("Introduceti vechea parola");
const QString NewPrompt = QStringLiteral("Introduceti noua parola");
const QString ConfirmPrompt = QStringLiteral("Confirmati parola noua");
const QString FirstPrompt = QStringLiteral("Introduceti  parola");
const QString NoFile = QStringLiteral("Nu aveti fiserul cu parola!!!");
} // namespace

PasswordDlg::PasswordDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PasswordDlg"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // The caption is the prompt; shown inside too, where no window manager draws it.
    auto* prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // Every setWindowTitle also updates the label, so prompt() and change() need to set only the
    // title.
    connect(this, &QWidget::windowTitleChanged, prompt, &QLabel::setText);
    layout->addWidget(prompt);
    box_ = new QLineEdit(this);
    box_->setObjectName(QStringLiteral("VecheaParola"));
    box_->setEchoMode(QLineEdit::Password);
    box_->setAccessibleName(QStringLiteral("Parola"));
    layout->addWidget(box_);
    auto* buttons = new QHBoxLayout;
    confirm_ = new QPushButton(QStringLiteral("Confirma"), this);
    confirm_->setObjectName(QStringLiteral("ButonConfirma"));
    change_ = new QPushButton(QStringLiteral("Schimba"), this);
    change_->setObjectName(QStringLiteral("ButonSchimba"));
    auto* cancel = new QPushButton(QStringLiteral("Renunta"), this);
    cancel->setObjectName(QStringLiteral("ButonRenunta"));
    for (QPushButton* b : {confirm_, change_, cancel}) {
        // No button is auto-default, so pressing Enter in the password box presses none of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    setMinimumWidth(360);
    connect(confirm_, &QPushButton::clicked, this, &PasswordDlg::confirm);
    connect(change_, &QPushButton::clicked, this, &PasswordDlg::change);
    connect(cancel, &QPushButton::clicked, this, &PasswordDlg::cancelChange);
}

void PasswordDlg::prompt(const QString& caption, bool confirmEnabled, bool changeEnabled) {
    setWindowTitle(caption);
    // The box is emptied on every step, so a typed password never carries over into the next
    // prompt.
    box_->clear();
    confirm_->setEnabled(confirmEnabled);
    change_->setEnabled(changeEnabled);
    box_->setFocus();
}

void PasswordDlg::start(const QString& dir, const QByteArray& storedLine, bool fileExists) {
    dir_ = dir;
    stored_ = storedLine;
    fileExists_ = fileExists;
    newPassword_.clear();
    // Without a file, the first prompt enables Change, but change() acts only on the new and
    // confirm captions, so only Renunta does anything there.
    if (fileExists)
        prompt(OldPrompt, true, false);
    else
        prompt(FirstPrompt, false, true);
    show();
    raise();
    activateWindow();
    box_->setFocus();
}

void PasswordDlg::confirm() {
    // A wrong entry warns and shows the old prompt again with the box cleared; the dialog stays
    // open for another try.
    if (!PasswordFile::matches(stored_, box_->text())) {
        messages().warning(QStringLiteral("Nu ati introdus parola corecta!"));
        prompt(OldPrompt, true, false);
        return;
    }
    prompt(NewPrompt, false, true);
}

void PasswordDlg::change() {
    const QString caption = windowTitle();
    if (caption == NewPrompt) {
        // An empty password would lock deletion and the change itself for good.
        if (box_->text().isEmpty())
            return;
        // The new password is held only until the confirmation step ends, on any outcome.
        newPassword_ = box_->text();
        box_->clear();
        setWindowTitle(ConfirmPrompt);
        box_->setFocus();
    } else if (caption == ConfirmPrompt) {
        // A change counts only when both entries agree, the file was present at start and still
        // exists, and the hash is written. Each failure warns and still closes, so a retry starts
        // again from the old password.
        bool changed = false;
        if (box_->text() != newPassword_)
            messages().warning(QStringLiteral("Nu ati confirmat parola nou introdusa"));
        else if (!fileExists_ || !PasswordFile::exists(dir_))
            messages().warning(NoFile);
        else if (!PasswordFile::writeHash(dir_, newPassword_))
            messages().error(QStringLiteral("Parola noua nu a putut fi scrisa in fisierul cu parola!"));
        else
            changed = true;
        newPassword_.clear();
        box_->clear();
        close();
        // Otherwise the dialog just vanishes, as it does on a cancel, and the user cannot tell the change took.
        if (changed)
            messages().information(QStringLiteral("Parola a fost schimbata"));
    }
}

void PasswordDlg::cancelChange() {
    // The file keeps the password it holds; only its absence is worth telling.
    if (!PasswordFile::exists(dir_))
        messages().warning(NoFile);
    newPassword_.clear();
    box_->clear();
    close();
}
