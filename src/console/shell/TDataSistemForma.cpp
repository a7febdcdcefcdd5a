/*
 * A modal, frameless calendar dialog for picking one day. Its built-in navigation bar is hidden
 * and replaced by prev and next buttons around a bold month title. setDate moves the selection,
 * the shown month and the title together, and the arrows go through it. exec resets the dialog to
 * today from currentClock() and centres it before showing; callers read date() after it returns.
 */
#include "TDataSistemForma.h"

#include "domain/Clock.h"
#include "ui/WindowPlacement.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

TDataSistemForma::TDataSistemForma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("DataSistemForma"));
    // With no window frame, the stylesheet's navy border is the dialog's only edge.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setStyleSheet(QStringLiteral("TDataSistemForma { border: 2px solid #000080; }"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    prev_ = new QPushButton(QStringLiteral("<"), this);
    prev_->setObjectName(QStringLiteral("PrevMonthBtn"));
    prev_->setAccessibleName(QStringLiteral("Luna precedenta"));
    next_ = new QPushButton(QStringLiteral(">"), this);
    next_->setObjectName(QStringLiteral("NextMonthBtn"));
    next_->setAccessibleName(QStringLiteral("Luna urmatoare"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("TitleLabel"));
    title_->setAlignment(Qt::AlignCenter);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    title_->setFont(bold);
    for (QPushButton* arrow : {prev_, next_}) {
        // Turning off autoDefault keeps Enter from pressing an arrow; with Continua as the default
        // button, Enter accepts.
        arrow->setAutoDefault(false);
        arrow->setFixedWidth(36);
    }
    top->addWidget(prev_);
    top->addWidget(title_, 1);
    top->addWidget(next_);
    layout->addLayout(top);

    auto* mesaj = new QLabel(QStringLiteral("Setati luna  si anul pentru care faceti calculele"), this);
    mesaj->setObjectName(QStringLiteral("Mesaj"));
    mesaj->setAlignment(Qt::AlignCenter);
    layout->addWidget(mesaj);

    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("Calendar1"));
    calendar_->setAccessibleName(QStringLiteral("Calendar"));
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setNavigationBarVisible(false); // the arrows and the title above are the navigation
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setGridVisible(true);
    layout->addWidget(calendar_, 1);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Continua"), this);
    ok->setObjectName(QStringLiteral("OkBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abandoneaza"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(prev_, &QPushButton::clicked, this, [this] { moveMonths(-1); });
    connect(next_, &QPushButton::clicked, this, [this] { moveMonths(1); });
    // Clicking a day in the grid also changes the selection, so the title follows grid clicks as
    // well as the arrows.
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &TDataSistemForma::showTitle);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(420, 340);
    // Fills the title before the first exec, which sets today again anyway.
    setDate(currentClock().today());
}

QDate TDataSistemForma::date() const {
    return calendar_->selectedDate();
}

void TDataSistemForma::setDate(const QDate& date) {
    calendar_->setSelectedDate(date);
    // Selecting a date alone need not turn the shown page, so the page is set to that month
    // explicitly.
    calendar_->setCurrentPage(date.year(), date.month());
    showTitle();
}

int TDataSistemForma::exec() {
    setDate(currentClock().today());
    WindowPlacement::centreOnScreen(this);
    return QDialog::exec();
}

QString TDataSistemForma::title(const QDate& date, const QLocale& locale) {
    // For 7 March 2004 in a Romanian locale this gives "martie, 2004"; the year is padded to four
    // digits, so year 99 shows as "0099".
    return locale.standaloneMonthName(date.month(), QLocale::LongFormat) + QStringLiteral(", ") +
           QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
}

// QDate::addMonths keeps the day inside the month it lands in: 31 March back one month is the last of February.
void TDataSistemForma::moveMonths(int months) {
    setDate(date().addMonths(months));
}

void TDataSistemForma::showTitle() {
    // The page is turned here too, for selections made in the grid: clicking a day shown from the
    // next month moves the page to that month.
    calendar_->setCurrentPage(date().year(), date().month());
    title_->setText(title(date()));
}
