/*
 * Connects the archive screen's buttons to their hand-offs. For paper tests and the profile, it
 * writes a fresh one-row table from the chosen examination, then starts the external program that
 * reads it. The maintenance buttons only start their programs. The stress profile reads the
 * examination's row from the stress detail table and shows it on ProfilStresForma. Every start
 * goes through ProgramLauncher, which receives the address of processId_.
 */
#include "ArchiveHandOffs.h"

#include "ArchiveControls.h"
#include "TArhivaSoferiForma.h"
#include "domain/Cnp.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/Messages.h"
#include "ui/ProgramLauncher.h"

#include <QDialog>
#include <QDir>
#include <QLabel>

namespace {

// The table made anew and its row written in one transaction; the file checked afterwards.
template <typename Fill>
ArchiveHandOffs::Written writeOneRow(const QString& dir, const TableLayout& layout, Fill fill) {
    // Any DatabaseError from creating, opening or writing becomes TableFailed; the file check
    // below runs only after a write that threw nothing.
    try {
        TableFiles::create(dir, layout.fileName, layout.fields);
        Table t(dir, layout.fileName);
        t.open();
        t.inTransaction([&] {
            t.append();
            fill(t);
            t.post();
        });
    } catch (const DatabaseError&) {
        return ArchiveHandOffs::Written::TableFailed;
    }
    return TableFiles::exists(dir, layout.fileName) ? ArchiveHandOffs::Written::Written
                                                    : ArchiveHandOffs::Written::FileMissing;
}

} // namespace

// Made a child of the form, so Qt deletes it with the form. The button lambdas capture this and
// the notice dialog by reference, so the dialog must outlive the form's buttons.
ArchiveHandOffs::ArchiveHandOffs(TArhivaSoferiForma& form, ProfilStresForma& profilStres, QDialog& avizForma)
    : QObject(&form), form_(form), profilStres_(profilStres) {
    form.setAction(QStringLiteral("ButonIntroducereCH"), [this] { paperPencil(); });
    form.setAction(QStringLiteral("ButonProfilPsihologic"), [this] { profile(); });
    form.setAction(QStringLiteral("ButonProfilStres"), [this] { stressProfile(); });
    form.setAction(QStringLiteral("ButonListaAvize"), [&avizForma] { avizForma.exec(); });
    form.setAction(QStringLiteral("ButonEtalonare"), [this] {
        start(QStringLiteral("Nightjar.exe"), QStringLiteral("Nu aveti programul de etalonare "));
    });
    form.setAction(QStringLiteral("ButonSalveazaTabele"), [this] {
        start(QStringLiteral("Oriole.exe"), QStringLiteral("Nu aveti programul de salvare tabele "));
    });
    form.setAction(QStringLiteral("ButonGenerareTeste"), [this] {
        start(QStringLiteral("Petrel.exe"), QStringLiteral("Nu aveti programul de generare a testelor pe aparate"));
    });
}

ArchiveHandOffs::Written ArchiveHandOffs::writeSerieTesteCH(const QString& dir, const ArchiveSelection& sel,
                                                            const QString& tipActivitate, const QString& motiv) {
    // Sex and birth date from the code's own rules: a code starting with 5 to 8 is a man or woman born after 1999.
    return writeOneRow(dir, Layouts::serieTesteCH(), [&](Table& t) {
        // The indices follow the field order of Layouts::serieTesteCH; a change there must be
        // matched here.
        t.setString(0, sel.NumeCurent);
        t.setDate(1, Cnp::birthDate(sel.CNPCurent));
        t.setString(2, Cnp::sex(sel.CNPCurent));
        t.setString(3, tipActivitate);
        t.setFloat(4, double(sel.NrRegistru));
        t.setDate(5, sel.DataExCurenta);
        t.setString(6, motiv);
        t.setString(7, sel.CNPCurent);
        t.setString(8, sel.CodLaboratorCurent);
        t.setString(9, sel.CodPsihologCurent);
        t.setString(10, sel.Beneficiar);
    });
}

