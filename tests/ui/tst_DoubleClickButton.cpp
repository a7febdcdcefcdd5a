/*
 * Checks that DoubleClickButton reacts only to left-button double clicks. One spy counts
 * doubleClicked, while the spies on clicked and pressed must stay at zero for every gesture, so it
 * never acts as an ordinary push button. Each gesture is written as space-separated steps in the
 * data table.
 */
#include "ui/DoubleClickButton.h"

#include <QSignalSpy>
#include <QtTest>

class TestDoubleClickButton : public QObject {
    Q_OBJECT

private slots:
    void actsOnlyOnDoubleClick_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("expectedDoubleClicks");
        QTest::newRow("single click") << "click" << 0;
        QTest::newRow("two separate clicks") << "click click" << 0;
        QTest::newRow("double click") << "double" << 1;
        QTest::newRow("two double clicks") << "double double" << 2;
        QTest::newRow("right double click") << "right-double" << 0;
    }

    void actsOnlyOnDoubleClick() {
        QFETCH(QString, gesture);
        QFETCH(int, expectedDoubleClicks);

        DoubleClickButton button("Motiv");
        button.resize(120, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QSignalSpy doubleClicks(&button, &DoubleClickButton::doubleClicked);
        QSignalSpy clicks(&button, &QPushButton::clicked);
        QSignalSpy presses(&button, &QPushButton::pressed);

        for (const QString& step : gesture.split(u' ')) {
            // Any step other than "click" or "double" is sent as a right-button double click.
            if (step == "click")
                QTest::mouseClick(&button, Qt::LeftButton);
            else if (step == "double")
                QTest::mouseDClick(&button, Qt::LeftButton);
            else
                QTest::mouseDClick(&button, Qt::RightButton);
            // Pending events are processed between steps, so each step is delivered before the
            // next one starts.
            QTest::qWait(1);
        }

        QCOMPARE(doubleClicks.count(), expectedDoubleClicks);
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(presses.count(), 0);
        // No gesture may leave the button drawn as held down.
        QVERIFY(!button.isDown());
    }
};

QTEST_MAIN(TestDoubleClickButton)
#include "tst_DoubleClickButton.moc"
