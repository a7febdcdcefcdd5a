/*
 * Drives the reporting-period dialog modally under a manual clock fixed at 31 March 2004. init
 * makes that clock the current one and cleanup puts the earlier clock back, so every test starts
 * from the same today. Each behaviour test builds a TDataSistemForma and runs it through run.
 * While the dialog is shown, the test clicks the arrows or buttons or presses keys on the calendar
 * grid, and checks date() and the title label after each step. Once the dialog has closed, the
 * test compares the result code of exec.
 */
#include "domain/Clock.h"
#include "shell/TDataSistemForma.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// The reporting period's calendar, used as a psychologist would: arrows, keys on the month grid, the two buttons.
class TestDateDialog : public QObject {
    Q_OBJECT

    ManualClock clock_{QDateTime(QDate(2004, 3, 31), QTime(10, 0))};
    // The clock that was current before init; cleanup restores it.
    Clock* previous_ = nullptr;

    // Finds a control by object name and stops the whole run with qFatal when it is missing, so a
    // renamed control fails at once instead of being used as null.
    template <typename T> static T* child(QWidget& w, const char* name) {
        T* c = w.findChild<T*>(name);
        if (!c)
            qFatal("no %s", name);
        return c;
    }
    static QString shownTitle(TDataSistemForma& d) { return child<QLabel>(d, "TitleLabel")->text(); }

    // Runs the dialog modally; `inside` acts on it while it is shown.
    static int run(TDataSistemForma& d, const std::function<void()>& inside) {
        // The zero-time shot is delivered only once exec's event loop is running, so inside acts
        // on the shown dialog; inside must close the dialog, or exec never returns.
        QTimer::singleShot(0, &d, inside);
        return d.exec();
    }

private slots:
    void init() { previous_ = setCurrentClock(&clock_); }
    void cleanup() { setCurrentClock(previous_); }

    void hasItsControlsAndNoBorder() {
        TDataSistemForma d;
        QVERIFY(d.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(child<QLabel>(d, "Mesaj")->text(), QStringLiteral("Setati luna  si anul pentru care faceti calculele"));
        QCOMPARE(child<QPushButton>(d, "OkBtn")->text(), QStringLiteral("Continua"));
        QVERIFY(child<QPushButton>(d, "OkBtn")->isDefault());
        QCOMPARE(child<QPushButton>(d, "CancelBtn")->text(), QStringLiteral("Abandoneaza"));
        auto* calendar = child<QCalendarWidget>(d, "Calendar1");
        QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
        QVERIFY(!calendar->isNavigationBarVisible());
        // Looking the arrows up is the check: a missing one aborts the run through qFatal.
        child<QPushButton>(d, "PrevMonthBtn");
        child<QPushButton>(d, "NextMonthBtn");
    }

    void titleIsTheMonthNameCommaAndYear_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        QTest::newRow("romanian") << QDate(2004, 3, 5) << "ro_RO" << "martie, 2004";
        QTest::newRow("english") << QDate(2026, 12, 13) << "en_GB" << "December, 2026";
        // The year is always four digits: 987 becomes 0987.
        QTest::newRow("early year") << QDate(987, 1, 2) << "ro_RO" << "ianuarie, 0987";
    }
    void titleIsTheMonthNameCommaAndYear() {
        QFETCH(QDate, date);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(TDataSistemForma::title(date, QLocale(locale)), expected);
    }

    // The arrows move one month and keep the day inside it; each change rewrites the title.
    void arrowsMoveOneMonthKeepingTheDayInside() {
        TDataSistemForma d;
        const int result = run(d, [&] {
            QCOMPARE(d.date(), QDate(2004, 3, 31));
            QTest::mouseClick(child<QPushButton>(d, "PrevMonthBtn"), Qt::LeftButton);
            QCOMPARE(d.date(), QDate(2004, 2, 29)); // a leap year's February
            QCOMPARE(shownTitle(d), TDataSistemForma::title(QDate(2004, 2, 1)));
            QTest::mouseClick(child<QPushButton>(d, "PrevMonthBtn"), Qt::LeftButton);
            QTest::mouseClick(child<QPushButton>(d, "PrevMonthBtn"), Qt::LeftButton);
            // From 29 January, two more steps back pass through January 29 to December 29; the day
            // clamped to 29 in February is not restored to 31.
            QCOMPARE(d.date(), QDate(2003, 12, 29));
            QTest::mouseClick(child<QPushButton>(d, "NextMonthBtn"), Qt::LeftButton);
            QCOMPARE(d.date(), QDate(2004, 1, 29));
            QCOMPARE(child<QCalendarWidget>(d, "Calendar1")->monthShown(), 1);
            QTest::mouseClick(child<QPushButton>(d, "OkBtn"), Qt::LeftButton);
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(d.date(), QDate(2004, 1, 29));
    }

    // A day chosen on the grid (here with the keys) is the current day; crossing into another month retitles.
    void dayChosenOnTheGridRetitles() {
        TDataSistemForma d;
        const int result = run(d, [&] {
            auto* calendar = child<QCalendarWidget>(d, "Calendar1");
            calendar->setFocus();
            QWidget* grid = calendar->findChild<QWidget*>("qt_calendar_calendarview");
            QVERIFY(grid);
            // Right arrow moves from 31 March to 1 April, the next month, so the title must
            // follow.
            QTest::keyClick(grid, Qt::Key_Right);
            QCOMPARE(d.date(), QDate(2004, 4, 1));
            QCOMPARE(shownTitle(d), TDataSistemForma::title(QDate(2004, 4, 1)));
            // Space presses the cancel button, closing the dialog with Rejected.
            QTest::keyClick(child<QPushButton>(d, "CancelBtn"), Qt::Key_Space);
        });
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // Every showing starts at today, not at the day chosen the time before.
    void everyShowingStartsAtToday() {
        TDataSistemForma d;
        run(d, [&] {
            QTest::mouseClick(child<QPushButton>(d, "NextMonthBtn"), Qt::LeftButton);
            d.accept();
        });
        // One month on from 31 March clamps to 30 April, and the accepted date is still readable
        // after exec returns.
        QCOMPARE(d.date(), QDate(2004, 4, 30));
        // Moving today between the two showings proves the second one starts from the clock, not
        // from the 30 April kept from the first.
        clock_.setToday(QDate(2005, 7, 14));
        QDate shown;
        QString title;
        run(d, [&] {
            shown = d.date();
            title = shownTitle(d);
            QTest::keyClick(&d, Qt::Key_Return); // "Continua" is the default button
        });
        QCOMPARE(shown, QDate(2005, 7, 14));
        QCOMPARE(title, TDataSistemForma::title(QDate(2005, 7, 14)));
    }
};

QTEST_MAIN(TestDateDialog)
#include "tst_datesistem.moc"
