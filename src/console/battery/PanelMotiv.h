#pragma once

#include "ReasonSelection.h"

#include <QFrame>
#include <functional>

class QListWidget;
class QLabel;
class QPushButton;
class QTimer;

// The reasons for the examination and the activity types of each, as chosen in the dictionary dialogs.
class PanelMotiv : public QFrame {
    Q_OBJECT

public:
    PanelMotiv(ReasonSelection& selection, QWidget* parent = nullptr);

    // Opens the reasons dialog modally; the battery supplies it.
    void setReasonsDialog(std::function<void()> open) { openReasonsDialog_ = std::move(open); }
    // Shown afresh for a subject: nothing chosen, CONTINUA disabled, the timer running.
    void start();
    void stop();
    // Shows what the selection holds now (after a dialog closed).
    void refresh();

signals:
    void continued();
    void abandoned();

private:
    void showActivitiesOf(int reason);

    ReasonSelection& selection_;
    std::function<void()> openReasonsDialog_;
    QListWidget* reasons_;
    QListWidget* activities_[2];
    QListWidget* codes_[2];
    QLabel* labels_[2];
    QPushButton* continua_;
    QTimer* timer_;
};
