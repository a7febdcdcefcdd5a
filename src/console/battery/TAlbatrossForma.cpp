/*
 * Runs the battery screen as a chain of panels that all share one grid cell, with at most one
 * visible at a time. The examination button starts startExamination, which leads to psychologist
 * identification or straight to the subject list. From there control passes to the personal code,
 * the reasons, handOff, the testing mode, the test buttons and finally finishTesting, which writes
 * the archive rows. exam_ and selection_ are the shared state: the CNP and reasons panels receive
 * them by reference, and the dictionary dialogs are handed them through the setters. The menu
 * buttons are disabled while an examination runs and released when it ends or is abandoned.
 * showScreen() must run before each showing because it clears the identification.
 */
#include "TAlbatrossForma.h"

#include "BatteryStyle.h"
#include "ExaminationWriter.h"
#include "PanelArhiva.h"
#include "PanelCNP.h"
#include "PanelCodPsiholog.h"
#include "PanelIntroducereCodPsiholog.h"
#include "PanelMotiv.h"
#include "PanelProbe.h"
#include "PanelTestare.h"
#include "PsychologistRegistry.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableSession.h"
#include "ui/ColorButton.h"
#include "ui/FullScreen.h"
#include "ui/Messages.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TAlbatrossForma::TAlbatrossForma(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AlbatrossForma"));
    setWindowTitle(QStringLiteral("EXAMINARE PSIHOLOGICA"));
    FullScreen::makeFrameless(this);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0x40, 0x80));
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    auto* menu = new QHBoxLayout;
    buttonExamination_ =
        BatteryStyle::menuButton(QStringLiteral("EXAMINARE PSIHOLOGICA"), QStringLiteral("ButonExaminare"), this);
    buttonPsychologist_ =
        BatteryStyle::menuButton(QStringLiteral("COD PSIHOLOG"), QStringLiteral("ButonCodPsiholog"), this);
    buttonListing_ = BatteryStyle::menuButton(QStringLiteral("LISTARE"), QStringLiteral("ButonListare"), this);
    buttonArchive_ =
        BatteryStyle::menuButton(QStringLiteral("OPERATII ARHIVA"), QStringLiteral("ButonOperatiiArhiva"), this);
    buttonFinish_ = BatteryStyle::menuButton(QStringLiteral("TERMINARE"), QStringLiteral("ButonTerminare"), this);
    for (ColorButton* b : {buttonExamination_, buttonPsychologist_, buttonListing_, buttonArchive_, buttonFinish_})
        menu->addWidget(b);
    layout->addLayout(menu);

    // The panels share one place; at most one shows at a time, and the place keeps its room when none does.
    auto* place = new QWidget(this);
    place->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto* area = new QGridLayout(place);
    panelCodPsiholog_ = new PanelCodPsiholog(this);
    panelRegistration_ = new PanelIntroducereCodPsiholog(this);
    panelArhiva_ = new PanelArhiva(this);
    panelCnp_ = new PanelCNP(exam_, this);
    panelMotiv_ = new PanelMotiv(selection_, this);
    panelTestare_ = new PanelTestare(this);
    panelProbe_ = new PanelProbe(this);
    // hidePanels() walks this list, so a panel missing from it would stay on screen when another
    // one opens.
    panels_ = {panelCodPsiholog_, panelRegistration_, panelArhiva_, panelCnp_, panelMotiv_, panelTestare_, panelProbe_};
    for (QWidget* p : panels_) {
        p->setMinimumSize(640, 420);
        p->setMaximumWidth(1000);
        // Every panel sits in cell 0,0, so they overlap and raise() picks which is on top.
        p->setParent(place);
        area->addWidget(p, 0, 0, Qt::AlignCenter);
    }
    // Set after the loop so that these two larger minimums replace the common 640 by 420.
    panelCnp_->setMinimumSize(900, 560);
    panelMotiv_->setMinimumSize(760, 560);
    layout->addWidget(place, 1);

    buttonFinishTesting_ =
        BatteryStyle::menuButton(QStringLiteral("TERMINARE TESTARE"), QStringLiteral("ButonTerminareTestare"), this);
    layout->addWidget(buttonFinishTesting_, 0, Qt::AlignRight);

    connect(buttonExamination_, &QPushButton::clicked, this, &TAlbatrossForma::startExamination);
    connect(buttonPsychologist_, &QPushButton::clicked, this, &TAlbatrossForma::startRegistration);
    connect(buttonFinish_, &QPushButton::clicked, this, &TAlbatrossForma::finish);
    connect(buttonArchive_, &QPushButton::clicked, this, &TAlbatrossForma::archiveRequested);
    connect(buttonListing_, &QPushButton::clicked, this, &TAlbatrossForma::listingRequested);

    // A successful identification keeps the code and the typed password in exam_. The password is
    // what later lets startExamination skip this panel.
    connect(panelCodPsiholog_, &PanelCodPsiholog::identified, this,
            [this](const QString& code, const QString& password) {
                exam_.CodPsiholog = code;
                exam_.ParolaIntrodusa = password;
                panelCodPsiholog_->hide();
                showSubjectList();
            });
    connect(panelCodPsiholog_, &PanelCodPsiholog::abandoned, this, [this] {
        releaseMenu();
        panelCodPsiholog_->hide();
        // Clearing the password makes the next examination ask for identification again.
        exam_.ParolaIntrodusa.clear();
    });
    // Restores only what startRegistration disabled apart from LISTARE, which stays off until an
    // examination is written.
    const auto registrationDone = [this] {
        buttonExamination_->setEnabled(true);
        buttonArchive_->setEnabled(true);
    };
    connect(panelRegistration_, &PanelIntroducereCodPsiholog::continuePressed, this, registrationDone);
    // Registering only hides the panel; the menu comes back through continuePressed or abandoned.
    connect(panelRegistration_, &PanelIntroducereCodPsiholog::registered, panelRegistration_, &QWidget::hide);
    connect(panelRegistration_, &PanelIntroducereCodPsiholog::abandoned, this, [this, registrationDone] {
        registrationDone();
        panelRegistration_->hide();
    });

    // The chosen subject's code is passed on, so the CNP panel starts from that subject.
    connect(panelArhiva_, &PanelArhiva::continued, this, [this](const QString& code) {
        panelArhiva_->hide();
        panelCnp_->start(code);
        panelCnp_->show();
    });
    connect(panelArhiva_, &PanelArhiva::abandoned, this, [this] {
        panelArhiva_->hide();
        releaseMenu();
    });
    connect(panelCnp_, &PanelCNP::abandoned, this, [this] {
        panelCnp_->hide();
        releaseMenu();
    });
    connect(panelCnp_, &PanelCNP::validated, this, &TAlbatrossForma::openReasons);
    connect(panelMotiv_, &PanelMotiv::continued, this, &TAlbatrossForma::handOff);
    connect(panelMotiv_, &PanelMotiv::abandoned, this, [this] {
        panelMotiv_->stop();
        panelMotiv_->hide();
        releaseMenu();
        // Resets both reason indexes to -1, the same value handOff uses when a reason is absent.
        exam_.IndexMotiv1 = exam_.IndexMotiv2 = -1;
    });
    connect(panelTestare_, &PanelTestare::automatic, this, &TAlbatrossForma::startTesting);
    connect(buttonFinishTesting_, &QPushButton::clicked, this, &TAlbatrossForma::finishTesting);

    // Creation.
    hidePanels();
    buttonListing_->setEnabled(false);
    loadCreationTables();
    panelCnp_->setManualTestNames(manualNames_);
}

