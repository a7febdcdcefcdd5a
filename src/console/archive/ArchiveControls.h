#pragma once

#include <QRect>
#include <QStringList>

class QWidget;

// What a panel hosted by the archive screen may do to the rest of the screen, by the controls' names: hide
// panels and buttons (a name the screen does not hold is passed over) and take the examination's buttons away or
// give them back as far as the chosen person and examination allow.
class ArchiveControls {
public:
    virtual ~ArchiveControls() = default;

    virtual void hideControls(const QStringList& objectNames) = 0;
    // Disabled until an examination is chosen again, or until restored.
    virtual void disableButtons(const QStringList& objectNames) = 0;
    virtual void restoreButtons(const QStringList& objectNames) = 0;
    // Enabled whatever the choice, as long as the button has an action: the laboratory's own buttons, which act on
    // no examination.
    virtual void enableButtons(const QStringList& objectNames) = 0;
    // Where a panel covering the whole screen goes: below the screen's top strip, which stays in view.
    virtual QRect overlayArea() const = 0;
    // Puts a small panel (a password, a choice, a period) over the examination's column, clear of the name list and
    // its search box.
    virtual void placePanel(QWidget* panel) const = 0;

    // The names the notice screens use.
    static QStringList noticePanels() {
        return {QStringLiteral("PanelParola"), QStringLiteral("PanelAviz"), QStringLiteral("PanelRaportareDate"),
                QStringLiteral("PanelTiparire")};
    }
    // The two card buttons and the report view.
    static QStringList cardAndView() {
        return {QStringLiteral("ButonTiparesteLista"), QStringLiteral("ButonSalveazaFisier"),
                QStringLiteral("PanelVizualizare")};
    }
    // What giving or printing a notice takes away until an examination is chosen again.
    static QStringList examinationButtons() {
        return {QStringLiteral("ButonIntroducereCH"),    QStringLiteral("ButonProfilPsihologic"),
                QStringLiteral("ButonProfilStres"),      QStringLiteral("ButonListareTeste"),
                QStringLiteral("ButonVizualizareTeste"), QStringLiteral("ButonAviz"),
                QStringLiteral("ButonTiparesteAviz"),    QStringLiteral("ButonPolitie"),
                QStringLiteral("ButonRaportareDate"),    QStringLiteral("ButonSalveazaTabele"),
                QStringLiteral("ButonEtalonare")};
    }
    // The same but the stress profile: what "Nu ati dat avizul" gives back and what the report's period panel takes
    // away while it is open.
    static QStringList examinationButtonsButStress() {
        QStringList names = examinationButtons();
        names.removeAll(QStringLiteral("ButonProfilStres"));
        return names;
    }
    // What acts on the laboratory rather than on an examination; a report gives them back whatever is chosen.
    static QStringList laboratoryButtons() {
        return {QStringLiteral("ButonRaportareDate"), QStringLiteral("ButonSalveazaTabele"),
                QStringLiteral("ButonEtalonare"), QStringLiteral("ButonGenerareTeste")};
    }
};
