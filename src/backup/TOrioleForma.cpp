/*
 * Builds the backup window: a save group (backup folder, how many backups to keep, the last
 * backup), a progress bar and status line, a restore group (the backups found, the target
 * directory, a result text) and a closing button. The folder and the count are read from
 * DataDirSettings when the window is built, and each later edit writes them back through
 * saveSettings. salveaza and restaureaza call BackupJob::run and RestoreJob::run synchronously.
 * setBusy locks the inputs around each call, and report keeps the bar moving while the job runs.
 * Afterwards refresh reads the folder again, so the list shows what the job left there.
 */
#include "TOrioleForma.h"
#include "ui/MaintenanceLook.h"

#include "core/BackupFolder.h"
#include "core/BackupJob.h"
#include "core/RestoreJob.h"
#include "domain/DataDirSettings.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString sizeText(qint64 bytes) {
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

// Milliseconds become seconds with one decimal, so 2340 gives "2.3 s" in the locale's number
// format.
QString secondsText(qint64 ms) {
    return QLocale().toString(ms / 1000.0, 'f', 1) + QStringLiteral(" s");
}

} // namespace

// The widgets below are created without a parent and are adopted by this window when the layouts
// are installed on it.
TOrioleForma::TOrioleForma(const QString& dataDir, QWidget* parent) : QWidget(parent), dataDir_(dataDir) {
    setObjectName(QStringLiteral("TOrioleForma"));
    setWindowTitle(QStringLiteral("Oriole - salvarea si restaurarea tabelelor"));
    resize(900, 640);

    auto* title = MaintenanceLook::title(QStringLiteral("SALVAREA SI RESTAURAREA DATELOR LABORATORULUI"), 5);
    auto* dataLabel = MaintenanceLook::dataDirLabel(dataDir);

    // Where the backups go.
    auto* save = new QGroupBox(QStringLiteral("Salvare"));
    folder_ = new QLineEdit;
    folder_->setObjectName(QStringLiteral("EditDosarSalvari"));
    folder_->setAccessibleName(QStringLiteral("Dosarul salvarilor"));
    chooseFolder_ = new QPushButton(QStringLiteral("Alege..."));
    chooseFolder_->setObjectName(QStringLiteral("ButonAlegeDosar"));
    chooseFolder_->setAccessibleName(QStringLiteral("Alege dosarul salvarilor"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(chooseFolder_);
    kept_ = new QSpinBox;
    kept_->setObjectName(QStringLiteral("SpinSalvariPastrate"));
    kept_->setAccessibleName(QStringLiteral("Salvari pastrate"));
    // The minimum of 1 matches BackupFolder::prune, which keeps at least one backup whatever
    // number it gets.
    kept_->setRange(1, 999);
    kept_->setMaximumWidth(120);
    last_ = new QLabel;
    last_->setObjectName(QStringLiteral("LabelUltimaSalvare"));
    salveaza_ = MaintenanceLook::button(QStringLiteral("SALVEAZA"), QStringLiteral("ButonSalveaza"), 48, 3);
    auto* saveForm = new QFormLayout;
    saveForm->addRow(QStringLiteral("Dosarul salvarilor (stick USB sau dosar din retea):"), folderRow);
    saveForm->addRow(QStringLiteral("Salvari pastrate:"), kept_);
    saveForm->addRow(QStringLiteral("Ultima salvare:"), last_);
    auto* saveLayout = new QVBoxLayout(save);
    saveLayout->addLayout(saveForm);
    saveLayout->addWidget(salveaza_);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("ProgressSalvare"));
    progress_->setAccessibleName(QStringLiteral("Progres"));
    progress_->setValue(0);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("LabelStare"));

    // Restoring one of them.
    auto* restore = new QGroupBox(QStringLiteral("Restaurare"));
    backups_ = new QListWidget;
    backups_->setObjectName(QStringLiteral("ListaSalvari"));
    backups_->setAccessibleName(QStringLiteral("Salvarile din dosar"));
    // The target starts as the data directory itself, so a restore left at this default goes
    // through the non-empty confirmation in restaureaza whenever that directory holds files.
    target_ = new QLineEdit(dataDir);
    target_->setObjectName(QStringLiteral("EditDirectorRestaurare"));
    target_->setAccessibleName(QStringLiteral("Directorul in care se restaureaza"));
    chooseTarget_ = new QPushButton(QStringLiteral("Alege..."));
    chooseTarget_->setObjectName(QStringLiteral("ButonAlegeDirector"));
    chooseTarget_->setAccessibleName(QStringLiteral("Alege directorul in care se restaureaza"));
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(target_, 1);
    targetRow->addWidget(chooseTarget_);
    restaureaza_ = MaintenanceLook::button(QStringLiteral("RESTAURARE"), QStringLiteral("ButonRestaurare"), 48, 3);
    result_ = new QPlainTextEdit;
    result_->setObjectName(QStringLiteral("TextRezultat"));
    result_->setAccessibleName(QStringLiteral("Rezultatul restaurarii"));
    result_->setReadOnly(true);
    auto* restoreLayout = new QVBoxLayout(restore);
    restoreLayout->addWidget(new QLabel(QStringLiteral("Salvarile gasite in dosar:")));
    restoreLayout->addWidget(backups_, 2);
    auto* restoreForm = new QFormLayout;
    restoreForm->addRow(QStringLiteral("Directorul in care se restaureaza:"), targetRow);
    restoreLayout->addLayout(restoreForm);
    restoreLayout->addWidget(restaureaza_);
    restoreLayout->addWidget(result_, 1);

    auto* terminare = MaintenanceLook::button(QStringLiteral("TERMINARE"), QStringLiteral("ButonTerminare"), 48, 3);
    // The button only closes the window; the destructor then disconnects the edits.
    connect(terminare, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(dataLabel);
    layout->addWidget(save);
    layout->addWidget(progress_);
    layout->addWidget(status_);
    layout->addWidget(restore, 1);
    layout->addWidget(terminare);

    // Read before the connections below are made, so setting the text and the spin value here does
    // not call saveSettings.
    const DataDirSettings settings(dataDir_);
    folder_->setText(settings.backupFolder());
    kept_->setValue(settings.backupsKept());

    connect(salveaza_, &QPushButton::clicked, this, &TOrioleForma::salveaza);
    connect(restaureaza_, &QPushButton::clicked, this, &TOrioleForma::restaureaza);
    // Fires on Enter or when focus leaves the field, even if nothing changed; saveSettings skips
    // the write in that case, but the list is read again all the same.
    connect(folder_, &QLineEdit::editingFinished, this, [this] {
        saveSettings();
        refresh();
    });
    // Only saved: the count matters to the next backup, which receives it, so the list is not read
    // again.
    connect(kept_, &QSpinBox::valueChanged, this, [this] { saveSettings(); });
    connect(chooseFolder_, &QPushButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Dosarul salvarilor"), folder_->text());
        // An empty result means the dialog was cancelled, and the current folder stays.
        if (!dir.isEmpty()) {
            folder_->setText(dir);
            saveSettings();
            refresh();
        }
    });
    connect(chooseTarget_, &QPushButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QStringLiteral("Directorul in care se restaureaza"),
                                                              target_->text());
        if (!dir.isEmpty())
            target_->setText(dir);
    });
    // Fills the list and the "last backup" label for the stored folder.
    refresh();
}

