#pragma once

#include <QDate>
#include <QDialog>
#include <QLocale>

class QCalendarWidget;
class QLabel;
class QPushButton;

// The small calendar with which the archive asks for the start and the end of a reporting period: one month at a
// time, the chosen day read after the dialog closed. Every showing starts at today.
class TDataSistemForma : public QDialog {
    Q_OBJECT

public:
    explicit TDataSistemForma(QWidget* parent = nullptr);

    // The calendar's current day.
    QDate date() const;
    void setDate(const QDate& date);

    // Today's date in the dialog, then shown modally; Accepted for "Continua".
    int exec() override;

    // "MMMM, YYYY" in the programs' language (Romanian, RomanianLocale): "martie, 2004".
    static QString title(const QDate& date, const QLocale& locale = QLocale());

private:
    void moveMonths(int months);
    void showTitle();

    QLabel* title_;
    QPushButton* prev_;
    QPushButton* next_;
    QCalendarWidget* calendar_;
};