ArchiveHandOffs::Written ArchiveHandOffs::writeTemporarSoferi(const QString& dir, const ArchiveSelection& sel) {
    return writeOneRow(dir, Layouts::temporarSoferi(), [&](Table& t) {
        // Fields 0 to 2 take the code, the examination date and the name, in the order of
        // Layouts::temporarSoferi.
        t.setString(0, sel.CNPCurent);
        t.setDate(1, sel.DataExCurenta);
        t.setString(2, sel.NumeCurent);
    });
}

QString ArchiveHandOffs::labelText(const QString& name) const {
    const auto* l = form_.findChild<QLabel*>(name);
    // A label the form does not hold gives an empty text, which is written as it is rather than
    // failing.
    return l ? l->text() : QString();
}

void ArchiveHandOffs::start(const QString& programFile, const QString& missingText) {
    // Cleared first, so lastProcessId stays 0 unless ProgramLauncher stores an id for this start.
    processId_ = 0;
    ProgramLauncher::start(programFile, missingText, messages(), &processId_);
}

void ArchiveHandOffs::paperPencil() {
    const Written w =
        writeSerieTesteCH(QDir::currentPath(), form_.selection(), labelText(QStringLiteral("LabelTipActivitate")),
                          labelText(QStringLiteral("LabelMotiv")));
    // A failed write stops here with the buttons untouched; a write whose file then turns up
    // missing still disables them below before warning.
    if (w == Written::TableFailed) {
        messages().warning(PaperTableFailedText);
        return;
    }
    // Results entered now change what the test panel and the listing would show: they wait for the choice again.
    form_.disableButtons({QStringLiteral("ButonVizualizareTeste"), QStringLiteral("ButonListareTeste")});
    if (w == Written::FileMissing) {
        messages().warning(PaperTableMissingText);
        return;
    }
    // Heron starts only after the table was written and found.
    start(QStringLiteral("Heron.exe"),
          QStringLiteral("Nu aveti programul de introducere rezultate teste creion-hartie "));
}

void ArchiveHandOffs::profile() {
    // Hidden before the write, so they stay hidden even when the write fails and nothing starts.
    form_.hideControls(ArchiveControls::noticePanels() + ArchiveControls::cardAndView());
    const Written w = writeTemporarSoferi(QDir::currentPath(), form_.selection());
    if (w == Written::TableFailed) {
        messages().warning(ProfileTableFailedText);
        return;
    }
    if (w == Written::FileMissing) {
        messages().warning(ProfileTableMissingText);
        return;
    }
    start(QStringLiteral("Egret.exe"), QStringLiteral("Nu aveti programul de realizare a profilului "));
}

void ArchiveHandOffs::stressProfile() {
    const ArchiveSelection& sel = form_.selection();
    std::optional<ProfilStresForma::Input> input;
    try {
        // The table closes when it goes out of scope, whatever happened.
        Table t(QDir::currentPath(), Layouts::harrierDetail().fileName);
        t.open();
        // Located by CNP and examination date; when no row matches, input stays empty.
        if (t.locate(Layouts::DetailKey, {sel.CNPCurent, sel.DataExCurenta})) {
            // Columns 7 to 11 are read as floats and 12 as an integer, with the name taken from
            // the selection rather than the table.
            input = ProfilStresForma::Input{t.asFloat(7),  t.asFloat(8),         t.asFloat(9),  t.asFloat(10),
                                            t.asFloat(11), int(t.asInteger(12)), sel.NumeCurent};
        }
    } catch (const DatabaseError&) {
        messages().warning(StressFailedText);
        return;
    }
    // A missing row gives an information message, while an unreadable table gives a warning.
    if (!input) {
        messages().information(StressNotFoundText);
        return;
    }
    // Shown only after the table has gone out of scope and closed.
    profilStres_.showProfile(*input);
}
