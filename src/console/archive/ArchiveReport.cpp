/*
 * Drives the activity report on the archive form. A hidden period panel asks for the dates, and
 * report() writes the report for the current laboratory into the working directory. view() then
 * shows the last written file in an overlay. The form's LED box turns the laboratory buttons on or
 * off and keeps the view button off. Each step hides or re-enables the form's other controls, so
 * the examination buttons stay disabled while the period panel is open.
 */
#include "ArchiveReport.h"

#include "PanelVizualizare.h"
#include "ReportWriter.h"
#include "TArhivaSoferiForma.h"
#include "ui/Messages.h"

#include <QCheckBox>
#include <QDir>
#include <QListWidget>

namespace {
const QString ViewButton = QStringLiteral("ButonVizualizareDate");
}

ArchiveReport::ArchiveReport(TArhivaSoferiForma& form, PanelRaportareDate::DatePicker picker)
    : QObject(&form), form_(form) {
    period_ = new PanelRaportareDate(&form);
    period_->setDatePicker(std::move(picker));
    period_->hide();
    view_ = new PanelVizualizare([&form](QChar code) { return form.activityName(code); }, &form);
    view_->hide();

    connect(period_, &PanelRaportareDate::reportRequested, this, &ArchiveReport::report);
    connect(period_, &PanelRaportareDate::abandoned, this,
            [this] { form_.hideControls(ArchiveControls::cardAndView()); });
    connect(form.led(), &QCheckBox::toggled, this, &ArchiveReport::led);
    form.setAction(QStringLiteral("ButonRaportareDate"), [this] { openPeriod(); });
    form.setAction(ViewButton, [this] { view(); });
}

void ArchiveReport::openPeriod() {
    // The notice panels are hidden so that only the period panel stands over the list.
    form_.hideControls({QStringLiteral("PanelParola"), QStringLiteral("PanelAviz"), QStringLiteral("PanelTiparire")});
    form_.hideControls(ArchiveControls::cardAndView());
    form_.disableButtons(ArchiveControls::examinationButtonsButStress());
    form_.placePanel(period_);
    period_->open();
}

void ArchiveReport::report(const QDate& from, const QDate& to) {
    view_->noticeList()->hide();
    const ReportWriter::Result r =
        ReportWriter::write(QDir::currentPath(), form_.selection().CodLaboratorCurent, from, to);
    // A failed period-table save and an outcome other than Written are warned about separately, so
    // one run can show two warnings.
    if (!r.periodSaved)
        messages().warning(ReportWriter::PeriodTableText);
    if (r.outcome != ReportWriter::Outcome::Written)
        messages().warning(ReportWriter::message(r.outcome));
    // The month's table exists, empty or not, unless it could not be made.
    if (r.outcome != ReportWriter::Outcome::ReportTableFailed) {
        // The file is kept even for an outcome other than Written, so the view button opens
        // whatever the month's table then holds.
        lastReport_ = r.reportFile;
        form_.enableButtons({ViewButton});
    }
    period_->hide();
    form_.hideControls(ArchiveControls::cardAndView());
    // The examination's buttons come back only for a chosen examination; the laboratory's come back anyway.
    form_.restoreButtons(ArchiveControls::examinationButtonsButStress());
    form_.enableButtons(ArchiveControls::laboratoryButtons());
}

void ArchiveReport::view() {
    // The view sits 8 pixels inside the overlay on the left, right and bottom, and 4 pixels below
    // its top.
    view_->setGeometry(form_.overlayArea().adjusted(8, 4, -8, -8));
    view_->showTable(QDir::currentPath(), lastReport_);
}

void ArchiveReport::led(bool checked) {
    if (checked) {
        form_.enableButtons(ArchiveControls::laboratoryButtons());
        // Viewing stays off until report() enables it again after writing a table.
        form_.disableButtons({ViewButton});
    } else {
        form_.disableButtons(ArchiveControls::laboratoryButtons() << ViewButton);
    }
}
