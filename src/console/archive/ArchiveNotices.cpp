/*
 * Builds the password, notice-type, print, letterhead and codes-legend panels as hidden children
 * of the archive form, and binds five of the form's named buttons to them. The notice-type panel
 * and both printers read the same selection and the same activity-name lookup taken from the form.
 * Both printers draw into the one print panel.
 */
#include "ArchiveNotices.h"

#include "BuletinCod.h"
#include "CollegeNotice.h"
#include "NoticePrinter.h"
#include "PanelAviz.h"
#include "PanelParola.h"
#include "PanelSiglaAntet.h"
#include "PanelTiparire.h"
#include "TArhivaSoferiForma.h"

ArchiveNotices::ArchiveNotices(TArhivaSoferiForma& form) : QObject(&form) {
    // Each name is asked of the form on every call.
    const NoticeLogic::ActivityNames names = [&form](QChar code) { return form.activityName(code); };
    const ArchiveSelection& sel = form.selection();
    parola_ = new PanelParola(&form);
    aviz_ = new PanelAviz(sel, form, *parola_, names, &form);
    tiparire_ = new PanelTiparire(form, &form);
    sigla_ = new PanelSiglaAntet(&form);
    cod_ = new BuletinCod(&form);
    // The two printers are owned here through unique_ptr and freed with this object. The panels
    // have the form as parent and are freed with it.
    printer_ = std::make_unique<NoticePrinter>(sel, form, *tiparire_, names);
    college_ = std::make_unique<CollegeNotice>(sel, form, *tiparire_, names);
    for (QWidget* w : std::initializer_list<QWidget*>{parola_, aviz_, tiparire_, sigla_, cod_})
        w->hide();

    // The letterhead panel is reset each time the form emits shown.
    connect(&form, &TArhivaSoferiForma::shown, sigla_, &PanelSiglaAntet::reset);
    form.setAction(QStringLiteral("ButonAviz"), [this, &form] {
        // The password and the notice types over the examination list.
        form.placePanel(parola_);
        form.placePanel(aviz_);
        aviz_->start();
    });
    form.setAction(QStringLiteral("ButonTiparesteAviz"), [this] { printer_->print(); });
    form.setAction(QStringLiteral("ButonPolitie"), [this] { college_->print(); });
    form.setAction(QStringLiteral("ButonSiglaAntet"), [this] { sigla_->showInFront(); });
    form.setAction(QStringLiteral("ButonCoduri"), [this, &form] { cod_->showLegend(form.overlayArea()); });
}

ArchiveNotices::~ArchiveNotices() = default;
