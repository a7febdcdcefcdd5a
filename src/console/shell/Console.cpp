/*
 * Ties the console's windows together. The constructor makes each window once, gives the archive
 * screen its dialogs and button actions, and connects each screen's signal to the next screen. The
 * path runs from the title screen to the warning, then the main menu, then the battery, with the
 * archive reached from the battery. start only has to show the first screen; everything after it
 * is driven by these connections.
 */
#include "Console.h"

#include "TADouaForma.h"
#include "TDataSistemForma.h"
#include "TPrimaForma.h"
#include "TProgramForma.h"
#include "archive/ArchiveHandOffs.h"
#include "archive/ArchiveReport.h"
#include "archive/Form2.h"
#include "archive/PasswordDlg.h"
#include "archive/ReportWorkbook.h"
#include "archive/TArhivaSoferiForma.h"
#include "archive/TRaportDecriptatForma.h"
#include "battery/TAlbatrossForma.h"
#include "dictionaries/TAvizForma.h"
#include "dictionaries/TMotivExForma.h"
#include "dictionaries/TSelectiiForma.h"
#include "listings/ProfilStresForma.h"
#include "listings/TListareSoferiForma.h"
#include "listings/TestResultsListing.h"
#include "ui/FullScreen.h"

#include <QDir>

// motivEx_ reads the battery's reason selection and activity codes, so albatross_ must already
// exist; this holds because albatross_ is declared before motivEx_ in the header.
Console::Console()
    : prima_(std::make_unique<TPrimaForma>()), albatross_(std::make_unique<TAlbatrossForma>()),
      arhiva_(std::make_unique<TArhivaSoferiForma>()), dataSistem_(std::make_unique<TDataSistemForma>()),
      aDoua_(std::make_unique<TADouaForma>()), program_(std::make_unique<TProgramForma>()),
      listare_(std::make_unique<TListareSoferiForma>()), passwordDlg_(std::make_unique<PasswordDlg>()),
      form2_(std::make_unique<Form2>()), raportDecriptat_(std::make_unique<TRaportDecriptatForma>()),
      selectii_(std::make_unique<TSelectiiForma>()),
      motivEx_(std::make_unique<TMotivExForma>(albatross_->reasonSelection(), albatross_->coduriActivitati())),
      profilStres_(std::make_unique<ProfilStresForma>()), aviz_(std::make_unique<TAvizForma>()) {
    arhiva_->setDialogs(passwordDlg_.get(), form2_.get());
    connect(albatross_.get(), &TAlbatrossForma::archiveRequested, arhiva_.get(), &TArhivaSoferiForma::showScreen);
    new ArchiveHandOffs(*arhiva_, *profilStres_, *aviz_);
    // The report gets its date from the calendar dialog; a cancelled dialog yields no date.
    new ArchiveReport(*arhiva_, [this]() -> std::optional<QDate> {
        if (dataSistem_->exec() != QDialog::Accepted)
            return std::nullopt;
        return dataSistem_->date();
    });
    arhiva_->setAction(QStringLiteral("ButonTiparireRaport"), [this] {
        // Each action reads the archive selection when clicked, so it always works on the
        // examination chosen at that moment. The current directory is the data directory the
        // program was started in.
        raportDecriptat_->showPreview(QDir::currentPath(), arhiva_->selection().CodLaboratorCurent);
    });
    arhiva_->setAction(QStringLiteral("ButonListare"),
                       [this] { ReportWorkbook::run(QDir::currentPath(), arhiva_->selection().CodLaboratorCurent); });
    arhiva_->setAction(QStringLiteral("ButonListareTeste"),
                       [this] { TestResultsListing::show(*arhiva_, QDir::currentPath()); });
    connect(albatross_.get(), &TAlbatrossForma::listingRequested, this,
            [this] { listare_->showListing(albatross_->examenCurent(), albatross_->writtenExamination()); });
    albatross_->setReasonsDialog([this] { motivEx_->exec(); });
    // The dialog's settings are applied to the exam even when nothing was picked; only the picked
    // choice's name is returned.
    albatross_->setSelectionsDialog([this](int mode, ExamenCurent& exam) -> std::optional<QString> {
        selectii_->setModSelectie(mode);
        selectii_->exec();
        selectii_->applyTo(exam);
        if (const auto picked = selectii_->choice())
            return picked->name;
        return std::nullopt;
    });
    connect(prima_.get(), &TPrimaForma::enterPressed, this, [this] {
        FullScreen::showMaximized(aDoua_.get());
        aDoua_->setFocus();
    });
    connect(aDoua_.get(), &TADouaForma::enterPressed, this, [this] { program_->showScreen(); });
    connect(program_.get(), &TProgramForma::testingRequested, this, [this] { albatross_->showScreen(); });
    // The menu's quit request becomes the console's own signal, which main connects to the
    // application's quit.
    connect(program_.get(), &TProgramForma::quitRequested, this, &Console::quitRequested);
}

Console::~Console() = default;

void Console::start() {
    FullScreen::showMaximized(prima_.get());
    prima_->setFocus();
}
