/*
 * Drives the activity types dialog over a fixture's dictionary files and checks what ends up in
 * them and in the shared selection. The dialog is built on selection_ and codes_, and after it
 * closes the cases read both. Those fields are cleared in init and must outlive the dialog, which
 * cleanup destroys first. Pure code choice is checked directly through NewActivityCode::choose.
 * The dialog cases use the same path each time: build the fixture, then the dialog, show it, act
 * through the panel, then compare table rows, list texts, messages and signals.
 */
#include "DictionaryTesting.h"
#include "dictionaries/NewActivityCode.h"
#include "dictionaries/TTipActivitateForma.h"
#include "domain/ActivityCodes.h"

#include <QFile>
#include <QListWidget>
#include <QSignalSpy>

// The activity types dialog: the codes new activity types get and keep, the activities chosen for one reason with
// their own codes, and the code table rebuilt on the way out.
class TestActivities : public QObject {
    Q_OBJECT

    std::unique_ptr<DictionaryFixture> fx_;
    // The dialog fills this with the chosen names and codes, one slot per reason, and the cases
    // read it after the dialog closes.
    ReasonSelection selection_;
    // Receives the rebuilt code table when the dialog closes; closingRebuildsTheCodeTable compares
    // it with column 0 of TipActivitate.db.
    QStringList codes_;
    // Declared after fx_ but reset before it in cleanup, so the dialog never outlives the files it
    // reads.
    std::unique_ptr<TTipActivitateForma> dialog_;