void TAlbatrossForma::loadCreationTables() {
    const QString dir = QDir::currentPath();
    // Fifteen empty slots exist even when the table fails or is empty. Fields of the current row
    // fill them in order, so a table with 10 fields leaves slots 10 to 14 empty.
    manualNames_ = QStringList(15, QString());
    try {
        Table t(dir, Layouts::denumireManual().fileName);
        t.open();
        for (int i = 0; i < 15 && i < t.fieldCount() && !t.isEmpty(); ++i)
            manualNames_[i] = t.asString(i);
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Nu se pot extrage denumirile testelor manuale "));
    }
    // Cleared first so a reload does not append to older codes. Column 0 of each row is taken, and
    // a failure part-way keeps the codes already read.
    activityCodes_.clear();
    try {
        Table t(dir, Layouts::activitati().fileName);
        t.open();
        for (t.first(); !t.eof(); t.next())
            activityCodes_ << t.asString(0);
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Nu se pot extrage tipurile de activitati "));
    }
}

void TAlbatrossForma::hidePanels() {
    for (QWidget* p : panels_)
        p->hide();
    // The TERMINARE TESTARE button belongs to the testing stage and is hidden with the panels.
    buttonFinishTesting_->hide();
}

// TERMINARE stays enabled, so the screen can still be closed during identification and data entry.
void TAlbatrossForma::disableMenu() {
    for (ColorButton* b : {buttonExamination_, buttonListing_, buttonArchive_, buttonPsychologist_})
        b->setEnabled(false);
}