// The edits are destroyed after this class: a focused one would still say "editing finished" to a half-gone window.
TOrioleForma::~TOrioleForma() {
    folder_->disconnect(this);
    kept_->disconnect(this);
}

// Trimmed, so surrounding spaces do not name a different folder; text of only spaces counts as no
// folder.
QString TOrioleForma::chosenFolder() const {
    return folder_->text().trimmed();
}

void TOrioleForma::saveSettings() {
    DataDirSettings settings(dataDir_);
    // Nothing is written when both values already match the stored ones. This happens on every
    // focus change of the folder field and at the start of each salveaza.
    if (settings.backupFolder() == chosenFolder() && settings.backupsKept() == kept_->value())
        return;
    settings.setBackupFolder(chosenFolder());
    settings.setBackupsKept(kept_->value());
    QString error;
    // A failed save only warns; the window keeps working with the values on screen.
    if (!settings.save(&error))
        messages().warning(QStringLiteral("Setarile nu pot fi pastrate in %1: %2").arg(settings.filePath(), error));
}

void TOrioleForma::refresh() {
    backups_->clear();
    // With no folder chosen the list is empty and the disk is not touched.
    const QList<BackupFolder::Entry> found =
        chosenFolder().isEmpty() ? QList<BackupFolder::Entry>() : BackupFolder::list(chosenFolder());
    for (const BackupFolder::Entry& e : found) {
        auto* item = new QListWidgetItem(
            QStringLiteral("%1    %2    %3")
                .arg(QLocale().toString(e.taken, QStringLiteral("dd.MM.yyyy HH:mm:ss")), sizeText(e.size), e.fileName));
        // The full path is kept in the item, and restaureaza reads it back from there rather than
        // from the shown text.
        item->setData(Qt::UserRole, e.path);
        backups_->addItem(item);
    }
    // BackupFolder::list returns the newest backup first, so row 0 is preselected for a restore
    // and is the one shown as the last backup.
    if (!found.isEmpty())
        backups_->setCurrentRow(0);
    if (chosenFolder().isEmpty())
        last_->setText(QStringLiteral("alegeti intai dosarul salvarilor"));
    else if (found.isEmpty())
        last_->setText(QStringLiteral("nicio salvare in acest dosar"));
    else
        last_->setText(QStringLiteral("%1, %2").arg(
            QLocale().toString(found.first().taken, QStringLiteral("dd.MM.yyyy HH:mm")), sizeText(found.first().size)));
}

