#include "DictionaryTesting.h"
#include "dictionaries/TMotivExForma.h"
#include "dictionaries/TTipActivitateForma.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTimer>

// The reasons dialog as the battery uses it: choosing one or two reasons, their activity types through the activity
// types dialog, and what reaches the battery's selection.
class TestReasons : public QObject {
    Q_OBJECT

    std::unique_ptr<DictionaryFixture> fx_;
    ReasonSelection selection_;
    QStringList codes_;
    std::unique_ptr<TMotivExForma> dialog_;

    DictionaryPanel* panel() { return dialog_->panel(); }
    QListWidget* reasons() { return child<QListWidget>(dialog_.get(), "ListaMotive"); }
    QPushButton* selectedButton() { return child<QPushButton>(dialog_.get(), "selectedButton"); }
    QStringList listTexts(QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }
    void chooseReason(const QString& name) { doubleClickRow(panel(), rowOf(panel(), name)); }

    // Double-clicks reason `reason` (0 or 1) and, in the activity types dialog that opens, double-clicks the named
    // activity types, then closes it with "AM TERMINAT".
    void chooseActivities(int reason, const QStringList& activities) {
        TTipActivitateForma* t = dialog_->tipActivitateForma();
        bool ran = false;
        QTimer::singleShot(0, this, [&] {
            ran = true;
            const auto closeAnyway = qScopeGuard([t] {
                if (t->isVisible())
                    t->reject();
            });
            QVERIFY(t->isVisible());
            // It covers the reasons dialog whole: no strip of the one below shows as if it were part of it.
            QVERIFY(t->frameGeometry().contains(dialog_->frameGeometry()));
            QCOMPARE(t->motivCurent(), reason + 1);
            for (const QString& a : activities)
                doubleClickRow(t->panel(), rowOf(t->panel(), a));
            QTRY_VERIFY(child<QPushButton>(t, "finishButton")->isEnabled());
            clickButton(t, "finishButton");
        });
        const QPoint at = reasons()->visualItemRect(reasons()->item(reason)).center();
        QTest::mouseClick(reasons()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(reasons()->viewport(), Qt::LeftButton, {}, at);
        QVERIFY(ran);
        QVERIFY(!t->isVisible());
    }

private slots:
    void init() {
        fx_ = std::make_unique<DictionaryFixture>();
        selection_.clear();
        codes_.clear();
        dialog_ = std::make_unique<TMotivExForma>(selection_, codes_);
        showDialog(*dialog_);
    }
    void cleanup() {
        dialog_.reset();
        fx_.reset();
    }

    void atMostTwoReasons() {
        chooseReason("ANGAJARE");
        chooseReason("ANGAJARE"); // the same reason may be chosen twice
        QCOMPARE(listTexts(reasons()), (QStringList{"ANGAJARE", "ANGAJARE"}));
        QVERIFY(fx_->messages.isEmpty());
        chooseReason("DUPA ACCIDENT");
        QCOMPARE(fx_->messages.count(), 1);
        QCOMPARE(fx_->messages.last().kind, Messages::Kind::Warning);
        QCOMPARE(fx_->messages.last().text, TMotivExForma::TwoReasonsText);
        QCOMPARE(listTexts(reasons()), (QStringList{"ANGAJARE", "ANGAJARE"}));
    }

    void amSelectatWaitsForEveryReasonsActivities() {
        chooseReason("ANGAJARE");
        chooseReason("DUPA ACCIDENT");
        QTest::qWait(600);
        QVERIFY(!selectedButton()->isEnabled());

        chooseActivities(0, {"CATEGORIA A", "CONDUCATOR AUTO TRANSPORT MARFA"});
        QCOMPARE(dialog_->nrMotiveCuActivitati(), 1);
        QTest::qWait(600);
        QVERIFY(!selectedButton()->isEnabled());

        chooseActivities(1, {"TAXIMETRIST"});
        QCOMPARE(dialog_->nrMotiveCuActivitati(), 2);
        QTRY_VERIFY(selectedButton()->isEnabled());
        clickButton(dialog_.get(), "selectedButton");

        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Accepted));
        QCOMPARE(selection_.reasons, (QStringList{"ANGAJARE", "DUPA ACCIDENT"}));
        QCOMPARE(selection_.activityNames[0], (QStringList{"CATEGORIA A", "CONDUCATOR AUTO TRANSPORT MARFA"}));
        QCOMPARE(selection_.activityCodes[0], (QStringList{"0", "A"}));
        QCOMPARE(selection_.activityNames[1], QStringList{"TAXIMETRIST"});
        QCOMPARE(selection_.activityCodes[1], QStringList{"C"});
        // The activity types dialog rebuilt the code table on its way out.
        QCOMPARE(codes_, tableColumn("Activitati.db", 0));
        QCOMPARE(codes_.size(), 15);
    }

    // The reasons dialog made taller than the activity types dialog's own height: the one opened over it grows to
    // cover it, status bar included (chooseActivities checks).
    void activityTypesCoverATallerReasonsDialog() {
        dialog_->resize(780, 595);
        chooseReason("ANGAJARE");
        chooseActivities(0, {"CATEGORIA A"});
        QCOMPARE(dialog_->nrMotiveCuActivitati(), 1);
    }

    void givingUpClearsTheBatterysChoice_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Renunt sa selectez") << false;
        QTest::newRow("Esc") << true;
    }
    void givingUpClearsTheBatterysChoice() {
        QFETCH(bool, escape);
        chooseReason("ANGAJARE");
        chooseActivities(0, {"CATEGORIA B"});
        selection_.reasons = QStringList{"CONTROL PERIODIC"}; // what an earlier choice left
        if (escape)
            QTest::keyClick(dialog_.get(), Qt::Key_Escape);
        else
            clickButton(dialog_.get(), "giveUpButton");
        QVERIFY(!dialog_->isVisible());
        QCOMPARE(dialog_->result(), int(QDialog::Rejected));
        QVERIFY(selection_.reasons.isEmpty());
        QVERIFY(selection_.activityNames[0].isEmpty());
        QVERIFY(selection_.activityCodes[0].isEmpty());
    }

    void aRemovedReasonTakesItsActivityTypes() {
        chooseReason("ANGAJARE");
        chooseReason("DUPA ACCIDENT");
        chooseActivities(0, {"CATEGORIA A"});
        chooseActivities(1, {"CATEGORIA D", "TAXIMETRIST"});

        const QPoint first = reasons()->visualItemRect(reasons()->item(0)).center();
        QTest::mouseClick(reasons()->viewport(), Qt::RightButton, {}, first);
        QCOMPARE(listTexts(reasons()), QStringList{"DUPA ACCIDENT"});
        QCOMPARE(selection_.activityNames[0], (QStringList{"CATEGORIA D", "TAXIMETRIST"}));
        QCOMPARE(selection_.activityCodes[0], (QStringList{"5", "C"}));
        QVERIFY(selection_.activityNames[1].isEmpty());
        QCOMPARE(dialog_->nrMotiveCuActivitati(), 1);
        QTRY_VERIFY(selectedButton()->isEnabled());
        clickButton(dialog_.get(), "selectedButton");
        QCOMPARE(selection_.reasons, QStringList{"DUPA ACCIDENT"});
    }

    void showingForgetsAnEarlierChoicesActivityTypes() {
        chooseReason("ANGAJARE");
        chooseActivities(0, {"CATEGORIA A"});
        QTRY_VERIFY(selectedButton()->isEnabled());
        clickButton(dialog_.get(), "selectedButton");
        QCOMPARE(selection_.activityNames[0], QStringList{"CATEGORIA A"});

        // A new choice of two reasons, with activity types for the second only, is not complete.
        showDialog(*dialog_);
        QVERIFY(reasons()->count() == 0);
        QVERIFY(selection_.activityNames[0].isEmpty());
        chooseReason("CONTROL PERIODIC");
        chooseReason("DUPA ACCIDENT");
        chooseActivities(1, {"CATEGORIA C"});
        QCOMPARE(dialog_->nrMotiveCuActivitati(), 1);
        QTest::qWait(600);
        QVERIFY(!selectedButton()->isEnabled());
    }
};

QTEST_MAIN(TestReasons)
#include "tst_reasons.moc"