    DictionaryPanel* panel() { return dialog_->panel(); }
    QListWidget* list(const char* name) { return child<QListWidget>(dialog_.get(), name); }
    // Collects item texts in row order, so two equal entries show up twice, as in
    // chosenActivitiesKeepTheirOwnCodes.
    static QStringList texts(QListWidget* l) {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    // The fixture is made before the dialog so the dialog reads its files. The reason is 1-based:
    // openFor(2) shows ListaActivit2 and fills selection slot 1.
    void openFor(int reason, TestDataDir::Content content = TestDataDir::Content::Installation) {
        fx_ = std::make_unique<DictionaryFixture>(content);
        dialog_ = std::make_unique<TTipActivitateForma>(selection_, codes_);
        dialog_->setMotivCurent(reason);
        showDialog(*dialog_);
    }
    // Insert, type, then post, so the row is written before the helper returns.
    void insertType(const QString& name) {
        navigate(panel(), "navInsert");
        typeName(panel(), name);
        navigate(panel(), "navPost");
    }
    // A double-click on a grid row adds that activity to the current reason's lists.
    void choose(const QString& name) { doubleClickRow(panel(), rowOf(panel(), name)); }

private slots:
    // The selection and code list are shared across cases, so each case starts from empty ones.
    void init() {
        selection_.clear();
        codes_.clear();
    }
    // Dialog first, then fixture, so no dialog outlives its files.
    void cleanup() {
        dialog_.reset();
        fx_.reset();
    }

    // Held and archived are strings whose characters are codes. An empty expected value means no
    // code is free.
    void firstFreeCode_data() {
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("archived");
        QTest::addColumn<QString>("expected");
        const QString all = ActivityCodes::sequence();
        QTest::newRow("nothing held") << ""
                                      << ""
                                      << "0";
        QTest::newRow("a gap is filled") << "0134"
                                         << ""
                                         << "2";
        QTest::newRow("archived codes are passed over") << "012"
                                                        << "345"
                                                        << "6";
        // With the first 26 codes of the sequence held, the next free code is R, so Q never
        // follows P.
        QTest::newRow("no Q after P") << all.left(26) << ""
                                      << "R";
        // Every code but 7 is held and 7 is only archived, so the archived 7 is handed out instead
        // of nothing.
        QTest::newRow("an archived code when nothing else is left") << QString(all).remove('7') << "7"
                                                                    << "7";
        // Every code held and none archived leaves nothing to give, so an empty string is
        // expected.
        QTest::newRow("every code held") << all << ""
                                         << "";
    }
    void firstFreeCode() {
        QFETCH(QString, held);
        QFETCH(QString, archived);
        QFETCH(QString, expected);
        // Turns each string into a set of its characters, so "0134" becomes {0,1,3,4} and any
        // repeats collapse.
        const auto set = [](const QString& s) { return QSet<QChar>(s.begin(), s.end()); };
        QCOMPARE(NewActivityCode::choose(set(held), set(archived)), expected);
    }

    void newTypeCodes_data() {
        QTest::addColumn<int>("existing");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << 0 << "0";
        QTest::newRow("eleventh") << 10 << "A";
        QTest::newRow("twenty-seventh") << 26 << "R";
    }
    void newTypeCodes() {
        QFETCH(int, existing);
        QFETCH(QString, expected);
        fx_ = std::make_unique<DictionaryFixture>();
        QList<QPair<QVariant, QString>> rows;
        // Rows 1..existing take codeAt(i) for their codes, so the new type must take the code
        // right after the last one used.
        for (int i = 1; i <= existing; ++i)
            rows << qMakePair(QVariant(ActivityCodes::codeAt(i)), QStringLiteral("ACTIVITATE %1").arg(i));
        // Filled before the dialog is built, so the dialog lists these rows.
        fillDictionary("TipActivitate.db", rows);
        dialog_ = std::make_unique<TTipActivitateForma>(selection_, codes_);
        showDialog(*dialog_);

        insertType("ACTIVITATE NOUA");
        QVERIFY(fx_->messages.isEmpty());
        const QList<QStringList> after = tableRows("TipActivitate.db");
        QCOMPARE(after.size(), existing + 1);
        // The new type is appended as the last table row, with its code in column 0.
        QCOMPARE(after.last(), (QStringList{expected, "ACTIVITATE NOUA"}));
        QCOMPARE(currentText(panel()), QStringLiteral("ACTIVITATE NOUA"));
    }

    // On the demonstration data the archive holds the codes 0, 1, 2, 3, A and C.
    void codesStayWithTheirActivityTypes_data() {
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("expected");
        // CATEGORIA B's code is in the archive, so deleting it frees nothing reusable and the new
        // type gets the next free code.
        QTest::newRow("an archived code is not given again") << "CATEGORIA B"
                                                             << "F";
        // CATEGORIA CE's code is not archived, so after the delete it is free again and is taken
        // as 4, the first code neither held nor archived.
        QTest::newRow("a code no examination used is") << "CATEGORIA CE"
                                                       << "4";
    }
    void codesStayWithTheirActivityTypes() {
        QFETCH(QString, deleted);
        QFETCH(QString, expected);
        openFor(1, TestDataDir::Content::Demo);
        QList<QStringList> kept = tableRows("TipActivitate.db");
        // Builds the expected table: every demo row except the deleted one, in the same order.
        kept.erase(std::remove_if(kept.begin(), kept.end(), [&](const QStringList& r) { return r[1] == deleted; }),
                   kept.end());
        // The demo data holds 15 activity types, 14 once one is removed.
        QCOMPARE(kept.size(), 14);

        clickRow(panel(), rowOf(panel(), deleted));
        navigate(panel(), "navDelete");
        // The delete reaches the table at once, with no post.
        QCOMPARE(tableRows("TipActivitate.db"), kept);
        insertType("CATEGORIA NOUA");
        QVERIFY(fx_->messages.isEmpty());
        QCOMPARE(tableRows("TipActivitate.db"), (kept + QList<QStringList>{{expected, "CATEGORIA NOUA"}}));

        // An edited activity type keeps its code too.
        clickRow(panel(), rowOf(panel(), "TAXIMETRIST"));
        typeName(panel(), "TAXIMETRIST AUTORIZAT");
        navigate(panel(), "navPost");
        // Renaming keeps the code column untouched: TAXIMETRIST stays C.
        QVERIFY(tableRows("TipActivitate.db").contains(QStringList{"C", "TAXIMETRIST AUTORIZAT"}));
    }

    void chosenActivitiesKeepTheirOwnCodes() {
        openFor(2);
        // For reason 2 only the second pair of lists is shown.
        QVERIFY(!list("ListaActivit1")->isVisible());
        QVERIFY(list("ListaActivit2")->isVisible());
        // A contains search, not a begins-with one, narrows the grid to one row.
        search(*dialog_, "TAXI", false);
        QCOMPARE(gridTexts(panel()), QStringList{"TAXIMETRIST"});
        choose("TAXIMETRIST");
        // A right click on the grid brings back every row, so CATEGORIA B can be found.
        QTest::mouseClick(panel()->grid()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        choose("CATEGORIA B");
        choose("CATEGORIA B"); // nothing stops a second choice of the same activity
        QCOMPARE(texts(list("ListaActivit2")), (QStringList{"TAXIMETRIST", "CATEGORIA B", "CATEGORIA B"}));
        // The code list runs parallel to the name list, one code per entry, repeats included.
        QCOMPARE(texts(list("ListaIndex2")), (QStringList{"C", "1", "1"}));

        // A right click removes an entry and its code together.
        QListWidget* names = list("ListaActivit2");
        // A right click on the second entry removes one of the two CATEGORIA B entries and its
        // code at the same index.
        QTest::mouseClick(names->viewport(), Qt::RightButton, {}, names->visualItemRect(names->item(1)).center());
        QCOMPARE(texts(list("ListaActivit2")), (QStringList{"TAXIMETRIST", "CATEGORIA B"}));
        QCOMPARE(texts(list("ListaIndex2")), (QStringList{"C", "1"}));

        QSignalSpy chosen(dialog_.get(), &TTipActivitateForma::activitiesChosen);
        // The finish button enables after a delay, so QTRY polls instead of checking once.
        QTRY_VERIFY(child<QPushButton>(dialog_.get(), "finishButton")->isEnabled());
        clickButton(dialog_.get(), "finishButton");
        // Reason 2 writes slot 1; slot 0 stays empty.
        QCOMPARE(selection_.activityNames[1], (QStringList{"TAXIMETRIST", "CATEGORIA B"}));
        QCOMPARE(selection_.activityCodes[1], (QStringList{"C", "1"}));
        QVERIFY(selection_.activityNames[0].isEmpty());
        QCOMPARE(chosen.count(), 1);
        // The signal carries 1 for reason 2, the same index as the slot it filled.
        QCOMPARE(chosen.first().first().toInt(), 1);
    }

    // Each row is named after the caption of the button that closes the dialog.
    void closingRebuildsTheCodeTable_data() {
        QTest::addColumn<bool>("finish");
        QTest::newRow("AM TERMINAT") << true;
        QTest::newRow("Renunt sa selectez") << false;
    }
    void closingRebuildsTheCodeTable() {
        QFETCH(bool, finish);
        openFor(1);
        // Earlier lists for reason 1, so the cases can tell whether closing replaced them.
        selection_.activityNames[0] = QStringList{"CATEGORIA D"};
        selection_.activityCodes[0] = QStringList{"5"};
        // Deleting CATEGORIA B frees its code 1, so the type inserted next takes 1, as checked
        // further down.
        clickRow(panel(), rowOf(panel(), "CATEGORIA B"));
        navigate(panel(), "navDelete");
        insertType("CATEGORIA NOUA");
        QSignalSpy chosen(dialog_.get(), &TTipActivitateForma::activitiesChosen);
        QPushButton* finishButton = child<QPushButton>(dialog_.get(), "finishButton");
        // After 600 ms with nothing chosen, the finish button is still disabled.
        QTest::qWait(600);
        QVERIFY(!finishButton->isEnabled());
        choose("CATEGORIA A");
        if (finish) {
            QTRY_VERIFY(finishButton->isEnabled());
            clickButton(dialog_.get(), "finishButton");
        } else {
            clickButton(dialog_.get(), "giveUpButton");
        }
        QVERIFY(!dialog_->isVisible());

        const QList<QStringList> types = tableRows("TipActivitate.db");
        // Whichever button closes the dialog, Activitati.db is rebuilt as a copy of
        // TipActivitate.db, and codes_ gets its code column.
        QCOMPARE(tableRows("Activitati.db"), types);
        QCOMPARE(codes_, tableColumn("TipActivitate.db", 0));
        QVERIFY(types.contains(QStringList{"1", "CATEGORIA NOUA"}));
        // Giving up leaves the battery's lists as they were.
        QCOMPARE(selection_.activityNames[0], finish ? QStringList{"CATEGORIA A"} : QStringList{"CATEGORIA D"});
        QCOMPARE(selection_.activityCodes[0], finish ? QStringList{"0"} : QStringList{"5"});
        // Both ways out emit activitiesChosen exactly once.
        QCOMPARE(chosen.count(), 1);
    }

    void unreadableDictionaryIsReported() {
        fx_ = std::make_unique<DictionaryFixture>();
        // The dictionary file is deleted before the dialog opens, so its first read fails.
        QVERIFY(QFile::remove(fx_->dir.filePath("TipActivitate.db")));
        dialog_ = std::make_unique<TTipActivitateForma>(selection_, codes_);
        showDialog(*dialog_);
        // The failure shows as ReadErrorText and the grid stays empty instead of the dialog
        // failing.
        QVERIFY(fx_->messages.texts().contains(TTipActivitateForma::ReadErrorText));
        QVERIFY(gridTexts(panel()).isEmpty());
    }
};

// Builds a QApplication and runs every private slot above, calling init and cleanup around each.
QTEST_MAIN(TestActivities)
#include "tst_activities.moc"
