#pragma once

#include "DictionaryDialog.h"
#include "battery/ReasonSelection.h"

#include <QStringList>

class QListWidget;
class QTimer;
class TTipActivitateForma;

// The reasons dialog: maintains MotivEx.db and chooses the one or two reasons of the examination in progress and,
// through the activity types dialog, their activity types. The battery creates it once with its ReasonSelection and
// its CoduriActivitati and opens it with exec(). "Am selectat" (enabled once every chosen reason has its activity
// types) copies the reasons into selection.reasons; "Renunt sa selectez", Esc or the window's close button clear
// the whole selection. The activity lists of the selection are filled by the activity types dialog.
class TMotivExForma : public DictionaryDialog {
    Q_OBJECT

public:
    static const QString LimitText;
    static const QString TwoReasonsText;
    static constexpr int Limit = 15;

    TMotivExForma(ReasonSelection& selection, QStringList& coduriActivitati, QWidget* parent = nullptr);

    TTipActivitateForma* tipActivitateForma() const { return activities_; }
    DictionaryPanel* panel() const { return panel_; }
    int nrMotiveCuActivitati() const { return nrMotiveCuActivitati_; }
    // Closing the window any other way gives up the choice, as "Renunt sa selectez" does.
    void reject() override;

protected:
    void prepare() override;
    void release() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseCurrentRow();
    void removeReason(int row);
    void openActivities(int row);
    void selected();
    void giveUp();
    bool postAllowed();

    ReasonSelection& selection_;
    DictionaryPanel* panel_;
    QListWidget* reasons_;
    ColorButton* selectedButton_;
    QTimer* timer_;
    TTipActivitateForma* activities_;
    int nrMotiveCuActivitati_ = 0;
};