// The spin box and the list stay enabled. The override cursor stacks, so each setBusy(true) must
// be matched by a setBusy(false), as both jobs do once their run returns.
void TOrioleForma::setBusy(bool busy) {
    for (QWidget* w :
         {static_cast<QWidget*>(salveaza_), static_cast<QWidget*>(restaureaza_), static_cast<QWidget*>(folder_),
          static_cast<QWidget*>(target_), static_cast<QWidget*>(chooseFolder_), static_cast<QWidget*>(chooseTarget_)})
        w->setEnabled(!busy);
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// A total of 0 means the job does not know the count yet, so the bar keeps its range. Events are
// processed without user input so the bar and label repaint while the job holds this thread, but
// no click reaches the window.
void TOrioleForma::report(int done, int total, const QString& file) {
    if (total > 0) {
        progress_->setRange(0, total);
        progress_->setValue(done);
    }
    status_->setText(file);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TOrioleForma::salveaza() {
    // The folder is stored before the job starts, so the settings match the folder the backup
    // actually goes to.
    saveSettings();
    // A non-empty problem text stops here with a warning, before anything is locked or written.
    if (const QString problem = BackupJob::folderProblem(chosenFolder()); !problem.isEmpty()) {
        messages().warning(problem);
        return;
    }
    setBusy(true);
    status_->setText(QStringLiteral("Salvare in curs..."));
    const BackupJob::Result r = BackupJob::run(dataDir_, chosenFolder(), kept_->value(),
                                               [this](int d, int t, const QString& f) { report(d, t, f); });
    setBusy(false);
    // The list is read again even after a failure, so it shows whatever the job left in the
    // folder.
    refresh();
    if (!r.ok) {
        status_->setText(QStringLiteral("Salvarea nu s-a facut."));
        messages().error(r.message);
        return;
    }
    // The last report may stop short of the total, so the bar is filled on success.
    progress_->setValue(progress_->maximum());
    // The first arg() fills %1 to %3 with strings; the second fills %4 with the file count.
    const QString text =
        QStringLiteral("Salvarea s-a facut si a fost verificata in %1: %2 (%3, %4 fisiere).")
            .arg(secondsText(r.elapsedMs), QFileInfo(r.archivePath).fileName(), sizeText(r.archiveSize))
            .arg(r.files);
    status_->setText(text);
    messages().information(text);
}

void TOrioleForma::restaureaza() {
    const QListWidgetItem* item = backups_->currentItem();
    if (!item) {
        messages().warning(QStringLiteral("Alegeti din lista salvarea care se restaureaza."));
        return;
    }
    // The archive path comes from the item data stored by refresh.
    const QString archive = item->data(Qt::UserRole).toString();
    const QString target = target_->text().trimmed();
    if (target.isEmpty()) {
        messages().warning(QStringLiteral("Scrieti directorul in care se restaureaza."));
        return;
    }
    // If the target holds anything, the user must confirm before the restore may replace it.
    const QStringList existing = RestoreJob::contentsOf(target);
    bool replace = false;
    if (!existing.isEmpty()) {
        // At most 12 names are listed; with 15 entries the message shows 12 names followed by " si
        // inca 3".
        const QStringList shown = existing.mid(0, 12);
        const QString more = existing.size() > shown.size()
                                 ? QStringLiteral(" si inca %1").arg(existing.size() - shown.size())
                                 : QString();
        if (!messages().question(QStringLiteral("Directorul %1 nu este gol. Restaurarea va inlocui tot ce contine: "
                                                "%2%3.\nInainte se face o salvare a lui in %4.\nContinuati ?")
                                     .arg(QDir::toNativeSeparators(target), shown.join(QStringLiteral(", ")), more,
                                          QDir::toNativeSeparators(chosenFolder())),
                                 Messages::Kind::Warning))
            return;
        // Replacing is allowed only after this consent; an empty target is restored with replace
        // false.
        replace = true;
    }
    setBusy(true);
    status_->setText(QStringLiteral("Restaurare in curs..."));
    // The backup folder is passed along as the place for the copy of the old contents that the
    // confirmation promises.
    const RestoreJob::Result r = RestoreJob::run(archive, target, replace, chosenFolder(),
                                                 [this](int d, int t, const QString& f) { report(d, t, f); });
    setBusy(false);
    // Read again because the restore may have added that copy of the old contents to the backup
    // folder.
    refresh();
    if (!r.ok) {
        status_->setText(QStringLiteral("Restaurarea nu s-a facut."));
        result_->setPlainText(r.message);
        messages().error(r.message);
        return;
    }
    progress_->setValue(progress_->maximum());
    // One line per restored table; the number of lines is reported as the number of tables.
    const QStringList rows = r.rowLines();
    result_->setPlainText(QStringLiteral("Randuri restaurate:\n") + rows.join(QLatin1Char('\n')));
    const QString text = QStringLiteral("Restaurarea s-a facut in %1: %2 fisiere, %3 tabele.")
                             .arg(secondsText(r.elapsedMs))
                             .arg(r.manifest.files.size())
                             .arg(rows.size());
    status_->setText(text);
    // The extra sentence appears only when the result names a copy of the old contents.
    messages().information(text + (r.safetyBackup.isEmpty() ? QString()
                                                            : QStringLiteral("\nContinutul vechi a fost salvat in %1.")
                                                                  .arg(QDir::toNativeSeparators(r.safetyBackup))));
}
