#include "ui/Messages.h"
#include "ui/QtMessages.h"
#include "ui/RecordingMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

using Kind = Messages::Kind;
Q_DECLARE_METATYPE(Messages::Kind)

namespace {

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool parentedToActiveWindow = false;
};

// Waits for the modal box, notes what it shows and presses the button captioned `press`.
void answerBoxWith(const QString& press, SeenBox& seen, QWidget* expectedParent) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, press, &seen, expectedParent] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.parentedToActiveWindow = box->parentWidget() == expectedParent;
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
    void initTestCase() { QApplication::setApplicationName("Albatross"); }

    void recordingAnswersFromScriptThenDefault() {
        RecordingMessages recorder;
        recorder.answerNext(true);
        recorder.answerNext(false);
        recorder.setDefaultAnswer(true);

        Messages& service = recorder;
        service.information("Nu aveti interfata!");
        QCOMPARE(service.question("Faceti salvare ?"), true);
        QCOMPARE(service.question("Fisierul exista! Scrieti peste el?", Kind::Information), false);
        QCOMPARE(service.question("Inca o data?"), true); // script used up: the default answer
        service.warning("Atentie");
        service.beep();
        service.beep();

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

        recorder.answerNext(false);
        recorder.clear();
        QVERIFY(recorder.isEmpty());
        QCOMPARE(recorder.beeps(), 0);
        QCOMPARE(recorder.last().text, QString());
        QCOMPARE(recorder.question("Dupa golire"), false); // the scripted answer survived clear()
    }

    void processServiceCanBeReplaced() {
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

        QWidget screen;
        screen.show();
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));

        QtMessages service;
        SeenBox seen;
        const QString text = QStringLiteral("Nu aţi introdus  parola corectă!");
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
        seen.buttons.sort();
        QCOMPARE(seen.buttons, expectedButtons);
        QVERIFY(seen.parentedToActiveWindow);
    }
};

QTEST_MAIN(TestMessages)
#include "tst_Messages.moc"
