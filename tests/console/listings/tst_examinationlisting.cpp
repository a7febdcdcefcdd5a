/*
 * Runs the battery's examination listing end to end through a Console. Each test uses a fresh demo
 * data directory as the current directory, records messages through ScopedMessages and installs a
 * ManualClock as the current clock; cleanup restores the clock, the messages and the directory.
 * reachTesting brings the battery to the point where it waits for its tests. storeTr then writes
 * into the tables what the TR program writes when it stores its results. Terminating the testing
 * then enables "ButonListare", whose window must show the examination under its hand-off date.
 */
#include "../BatteryTesting.h"
#include "battery/TAlbatrossForma.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "listings/TListareSoferiForma.h"
#include "shell/Console.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"
#include "ui/RichTextView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>

using BatteryTesting::child;

// The battery's "LISTARE" from the console: the examination just written, found under the date it was handed off.
class TestExaminationListing : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages messages_;
    std::unique_ptr<ScopedMessages> scoped_;
    // 23:59 on the 10th, so a move of a few minutes later reaches the next day.
    ManualClock clock_{QDateTime(QDate(2026, 3, 10), QTime(23, 59))};
    // The clock in place before init, put back in cleanup.
    Clock* previousClock_ = nullptr;
    QString previousDir_;
    const QString cnp_ = QStringLiteral("1991231000000");

    // Identification, a new subject, one reason with one activity type, the hand-off and "AUTOMAT": the battery
    // waits for its tests.
    void reachTesting(Console& console) {
        TAlbatrossForma* battery = console.albatrossForma();
        battery->showScreen();
        BatteryTesting::openSubject(battery, cnp_);
        BatteryTesting::type(battery, "EditNumePrenumeSubiect", "SUBIECT NOU");
        BatteryTesting::type(battery, "EditBeneficiar", "PERSOANA FIZICA");
        BatteryTesting::type(battery, "EditNrRegistru", "501");
        BatteryTesting::type(battery, "EditFunctia", "SOFER");
        child<QRadioButton>(battery, "Studii3")->click();
        child<QComboBox>(battery, "EditDomiciliu")->setCurrentText("Urban");
        BatteryTesting::click(battery, "ValideazaDatePersonale");
        QVERIFY(BatteryTesting::chooseReason(battery, console.motivExForma(), "ANGAJARE", {"CATEGORIA B"}));
        QTRY_VERIFY(child<QPushButton>(battery, "ButonContinuaMotiv")->isEnabled());
        BatteryTesting::click(battery, "ButonContinuaMotiv");
        BatteryTesting::click(battery, "ButonAutomat");
    }

    // What the TR program leaves behind when it has stored: its detail row under the hand-off date, its mark done.
    void storeTr(const QDate& handOffDate) {
        // The battery has already written the session row with DataEx set to the hand-off date;
        // the test checks that date before marking Test5 "D".
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asDate("DataEx"), handOffDate);
        serie.edit();
        serie.setString("Test5", "D");
        serie.post();
        // The detail row carries the name, CNP and hand-off date the listing matches on, with 50
        // stimuli and 47 correct answers.
        Table d(dir_->path(), "Plover.dbf");
        d.open();
        d.append();
        d.setString("NUMEPRENUM", "SUBIECT NOU");
        d.setString("CNP", cnp_);
        d.setDate("DATAEX", handOffDate);
        d.setInteger("NRSTIMULI", 50);
        d.setInteger("CORECTE", 47);
        d.post();
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>(TestDataDir::Content::Demo);
        previousDir_ = QDir::currentPath();
        // The console runs with the demo directory as its current directory.
        QDir::setCurrent(dir_->path());
        messages_.clear();
        scoped_ = std::make_unique<ScopedMessages>(messages_);
        // Reset on each test because listedTheNextDayUnderTheHandOffDate moves the clock forward.
        clock_.setNow(QDateTime(QDate(2026, 3, 10), QTime(23, 59)));
        previousClock_ = setCurrentClock(&clock_);
    }
    void cleanup() {
        // Undone in the reverse order of init.
        setCurrentClock(previousClock_);
        scoped_.reset();
        QDir::setCurrent(previousDir_);
    }

    void listedTheNextDayUnderTheHandOffDate() {
        Console console;
        TAlbatrossForma* battery = console.albatrossForma();
        reachTesting(console);
        // Listing is disabled until the testing is terminated.
        QVERIFY(!child<QPushButton>(battery, "ButonListare")->isEnabled());
        storeTr(QDate(2026, 3, 10));

        // Five minutes past midnight: the clock is now on the 11th, while the data carry the 10th.
        clock_.setNow(QDateTime(QDate(2026, 3, 11), QTime(0, 5)));
        BatteryTesting::click(battery, "ButonTerminareTestare");
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.texts().join('\n')));
        QVERIFY(child<QPushButton>(battery, "ButonListare")->isEnabled());
        BatteryTesting::click(battery, "ButonListare");

        TListareSoferiForma* window = console.listareSoferiForma();
        QVERIFY(window->isVisible());
        const QString text = window->box()->toPlainText();
        // The date is printed as 3/10/26, the short form of the en_US locale main sets, and it is
        // the hand-off date, not the day of listing.
        QVERIFY2(text.contains("SUBIECT NOU     Data examinarii   3/10/26\nLoc munca PERSOANA FIZICA"),
                 qPrintable(text));
        QVERIFY2(text.contains("               REZULTATE TEST TIMP REACTIE \n\nNr. stimuli:   50"), qPrintable(text));
        QVERIFY(text.contains("\n              47                  0"));
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.texts().join('\n')));
    }

    void listingStaysDisabledAfterAFailedWrite() {
        Console console;
        TAlbatrossForma* battery = console.albatrossForma();
        reachTesting(console);
        // Without the session table, terminating posts exactly one message and listing stays
        // disabled.
        QVERIFY(QFile::remove(dir_->filePath("SerieSoferi.db")));
        BatteryTesting::click(battery, "ButonTerminareTestare");
        QCOMPARE(messages_.texts(),
                 QStringList{"Tabelul cu datele personale din sesiunea curenta de lucru este alterat"});
        QVERIFY(!child<QPushButton>(battery, "ButonListare")->isEnabled());
    }
};

int main(int argc, char* argv[]) {
    // Set before QApplication is made so the application takes this locale for its dates.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication app(argc, argv);
    TestExaminationListing test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_examinationlisting.moc"
