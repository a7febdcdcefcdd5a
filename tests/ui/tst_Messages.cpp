/*
 * Tests the Messages service in two forms. RecordingMessages logs every call and answers questions
 * from a queue of scripted answers, then from a default. QtMessages shows real modal QMessageBox
 * dialogs. For the on-screen tests, a polling QTimer is started before the blocking call. Once a
 * box becomes the active modal widget, the timer reads what it shows and clicks a button, which
 * lets the blocking call return. messages() is the process-wide service, and ScopedMessages
 * replaces it for the length of a scope.
 */
#include "ui/Messages.h"
#include "ui/QtMessages.h"
#include "ui/RecordingMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using Kind = Messages::Kind;
// Registering Kind lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Messages::Kind)

namespace {

// Holds what the polling timer read from the box. parentedToActiveWindow records whether the box's
// parent was the widget the test expected.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool parentedToActiveWindow = false;
};

// Waits for the modal box, notes what it shows and presses the button captioned `press`.
void answerBoxWith(const QString& press, SeenBox& seen, QWidget* expectedParent) {
    // The timer has no parent. It calls deleteLater on itself once it finds a box.
    auto* poll = new QTimer;
    // `seen` is captured by reference. That works because the caller is still blocked in the box
    // when the timer fires.
    QObject::connect(poll, &QTimer::timeout, [poll, press, &seen, expectedParent] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until a modal box exists, each 10 ms tick does nothing.
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.parentedToActiveWindow = box->parentWidget() == expectedParent;
        // Every caption is recorded in the box's own order, and the test sorts them afterwards.
        // The button whose caption equals `press` is clicked, which closes the box.
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            if (button->text() == press)
                button->click();
        }
    });
    poll->start(10);
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    // The box title is checked against this application name.
    void initTestCase() { QApplication::setApplicationName("Albatross"); }

    // The two scripted answers go to the first two questions in order. The third question finds
    // the script used up and gets the default.
    void recordingAnswersFromScriptThenDefault() {
        RecordingMessages recorder;
        recorder.answerNext(true);
        recorder.answerNext(false);
        recorder.setDefaultAnswer(true);

        // Calls go through the Messages base reference, so the recorder is used the way callers
        // use the interface.
        Messages& service = recorder;
        service.information("Nu aveti interfata!");
        QCOMPARE(service.question("Faceti salvare ?"), true);
        QCOMPARE(service.question("Fisierul exista! Scrieti peste el?", Kind::Information), false);
        QCOMPARE(service.question("Inca o data?"), true); // script used up: the default answer
        service.warning("Atentie");
        // Beeps are only counted: the expected list below holds five entries and no beeps.
        service.beep();
        service.beep();

        // Judging by the values, the fields are the kind, whether it was a question, the text and
        // the answer. information() is logged as Information, and question() without a kind as
        // Confirmation.
        const QList<RecordingMessages::Entry> expected{
            {Kind::Information, false, "Nu aveti interfata!", false},
            {Kind::Confirmation, true, "Faceti salvare ?", true},
            {Kind::Information, true, "Fisierul exista! Scrieti peste el?", false},
            {Kind::Confirmation, true, "Inca o data?", true},
            {Kind::Warning, false, "Atentie", false},
        };
        QCOMPARE(recorder.entries(), expected);
        QCOMPARE(recorder.last().text, QString("Atentie"));
        QCOMPARE(recorder.questions(),
                 QStringList({"Faceti salvare ?", "Fisierul exista! Scrieti peste el?", "Inca o data?"}));
        QCOMPARE(recorder.beeps(), 2);

        // The answer queued here is still there after clear(), which empties the entries and the
        // beep count.
        recorder.answerNext(false);
        recorder.clear();
        QVERIFY(recorder.isEmpty());
        QCOMPARE(recorder.beeps(), 0);
        QCOMPARE(recorder.last().text, QString());
        QCOMPARE(recorder.question("Dupa golire"), false); // the scripted answer survived clear()
    }

    void processServiceCanBeReplaced() {
        // By default messages() is a QtMessages. ScopedMessages sends calls to the recorder only
        // inside its scope, and afterwards the same object is back.
        Messages* onScreen = &messages();
        QVERIFY(dynamic_cast<QtMessages*>(onScreen));
        RecordingMessages recorder;
        {
            ScopedMessages scope(recorder);
            messages().error("Eroare la deschiderea tabelei");
        }
        QCOMPARE(recorder.texts(), QStringList{"Eroare la deschiderea tabelei"});
        QCOMPARE(&messages(), onScreen);
    }

    void boxOnScreen_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("expectedAnswer");
        QTest::addColumn<int>("expectedIcon");
        QTest::addColumn<QStringList>("expectedButtons");

        const QStringList ok{"OK"};
        const QStringList yesNo{"Da", "Nu"};
        QTest::newRow("information") << false << Kind::Information << "OK" << false << int(QMessageBox::Information)
                                     << ok;
        QTest::newRow("plain") << false << Kind::Plain << "OK" << false << int(QMessageBox::NoIcon) << ok;
        QTest::newRow("warning") << false << Kind::Warning << "OK" << false << int(QMessageBox::Warning) << ok;
        QTest::newRow("error") << false << Kind::Error << "OK" << false << int(QMessageBox::Critical) << ok;
        QTest::newRow("question answered Da")
            << true << Kind::Confirmation << "Da" << true << int(QMessageBox::Question) << yesNo;
        QTest::newRow("question answered Nu")
            << true << Kind::Confirmation << "Nu" << false << int(QMessageBox::Question) << yesNo;
        QTest::newRow("question with information icon")
            << true << Kind::Information << "Da" << true << int(QMessageBox::Information) << yesNo;
    }

    void boxOnScreen() {
        QFETCH(bool, question);
        QFETCH(Kind, kind);
        QFETCH(QString, press);
        QFETCH(bool, expectedAnswer);
        QFETCH(int, expectedIcon);
        QFETCH(QStringList, expectedButtons);

        // A visible, active top-level window is set up because the box must take it as its parent.
        QWidget screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        QtMessages service;
        SeenBox seen;
        // The Romanian letters and the double space check that the text reaches the box unchanged.
        const QString text = QStringLiteral("Nu aţi introdus  parola corectă!");
        // The answerer is armed before the call because ask and show block until the box is
        // closed.
        answerBoxWith(press, seen, &screen);
        bool answer = false;
        if (question)
            answer = service.ask(kind, text);
        else
            service.show(kind, text);

        QCOMPARE(answer, expectedAnswer);
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.title, QString("Albatross"));
        QCOMPARE(int(seen.icon), expectedIcon);
        // Sorting makes the comparison independent of the order in which the box lists its
        // buttons.
        seen.buttons.sort();
        QCOMPARE(seen.buttons, expectedButtons);
        QVERIFY(seen.parentedToActiveWindow);
    }

    // A box opens in the middle of the window it speaks for, wherever that window is, whether or not the window
    // manager made it active; a window near the screen's edge still gets its box whole on the screen.
    void boxCentredOnItsWindow_data() {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<bool>("activate");
        QTest::newRow("top-left, active") << QRect(0, 0, 500, 360) << true;
        QTest::newRow("lower right, active") << QRect(260, 200, 500, 360) << true;
        QTest::newRow("lower right, never activated") << QRect(260, 200, 500, 360) << false;
    }
    void boxCentredOnItsWindow() {
        QFETCH(QRect, window);
        QFETCH(bool, activate);
        QWidget screen;
        screen.setGeometry(window);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        if (activate) {
            QApplication::setActiveWindow(&screen);
            QVERIFY(QTest::qWaitForWindowActive(&screen));
        } else {
            // With no active window, the box must still find `screen` as its parent, as checked
            // below.
            QApplication::setActiveWindow(nullptr);
        }

        QRect box;
        QWidget* parent = nullptr;
        auto* poll = new QTimer;
        // Every local is captured by reference. The lambda only runs while information() is
        // blocking inside this function.
        QObject::connect(poll, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The test also waits for the box to be visible, since its frame geometry is read only
            // once it is shown.
            if (!shown || !shown->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            box = shown->frameGeometry();
            parent = shown->parentWidget();
            // The box from information() is clicked on its first button, which closes it.
            shown->buttons().constFirst()->click();
        });
        poll->start(10);
        QtMessages().information(QStringLiteral("Testul TR ruleaza inca. Terminati testul inainte de a incheia "
                                                "testarea."));

        QCOMPARE(parent, &screen);
        QVERIFY(!box.isEmpty());
        // The centres of the two frames are compared, so the box's own size doesn't matter. They
        // must agree within one pixel on each axis.
        const QPoint offset = box.center() - screen.frameGeometry().center();
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QStringLiteral("box %1,%2 %3x%4 off the window's centre by %5,%6")
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())
                                .arg(offset.x())
                                .arg(offset.y())));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_Messages.moc"
