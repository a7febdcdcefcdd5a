/*
 * A two-step dialog that guards a person's deletion. start() stores the directory, the stored
 * password line, the person and their manual tests, then asks for the password. A matching
 * password switches the same dialog to asking for the name and personal code, and PersonDeletion
 * runs only when both match exactly. The window title holds the state: confirm() and tick()
 * compare it with the two prompts to know which step is showing. A one-second timer runs from
 * start() until the dialog hides and blinks the red ATENTIE label during the person step.
 */
#include "Form2.h"

#include "PersonDeletion.h"
#include "domain/PasswordFile.h"
#include "ui/Messages.h"
#include "ui/UpperCaseEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString PasswordPrompt = QStringLiteral("Introduceti  parola");
const QString PersonPrompt = QStringLiteral("Introduceti numele, prenumele si codul numeric personal");

QLabel* redLabel(const QString& text, const QString& name, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    l->setWordWrap(true);
    return l;
}
} // namespace

Form2::Form2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setModal(false);
    setMinimumWidth(460);
    auto* outer = new QVBoxLayout(this);
    // The caption is the prompt; shown inside too, where no window manager draws it.
    auto* prompt = new QLabel(this);
    prompt->setObjectName(QStringLiteral("Prompt"));
    prompt->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(this, &QWidget::windowTitleChanged, prompt, &QLabel::setText);
    outer->addWidget(prompt);
    auto* layout = new QGridLayout;
    outer->addLayout(layout);
    atentie_ = redLabel(QStringLiteral("ATENTIE"), QStringLiteral("Atentie"), this);
    atentie_->setAlignment(Qt::AlignCenter);
    warning_ =
        redLabel(QStringLiteral("La confirmare toate datele persoanei introduse vor fi sterse din baza de date!"),
                 QStringLiteral("Label2"), this);
    layout->addWidget(atentie_, 0, 0, 1, 2);
    layout->addWidget(warning_, 1, 0, 1, 2);
    // Room for two lines is kept so the wrapped warning is not cut off.
    warning_->setMinimumHeight(2 * warning_->fontMetrics().lineSpacing() + 4);
    parola_ = new QLineEdit(this);
    parola_->setObjectName(QStringLiteral("Parola"));
    parola_->setEchoMode(QLineEdit::Password);
    parola_->setAccessibleName(QStringLiteral("Parola"));
    layout->addWidget(parola_, 2, 0, 1, 2);
    nameLabel_ = new QLabel(QStringLiteral("Nume si prenume"), this);
    numePrenume_ = new QLineEdit(this);
    numePrenume_->setObjectName(QStringLiteral("NumePrenume"));
    numePrenume_->setAccessibleName(nameLabel_->text());
    UpperCaseEdit::apply(numePrenume_);
    cnpLabel_ = new QLabel(QStringLiteral("Cod numeric personal"), this);
    editCnp_ = new QLineEdit(this);
    editCnp_->setObjectName(QStringLiteral("EditCNP"));
    editCnp_->setAccessibleName(cnpLabel_->text());
    editCnp_->setToolTip(QStringLiteral("Codul numeric personal pe 13 cifre"));
    UpperCaseEdit::apply(editCnp_);
    layout->addWidget(nameLabel_, 3, 0);
    layout->addWidget(numePrenume_, 3, 1);
    layout->addWidget(cnpLabel_, 4, 0);
    layout->addWidget(editCnp_, 4, 1);
    auto* buttons = new QHBoxLayout;
    auto* confirm = new QPushButton(QStringLiteral("Confirma"), this);
    confirm->setObjectName(QStringLiteral("ButonConfirma"));
    auto* cancel = new QPushButton(QStringLiteral("Renunta"), this);
    cancel->setObjectName(QStringLiteral("ButonRenunta"));
    for (QPushButton* b : {confirm, cancel}) {
        // With auto-default off, Enter in a field presses neither button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons, 5, 0, 1, 2);
    timer_ = new QTimer(this);
    timer_->setInterval(1000);
    connect(timer_, &QTimer::timeout, this, &Form2::tick);
    connect(confirm, &QPushButton::clicked, this, &Form2::confirm);
    // Renunta only closes the dialog; hideEvent then stops the timer.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

bool Form2::timerActive() const {
    return timer_->isActive();
}

void Form2::askPassword() {
    setWindowTitle(PasswordPrompt);
    parola_->clear();
    parola_->setVisible(true);
    parola_->setEnabled(true);
    // Only the password field is shown and usable; the person fields are hidden and disabled so
    // they take no input.
    for (QWidget* w : std::initializer_list<QWidget*>{nameLabel_, numePrenume_, cnpLabel_, editCnp_}) {
        w->setVisible(false);
        w->setEnabled(false);
    }
    parola_->setFocus();
}

void Form2::start(const QString& dir, const QByteArray& storedLine, const QString& name, const QString& cnp,
                  const QStringList& manualTests) {
    dir_ = dir;
    stored_ = storedLine;
    name_ = name;
    cnp_ = cnp;
    manualTests_ = manualTests;
    // The warnings stay hidden during the password step; tick() shows them in the person step.
    atentie_->hide();
    warning_->hide();
    askPassword();
    show();
    raise();
    activateWindow();
    parola_->setFocus();
    timer_->start();
}

void Form2::tick() {
    // Each tick in the person step flips ATENTIE, so it blinks once a second while the warning
    // stays on.
    if (windowTitle() == PersonPrompt) {
        atentie_->setVisible(!atentie_->isVisible());
        warning_->show();
    } else {
        atentie_->hide();
        warning_->hide();
    }
}

void Form2::confirm() {
    if (windowTitle() == PasswordPrompt) {
        // A wrong password clears the field, warns and closes the dialog, so another try needs a
        // new start().
        if (!PasswordFile::matches(stored_, parola_->text())) {
            askPassword();
            messages().warning(QStringLiteral("Nu aceasta este parola, deci nu veti putea sterge nici-o fisa!"));
            close();
            return;
        }
        setWindowTitle(PersonPrompt);
        parola_->clear();
        parola_->setVisible(false);
        parola_->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{nameLabel_, numePrenume_, cnpLabel_, editCnp_}) {
            w->setVisible(true);
            w->setEnabled(true);
        }
        numePrenume_->clear();
        editCnp_->clear();
        numePrenume_->setFocus();
        // Calling tick() at once shows the warning without waiting up to a second for the timer.
        tick();
    } else if (windowTitle() == PersonPrompt) {
        // Both texts must equal the ones given to start() exactly. On a mismatch the dialog stays
        // open for another try.
        if (numePrenume_->text() != name_ || editCnp_->text() != cnp_) {
            messages().warning(QStringLiteral("Verificati numele, prenumele si codul numeric personal"));
            return;
        }
        // The dialog closes whatever the outcome; a failure has already shown its error in
        // deletePerson().
        const bool deleted = deletePerson();
        close();
        // The person merely drops out of the name list; a deletion cannot be undone, so it is said plainly.
        if (deleted)
            messages().information(DeletedText);
    }
}

bool Form2::deletePerson() {
    switch (PersonDeletion::run(dir_, name_, cnp_, manualTests_)) {
    case PersonDeletion::Outcome::Deleted:
        // deleted() is emitted before the dialog closes and before the confirmation message.
        emit deleted();
        return true;
    // The table that failed is named, so that it can be put right and the deletion run again.
    case PersonDeletion::Outcome::TestsFailed:
        messages().error(QStringLiteral("Nu se poate deschide Arhiva cu testele ") + PersonDeletion::failedTable());
        break;
    case PersonDeletion::Outcome::ArchiveFailed:
        messages().error(QStringLiteral("Nu se poate deschide Arhiva ") + PersonDeletion::failedTable());
        break;
    }
    return false;
}

void Form2::hideEvent(QHideEvent* event) {
    // Stopping the timer here covers every way the dialog hides: Renunta, a wrong password, a
    // finished deletion or the window's own close.
    timer_->stop();
    QDialog::hideEvent(event);
}