// Leaves LISTARE and TERMINARE as they are; each is switched by its own stage.
void TAlbatrossForma::releaseMenu() {
    buttonExamination_->setEnabled(true);
    buttonPsychologist_->setEnabled(true);
    buttonArchive_->setEnabled(true);
}

void TAlbatrossForma::showScreen() {
    // Registered with the table session before the laboratory table below is opened.
    TableSession::addPassword(Layouts::TablePassword);
    hidePanels();
    buttonListing_->setEnabled(false);
    buttonArchive_->show();
    releaseMenu();
    buttonFinish_->setEnabled(true);
    // Clearing both values means the shortcut in startExamination cannot fire in a new showing.
    exam_.ParolaIntrodusa.clear();
    exam_.CodPsiholog.clear();
    try {
        Table t(QDir::currentPath(), Layouts::codLaborator().fileName);
        t.open();
        // The first field of the first row is taken; an empty table keeps the previous laboratory
        // code.
        if (!t.isEmpty())
            exam_.CodLaborator = t.asString(0);
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral("Nu s-a putut deschide tabelul cu codul laboratorului, deci nu va putea fi "
                                        "transferat in arhiva bateriei."));
    }
    FullScreen::showMaximized(this);
}

void TAlbatrossForma::startExamination() {
    const QString dir = QDir::currentPath();
    // -1 marks the company, reason and function as not yet chosen for the new examination.
    exam_.NrCrtSocietate = exam_.NrCrtMotiv = exam_.NrCrtFunctie = -1;
    panelCnp_->clearCode();
    disableMenu();
    hidePanels();

    try {
        // Opened only to prove the tests archive can be read; the Table closes at the end of this
        // block.
        Table t(dir, Layouts::testEfSoferi().fileName);
        t.open();
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral(" Nu se poate deschide arhiva cu datele ref. la teste , deci nu veti putea "
                                        "memora noua inregistrare"));
        return;
    }
    exam_.CNP.clear();
    try {
        // Names and codes are kept as parallel lists, so index i in one belongs to index i in the
        // other.
        Query q(dir, QStringLiteral("SELECT NumePrenume, CNP FROM PilotSoferi"));
        q.open();
        QStringList names, codes;
        names.reserve(q.recordCount());
        codes.reserve(q.recordCount());
        for (q.first(); !q.eof(); q.next()) {
            names << q.asString(0);
            codes << q.asString(1);
        }
        panelArhiva_->setSubjects(names, codes);
    } catch (const DatabaseError&) {
        messages().error(
            QStringLiteral(" Nu se poate deschide arhiva de date , deci nu veti putea memora noua inregistrare"));
        return;
    }
    int psychologists = 0;
    try {
        psychologists = PsychologistRegistry(dir).count();
    } catch (const DatabaseError&) {
        messages().error(QStringLiteral(" Nu se poate deschide tabelul cu codurile de psiholog."));
        return;
    }
    // With no psychologist registered, the menu is released at once, because nobody could
    // identify.
    if (psychologists == 0) {
        releaseMenu();
        messages().information(QStringLiteral("Nu aveti psihologi acreditati pentru examinarea psihologica"));
        return;
    }
    exam_.resetSubject();
    // With a single psychologist who identified earlier in this showing, for example a second
    // subject examined in a row, the subject list opens straight away.
    if (psychologists == 1 && !exam_.ParolaIntrodusa.isEmpty()) {
        showSubjectList();
        return;
    }
    panelCodPsiholog_->reset();
    // Cleared so that the code of a previous examination cannot carry over into this one.
    exam_.CodPsiholog.clear();
    panelCodPsiholog_->show();
    panelCodPsiholog_->raise();
}

void TAlbatrossForma::showSubjectList() {
    panelCnp_->clearCode();
    panelArhiva_->clearSelection();
    panelArhiva_->show();
    panelArhiva_->raise();
}

void TAlbatrossForma::startRegistration() {
    // Examination, archive and listing are switched off while a psychologist is registered;
    // TERMINARE and COD PSIHOLOG stay as they were.
    buttonExamination_->setEnabled(false);
    buttonArchive_->setEnabled(false);
    buttonListing_->setEnabled(false);
    panelRegistration_->reset();
    exam_.ParolaIntrodusa.clear();
    hidePanels();
    panelRegistration_->show();
    panelRegistration_->raise();
}

