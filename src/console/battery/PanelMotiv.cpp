/*
 * Shows the examination reasons held in a shared ReasonSelection and, for each of the first two,
 * its activity names beside their codes. The "..." button opens the dialog that edits the
 * selection, and refresh() then rereads it into the lists. A timer started by start() keeps
 * CONTINUA enabled only while a reason is listed; stop() ends that timer.
 */
#include "PanelMotiv.h"

#include "BatteryStyle.h"
#include "ui/ColorButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

PanelMotiv::PanelMotiv(ReasonSelection& selection, QWidget* parent) : QFrame(parent), selection_(selection) {
    setObjectName(QStringLiteral("PanelMotiv"));
    setToolTip(QStringLiteral("Pentru dezactivare selectie, click de mouse  stanga"));
    BatteryStyle::panel(this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(BatteryStyle::title(QStringLiteral("Selecteaza motivul examinarii"), this), 0, 0, 1, 3);

    auto* open = BatteryStyle::button(QStringLiteral("..."), QStringLiteral("ButonMotivEx"), this);
    open->setToolTip(QStringLiteral("Deschide nomenclatorul de motive de examinare"));
    open->setFixedWidth(40); // as wide as the codes column under it
    reasons_ = new QListWidget(this);
    grid->addWidget(BatteryStyle::label(QStringLiteral("Motivele selectate (max. 2)"), reasons_, this), 1, 0);
    grid->addWidget(open, 1, 2, Qt::AlignRight);
    reasons_->setObjectName(QStringLiteral("ListaMotive"));
    reasons_->setToolTip(QStringLiteral("Dublu click de mouse face sa apara fereastra cu tipurile de activitate "
                                        "aferente motivului de examinare selectat"));
    reasons_->setMaximumHeight(70);
    grid->addWidget(reasons_, 2, 0, 1, 3);

    const char* labelTexts[2] = {"Tipuri de activitate pentru primul motiv de examinare",
                                 "Tipuri de activitate pentru al doilea  motiv de examinare"};
    // Index i of activities_, codes_ and labels_ belongs to the reason in row i. The codes list
    // sits in column 2, narrow and without focus, beside the names in columns 0 to 1.
    for (int i = 0; i < 2; ++i) {
        activities_[i] = new QListWidget(this);
        activities_[i]->setObjectName(QStringLiteral("ListaActivit%1").arg(i + 1));
        labels_[i] = BatteryStyle::label(QString::fromLatin1(labelTexts[i]), activities_[i], this);
        labels_[i]->setObjectName(QStringLiteral("EtiTipActivit%1").arg(i + 1));
        codes_[i] = new QListWidget(this);
        BatteryStyle::name(codes_[i], QStringLiteral("Coduri activitate %1").arg(i + 1));
        codes_[i]->setObjectName(QStringLiteral("ListaIndex%1").arg(i + 1));
        codes_[i]->setFixedWidth(40);
        codes_[i]->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(labels_[i], 3 + 2 * i, 0, 1, 3);
        grid->addWidget(activities_[i], 4 + 2 * i, 0, 1, 2);
        grid->addWidget(codes_[i], 4 + 2 * i, 2);
    }

    continua_ = BatteryStyle::button(QStringLiteral("CONTINUA"), QStringLiteral("ButonContinuaMotiv"), this);
    auto* abandon = BatteryStyle::button(QStringLiteral("ABANDONEAZA"), QStringLiteral("ButonAbandonMotiv"), this);
    grid->setRowStretch(7, 1); // the lists keep to the top while the activity lists are hidden
    // The buttons sit in a row of their own, so the lists shown above them never change their size.
    auto* buttons = new QHBoxLayout;
    // The cast gives the braced list a single element type for both buttons.
    for (QPushButton* b : {continua_, static_cast<QPushButton*>(abandon)})
        b->setFixedWidth(200);
    buttons->addWidget(continua_);
    buttons->addStretch();
    buttons->addWidget(abandon);
    grid->addLayout(buttons, 8, 0, 1, 3);

    timer_ = new QTimer(this);
    timer_->setInterval(200);
    // Every 200 ms the button is enabled or disabled from the list's count, so it follows the list
    // whatever changed it.
    connect(timer_, &QTimer::timeout, this, [this] { continua_->setEnabled(reasons_->count() > 0); });
    connect(open, &QPushButton::clicked, this, [this] {
        if (openReasonsDialog_)
            openReasonsDialog_();
        // The panel refreshes even when no dialog is set, rereading selection_ as it stands.
        refresh();
    });
    connect(reasons_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { showActivitiesOf(reasons_->row(item)); });
    connect(continua_, &QPushButton::clicked, this, [this] {
        // Checked again on the click, since the timer updates the button only every 200 ms.
        if (reasons_->count() > 0)
            emit continued();
    });
    connect(abandon, &QPushButton::clicked, this, &PanelMotiv::abandoned);
}

void PanelMotiv::start() {
    // The previous reasons are cleared in the shared selection itself, not only in the lists.
    selection_.clear();
    refresh();
    continua_->setEnabled(false);
    for (int i = 0; i < 2; ++i) {
        labels_[i]->hide();
        activities_[i]->hide();
        codes_[i]->hide();
    }
    timer_->start();
}

void PanelMotiv::stop() {
    timer_->stop();
}

void PanelMotiv::refresh() {
    reasons_->clear();
    // Each list is refilled in the selection's order, so row i of an activity list sits beside row
    // i of its codes list.
    reasons_->addItems(selection_.reasons);
    for (int i = 0; i < 2; ++i) {
        activities_[i]->clear();
        activities_[i]->addItems(selection_.activityNames[i]);
        codes_[i]->clear();
        codes_[i]->addItems(selection_.activityCodes[i]);
    }
}

void PanelMotiv::showActivitiesOf(int reason) {
    // Only the first two rows have activity lists; a double-click on any other row does nothing.
    if (reason < 0 || reason > 1)
        return;
    labels_[reason]->show();
    activities_[reason]->show();
    codes_[reason]->show();
}
