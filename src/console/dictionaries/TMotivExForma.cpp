/*
 * Runs the reasons dialog: a numbered MotivEx panel, a side list of up to two chosen reasons, and
 * an owned TTipActivitateForma that fills the activity lists of the shared ReasonSelection. A
 * double click on a grid row adds its name to the list, and a double click on a listed reason
 * opens the activity dialog for that reason. That dialog's activitiesChosen signal updates
 * nrMotiveCuActivitati_. A 500 ms timer, running from prepare to release, enables "Am selectat"
 * only when the list is not empty and its count equals nrMotiveCuActivitati_. selected and giveUp
 * stop the timer and then write or clear the selection before closing.
 */
#include "TMotivExForma.h"

#include "TTipActivitateForma.h"
#include "battery/BatteryStyle.h"
#include "tables/DatabaseError.h"
#include "ui/ColorButton.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

const QString TMotivExForma::LimitText =
    QStringLiteral("Numarul maxim de motive este 15! Eventual mai stergeti din motivele care nu mai sunt actuale!");
const QString TMotivExForma::TwoReasonsText = QStringLiteral("Puteti selecta maxim doua motive!");

TMotivExForma::TMotivExForma(ReasonSelection& selection, QStringList& coduriActivitati, QWidget* parent)
    : DictionaryDialog(parent), selection_(selection) {
    setObjectName(QStringLiteral("MotivExForma"));
    setWindowTitle(QStringLiteral("Stabileste motivul examinarii"));
    selectedButton_ = addCloseButton(QStringLiteral("Am selectat"), QStringLiteral("selectedButton"));
    selectedButton_->setToolTip(QStringLiteral("Apasati butonul daca ati facut o selectie"));
    selectedButton_->setStatusTip(selectedButton_->toolTip());
    auto* giveUpButton = addCloseButton(QStringLiteral("Renunt sa selectez"), QStringLiteral("giveUpButton"));
    giveUpButton->setToolTip(QStringLiteral("Apasati butonul daca renuntati sa faceti o selectie"));
    giveUpButton->setStatusTip(giveUpButton->toolTip());

    panel_ = addPanel(DictionaryDefinition::numbered(QStringLiteral("MotivEx"), QStringLiteral("DenumireMotiv"),
                                                     QStringLiteral("Motivul examinarii")));
    panel_->setPostRule([this] { return postAllowed(); });

    auto* side = new QVBoxLayout;
    reasons_ = new QListWidget(this);
    side->addWidget(BatteryStyle::label(QStringLiteral("Motivele selectate (max. 2)"), reasons_, this));
    reasons_->setObjectName(QStringLiteral("ListaMotive"));
    const QString listHint = QStringLiteral("Dublu click de mouse deschide fereastra de selectie tipuri activit.");
    reasons_->setToolTip(listHint);
    reasons_->setStatusTip(listHint);
    reasons_->setMaximumHeight(80);
    // Mouse presses arrive at the viewport, not at the list itself, so the filter goes there for
    // right-click removal.
    reasons_->viewport()->installEventFilter(this);
    side->addWidget(reasons_);
    side->addStretch();
    body()->addLayout(side, 2);

    activities_ = new TTipActivitateForma(selection_, coduriActivitati, this);
    // The activity dialog reports the count recomputed from the selection, which replaces the
    // local count.
    connect(activities_, &TTipActivitateForma::activitiesChosen, this, [this](int n) { nrMotiveCuActivitati_ = n; });

    timer_ = new QTimer(this);
    timer_->setInterval(500);
    connect(timer_, &QTimer::timeout, this, [this] {
        // For example, with two reasons listed and only the first having activities, 2 != 1 keeps
        // the button disabled.
        selectedButton_->setEnabled(reasons_->count() > 0 && reasons_->count() == nrMotiveCuActivitati_);
    });
    connect(panel_, &DictionaryPanel::rowDoubleClicked, this, &TMotivExForma::chooseCurrentRow);
    connect(reasons_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openActivities(reasons_->row(item)); });
    connect(selectedButton_, &QPushButton::clicked, this, &TMotivExForma::selected);
    connect(giveUpButton, &QPushButton::clicked, this, &TMotivExForma::giveUp);
    selectedButton_->setEnabled(false);
    resize(760, 520);
}