void TAlbatrossForma::finish() {
    // The reasons panel's timer is stopped first, so nothing from it fires after the screen is
    // hidden.
    panelMotiv_->stop();
    hide();
    emit closed();
}

void TAlbatrossForma::openReasons() {
    panelMotiv_->start();
    panelMotiv_->show();
    panelMotiv_->raise();
}

void TAlbatrossForma::handOff() {
    // Two reasons give indexes 1 and 2; one gives 1 and -1; none gives -1 and -1.
    const int reasons = int(selection_.reasons.size());
    exam_.IndexMotiv1 = reasons >= 1 ? 1 : -1;
    exam_.IndexMotiv2 = reasons >= 2 ? 2 : -1;
    panelMotiv_->stop();
    panelMotiv_->hide();
    // A bad birth date ends the examination here. A table failure still moves on to testing, and
    // the test buttons then refuse to start.
    switch (ExaminationWriter::handOff(QDir::currentPath(), exam_, currentClock().today())) {
    case ExaminationWriter::HandOffResult::BadBirthDate:
        messages().information(QStringLiteral("Codul numeric personal nu este corect"));
        releaseMenu(); // nothing was handed over; the examination can start again
        return;
    case ExaminationWriter::HandOffResult::TableFailed:
        // The test buttons will say that the table is missing.
        messages().error(QStringLiteral("Tabelul nou generat nu poate fi deschis"));
        break;
    case ExaminationWriter::HandOffResult::Written:
        break;
    }
    panelTestare_->show();
    panelTestare_->raise();
}

void TAlbatrossForma::startTesting() {
    // 1 records the automatic mode chosen on PanelTestare.
    exam_.ModTestare = 1;
    panelTestare_->hide();
    panelProbe_->show();
    panelProbe_->raise();
    buttonFinishTesting_->show();
    // TERMINARE stays disabled during testing; only finishTesting turns it back on.
    buttonFinish_->setEnabled(false);
}

void TAlbatrossForma::finishTesting() {
    // A test still running would store its "D" after the archive row is written, in a hand-off nobody reads again.
    const QString running = panelProbe_->runningTest();
    if (!running.isEmpty()) {
        messages().information(
            QStringLiteral("Testul %1 ruleaza inca. Terminati testul inainte de a incheia testarea.").arg(running));
        return;
    }
    // The menu and probe buttons are reset before the write, so even a failed write below leaves
    // the screen ready for a new examination, with LISTARE still off.
    releaseMenu();
    buttonFinish_->setEnabled(true);
    panelProbe_->enableAll();
    panelProbe_->hide();
    buttonFinishTesting_->hide();
    QDate writtenDate;
    // writtenDate is filled by the writer with the date the rows were stored under.
    switch (ExaminationWriter::writeArchive(QDir::currentPath(), exam_, selection_, &writtenDate)) {
    case ExaminationWriter::WriteResult::HandOffDamaged:
        messages().error(QStringLiteral("Tabelul cu datele personale din sesiunea curenta de lucru este alterat"));
        return;
    case ExaminationWriter::WriteResult::PilotDamaged:
        messages().error(QStringLiteral("Arhiva cu datele personale  este alterata"));
        return;
    case ExaminationWriter::WriteResult::TestsDamaged:
        messages().error(QStringLiteral("Arhiva cu datele ref. la testele efectuate  este alterata"));
        return;
    case ExaminationWriter::WriteResult::Written:
        break;
    }
    // Only a record that is in the archive can be listed, and under the date it was written with.
    written_ = {exam_.CNP, writtenDate};
    buttonListing_->setEnabled(true);
    // Emitted only after a Written result, once written_ and LISTARE are up to date.
    emit examinationWritten();
}

void TAlbatrossForma::setReasonsDialog(std::function<void()> open) {
    panelMotiv_->setReasonsDialog(std::move(open));
}

void TAlbatrossForma::setSelectionsDialog(std::function<std::optional<QString>(int, ExamenCurent&)> open) {
    // exam_ is reached through this when the dialog opens, so the dialog always gets the
    // examination in progress, not a copy taken here.
    panelCnp_->setSelectionsDialog([this, open = std::move(open)](int mode) { return open(mode, exam_); });
}
