/*
 * Drives the console through its screens with simulated keys and clicks: the title screen, the
 * second screen, then the program menu with its documentation pages, the test battery and the
 * finish button. Each test function gets a fresh data directory made current, a RecordingMessages
 * sink installed through ScopedMessages, and a started Console. Cleanup tears these down in the
 * reverse order and checks that no window was left open. Messages shown by the code under test
 * land in messages_, and answers to its questions are queued before each click with answerNext.
 * The backup program is a shell script that appends one line per start, so starts can be counted
 * from a file.
 */
#include "battery/TAlbatrossForma.h"
#include "shell/Console.h"
#include "shell/TADouaForma.h"
#include "shell/TPrimaForma.h"
#include "shell/TProgramForma.h"
#include "support/LeftoverWindows.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The console from its title screen to the main menu and out.
class TestShell : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    // Collects every message and question the console shows; cleared at each init so checks see
    // only the current test's output.
    RecordingMessages messages_;
    // Keeps messages_ installed as the message sink while it lives; cleanup resets it only after
    // the console is gone, so the console's own teardown still reports into messages_.
    std::unique_ptr<ScopedMessages> scoped_;
    std::unique_ptr<Console> console_;
    // The working directory from before init, restored in cleanup so later tests do not run inside
    // a deleted directory.
    QString previousDir_;

    // Looks up a menu button by object name on the program screen; findChild gives null when no
    // child has that name.
    QPushButton* menuButton(const char* name) {
        return console_->programForma()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // A stand-in for the backup program: it notes each start in its working directory.
    void installBackupProgram() {
        QFile f(dir_->filePath("Oriole"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The script writes through a relative path, so each start adds one line to oriole-ran.txt
        // in its working directory, which is the test directory made current in init.
        f.write("#!/bin/sh\necho started >> oriole-ran.txt\n");
        f.close();
        // Owner execute permission is what lets the console start the file as a program; the
        // permissions are replaced as a whole, not added to.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    int backupRuns() {
        QFile f(dir_->filePath("oriole-ran.txt"));
        // No file yet means the script never ran, so zero starts.
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        // One line per start: two starts leave two newline characters, giving 2.
        return int(f.readAll().count('\n'));
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        previousDir_ = QDir::currentPath();
        // Made current so that relative paths, such as the script's output file, land in the test
        // directory.
        QDir::setCurrent(dir_->path());
        messages_.clear();
        scoped_ = std::make_unique<ScopedMessages>(messages_);
        console_ = std::make_unique<Console>();
        console_->start();
    }
    void cleanup() {
        // The console goes first, while the message sink and the test directory still exist.
        console_.reset();
        scoped_.reset();
        QDir::setCurrent(previousDir_);
        QCOMPARE(leftoverWindows(), QStringList{}); // the console's screens took every window they made with them
    }

    // Only Return on the title screen and Enter on the second screen move forward; letters,
    // Escape, F1, Space and F10 leave the next screen hidden.
    void onlyEnterMovesOn() {
        TPrimaForma* title = console_->primaForma();
        QVERIFY(title->isVisible());
        for (Qt::Key key : {Qt::Key_A, Qt::Key_Escape, Qt::Key_F1, Qt::Key_Space})
            QTest::keyClick(title, key);
        QVERIFY(!console_->aDouaForma()->isVisible());
        QTest::keyClick(title, Qt::Key_Return);
        QVERIFY(console_->aDouaForma()->isVisible());

        for (Qt::Key key : {Qt::Key_X, Qt::Key_Escape, Qt::Key_F10})
            QTest::keyClick(console_->aDouaForma(), key);
        QVERIFY(!console_->programForma()->isVisible());
        QTest::keyClick(console_->aDouaForma(), Qt::Key_Enter); // the keypad's Enter too
        QVERIFY(console_->programForma()->isVisible());
        QVERIFY(menuButton("ColorButton2")->isEnabled()); // designed disabled, enabled on every showing
        // Accepts either Butonel holding the focus or no widget focused at all.
        QVERIFY(menuButton("Butonel")->hasFocus() || !QApplication::focusWidget());
    }

    void documentationPageShowsAndHides() {
        // The installation's own page reads as written.
        console_->programForma()->showScreen();
        // ColorButton2 opens the page shipped with the installation, whose text must contain the
        // heading checked next.
        QTest::mouseClick(menuButton("ColorButton2"), Qt::LeftButton);
        QVERIFY(console_->programForma()->findChild<RichTextView*>("Editare")->toPlainText().contains(
            QStringLiteral("METODOLOGIE GENERALĂ")));

        QFile page(dir_->filePath("Ghid.rtf"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        // A small RTF page declaring code page 1250; its hex escapes must come out as the letters
        // checked below.
        page.write("{\\rtf1\\ansi\\ansicpg1250 {\\b GHID} metodologic: p\\'e3m\\'e2nt\\par}");
        page.close();
        // Showing the menu again hides the page view, as the next check confirms.
        console_->programForma()->showScreen();
        auto* view = console_->programForma()->findChild<RichTextView*>("Editare");
        QVERIFY(!view->isVisible());
        QTest::mouseClick(menuButton("ColorButton3"), Qt::LeftButton);
        QVERIFY(view->isVisible());
        QVERIFY(view->toPlainText().contains(QStringLiteral("GHID metodologic: pământ")));
        // A click anywhere in the page's viewport closes it.
        QTest::mouseClick(view->viewport(), Qt::LeftButton);
        QVERIFY(!view->isVisible());

        // A page that is not there: the error names the file, the view stays empty until clicked.
        QVERIFY(QFile::remove(dir_->filePath("Producator.rtf")));
        QTest::mouseClick(menuButton("ColorButton4"), Qt::LeftButton);
        QVERIFY(view->isVisible());
        QVERIFY(view->toPlainText().isEmpty());
        // QVERIFY2 prints the message actually shown when it does not name the file.
        QVERIFY2(messages_.last().text.contains("Producator.rtf"), qPrintable(messages_.last().text));
    }

    void testingOpensTheBattery() {
        console_->programForma()->showScreen();
        // The battery screen opens on top of the menu, and its own ButonTerminare closes only the
        // battery.
        QTest::mouseClick(menuButton("ButonExaminarePsihologica"), Qt::LeftButton);
        QVERIFY(console_->albatrossForma()->isVisible());
        QVERIFY(console_->programForma()->isVisible()); // the menu stays below
        QTest::mouseClick(console_->albatrossForma()->findChild<QPushButton*>("ButonTerminare"), Qt::LeftButton);
        QVERIFY(!console_->albatrossForma()->isVisible());
    }

    void finishAsksForTheBackup() {
        console_->programForma()->showScreen();
        QSignalSpy quit(console_.get(), &Console::quitRequested);
        auto* finish = menuButton("ButonTerminare");

        // Yes to the backup question with no script installed: the console reports the missing
        // program and does not quit.
        messages_.answerNext(true); // no backup program yet
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(messages_.questions(), QStringList{"Faceti salvare ?"});
        QCOMPARE(messages_.last().text, QStringLiteral("Nu aveti programul de salvare tabele "));
        QCOMPARE(quit.count(), 0);

        // Installed only now, so the first click above found no program.
        installBackupProgram();
        messages_.answerNext(true);
        QTest::mouseClick(finish, Qt::LeftButton);
        messages_.answerNext(true);
        QTest::mouseClick(finish, Qt::LeftButton);
        // QTRY_COMPARE polls because the script runs as a separate process; each yes starts it
        // once and neither start quits.
        QTRY_COMPARE(backupRuns(), 2); // started twice, the console still running
        QCOMPARE(quit.count(), 0);

        // Declining the backup is the only answer that ends the console: quitRequested fires
        // exactly once.
        messages_.answerNext(false);
        QTest::mouseClick(finish, Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
    }
};

// QTEST_MAIN creates a full application object, which the console's widgets need.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
