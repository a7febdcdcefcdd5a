#pragma once

#include "DictionaryDialog.h"
#include "battery/ReasonSelection.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QTimer;

// The activity types dialog: maintains TipActivitate.db and chooses the activity types of one reason of the
// examination in progress. The reasons dialog opens it: setMotivCurent(1 or 2), then exec(). A double click on
// the grid adds the row's activity and its own code to the reason's lists. "AM TERMINAT" copies them into the
// battery's ReasonSelection for that reason; both close buttons rebuild Activitati.db and the battery's
// CoduriActivitati and report, through activitiesChosen(), how many reasons now have activity types.
class TTipActivitateForma : public DictionaryDialog {
    Q_OBJECT

public:
    static const QString ReadErrorText;
    static const QString LimitText;
    static constexpr int Limit = 30;

    TTipActivitateForma(ReasonSelection& selection, QStringList& coduriActivitati, QWidget* parent = nullptr);

    // Which reason (1 or 2) the next showing serves: its lists and label are shown, the other's hidden.
    void setMotivCurent(int reason);
    int motivCurent() const { return motivCurent_; }
    DictionaryPanel* panel() const { return panel_; }
    // Closing the window any other way gives up the choice, as "Renunt sa selectez" does.
    void reject() override;

signals:
    // NrMotiveCuActivitati: how many of the battery's two activity lists are not empty.
    void activitiesChosen(int reasonsWithActivities);

protected:
    void prepare() override;
    void release() override;

private:
    void chooseCurrentRow();
    void removeEntry(int list, int row);
    void finish();
    void giveUp();
    void rebuildCodeTable();
    bool postAllowed();
    bool eventFilter(QObject* watched, QEvent* event) override;

    ReasonSelection& selection_;
    QStringList& codes_;
    DictionaryPanel* panel_;
    QLabel* labels_[2];
    QListWidget* names_[2];
    QListWidget* indexes_[2];
    QWidget* sets_[2];
    ColorButton* finishButton_;
    QTimer* timer_;
    int motivCurent_ = 1;
};