void TMotivExForma::prepare() {
    reasons_->clear();
    nrMotiveCuActivitati_ = 0;
    // A new choice starts from nothing: activity types left from an earlier choice would otherwise count for the
    // new reasons.
    selection_.clearActivities();
    selectedButton_->setEnabled(false);
    DictionaryDialog::prepare();
    timer_->start();
}

void TMotivExForma::release() {
    timer_->stop();
    DictionaryDialog::release();
}

bool TMotivExForma::postAllowed() {
    try {
        // tableRowCount may throw DatabaseError. At 15 rows a post is refused; at 14 one more is
        // still allowed.
        if (panel_->tableRowCount() >= Limit) {
            messages().warning(LimitText);
            return false;
        }
    } catch (const DatabaseError& e) {
        messages().error(e.text());
        return false;
    }
    return true;
}

void TMotivExForma::chooseCurrentRow() {
    // A third reason is refused here with a warning, not by disabling the grid.
    if (reasons_->count() >= 2) {
        messages().warning(TwoReasonsText);
        return;
    }
    if (panel_->dataSet().current() >= 0)
        reasons_->addItem(panel_->dataSet().text(QStringLiteral("DenumireMotiv")));
}

// A removed reason takes its activity types with it; the second reason's move up with it.
void TMotivExForma::removeReason(int row) {
    if (row < 0 || row >= reasons_->count())
        return;
    delete reasons_->takeItem(row);
    // Removing row 0 moves the second reason's activities into slot 0, and slot 1 is always
    // emptied: [A],[B] minus row 0 gives [B],[]; minus row 1 it gives [A],[].
    if (row == 0) {
        selection_.activityNames[0] = selection_.activityNames[1];
        selection_.activityCodes[0] = selection_.activityCodes[1];
    }
    selection_.activityNames[1].clear();
    selection_.activityCodes[1].clear();
    // The count is recomputed from the selection rather than decremented, so it stays right
    // whether or not the removed reason had activities.
    nrMotiveCuActivitati_ = selection_.reasonsWithActivities();
}

void TMotivExForma::openActivities(int row) {
    // Only list rows 0 and 1 are accepted; they map to reasons 1 and 2 of the activity dialog.
    if (row < 0 || row > 1)
        return;
    activities_->setMotivCurent(row + 1);
    activities_->exec();
}

bool TMotivExForma::eventFilter(QObject* watched, QEvent* event) {
    if (watched == reasons_->viewport() && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        int row = reasons_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row();
        // A click on empty space falls back to the selected row; if there is none, row stays -1
        // and removeReason ignores it.
        if (row < 0)
            row = reasons_->currentRow();
        removeReason(row);
        // Returning true consumes the press, so the list does not act on the right click itself.
        return true;
    }
    return DictionaryDialog::eventFilter(watched, event);
}

void TMotivExForma::selected() {
    timer_->stop();
    // Only the reasons are rewritten here, in list order; the activity lists stay as the activity
    // dialog left them.
    selection_.reasons.clear();
    for (int r = 0; r < reasons_->count(); ++r)
        selection_.reasons << reasons_->item(r)->text();
    QDialog::accept();
}

void TMotivExForma::giveUp() {
    timer_->stop();
    // Giving up clears the whole selection, activities included, not only the reasons.
    selection_.clear();
    QDialog::reject();
}

void TMotivExForma::reject() {
    // Every way of closing other than "Am selectat" runs through giveUp, so the timer stops and
    // the selection is cleared.
    giveUp();
}
