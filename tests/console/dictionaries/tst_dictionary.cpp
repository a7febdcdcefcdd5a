/*
 * Drives the behaviour shared by dictionary dialogs, mostly on the reasons dialog and, for the row
 * limits, also on the activity types dialog. Each case gets a fresh DictionaryFixture in init and
 * sees its effects by reading the table files back, by reading the messages the fixture collects,
 * and by the panel's writing state. A write begins with an insert, an edit or typing, and ends
 * with a post or cancel; while one is pending, navigation and search are refused. One case skips
 * the dialog and drives DictionaryDataSet from two threads on one directory, to show that numbered
 * posts never share a number.
 */
#include "DictionaryTesting.h"
#include "dictionaries/DictionaryDataSet.h"
#include "dictionaries/TMotivExForma.h"
#include "dictionaries/TTipActivitateForma.h"
#include "domain/ActivityCodes.h"
#include "tables/DatabaseError.h"

#include <QCheckBox>
#include <QFile>
#include <QStatusTipEvent>

#include <mutex>
#include <thread>

// What every dictionary dialog does, driven on the reasons dialog (and, for the limits, the activity types
// dialog): numbering new rows, limits, search, the refusal while a write is pending, edit, delete, hints.
class TestDictionary : public QObject {
    Q_OBJECT

    std::unique_ptr<DictionaryFixture> fx_;
    // Passed by reference to each TMotivExForma; init clears it before every case.
    ReasonSelection selection_;
    QStringList codes_;
    std::unique_ptr<TMotivExForma> dialog_;

    DictionaryPanel* panel() { return dialog_->panel(); }
    // The fixture from init must exist already, since the dialog reads its directory when shown.
    void openDialog() {
        dialog_ = std::make_unique<TMotivExForma>(selection_, codes_);
        showDialog(*dialog_);
    }
    // Insert, type, post: the row is written before this returns unless a refusal or error leaves
    // it pending.
    void insertReason(const QString& name) {
        navigate(panel(), "navInsert");
        typeName(panel(), name);
        navigate(panel(), "navPost");
    }

private slots:
    // A fresh fixture per case, so tables changed by one case never reach the next.
    void init() {
        fx_ = std::make_unique<DictionaryFixture>();
        selection_.clear();
    }
    void cleanup() {
        dialog_.reset();
        fx_.reset();
    }

    // The new number comes from the last row in table order plus one, not from the largest number:
    // {7, 2} gives 3.
    void newReasonTakesLastRowNumberPlusOne_data() {
        QTest::addColumn<QList<int>>("existing"); // NrCrt of the rows, in table order
        QTest::addColumn<int>("expected");
        QTest::newRow("empty dictionary") << QList<int>{} << 1;
        QTest::newRow("numbered in order") << QList<int>{1, 2, 3} << 4;
        QTest::newRow("last in table order, not the largest") << QList<int>{7, 2} << 3;
    }
    void newReasonTakesLastRowNumberPlusOne() {
        QFETCH(QList<int>, existing);
        QFETCH(int, expected);
        QList<QPair<QVariant, QString>> rows;
        // Each row gets the number n and the name "MOTIV n", in list order.
        for (int n : existing)
            rows << qMakePair(QVariant(n), QStringLiteral("MOTIV %1").arg(n));
        fillDictionary("MotivEx.db", rows);
        openDialog();

        insertReason("REEXAMINARE");
        QVERIFY(fx_->messages.isEmpty());
        // The new row is the last in the table, with its number as text in column 0.
        QCOMPARE(tableRows("MotivEx.db").last(), (QStringList{QString::number(expected), "REEXAMINARE"}));
        // A successful post ends the writing state.
        QVERIFY(!panel()->inScriere());
        QCOMPARE(currentText(panel()), QStringLiteral("REEXAMINARE"));
        // And the next one follows it.
        insertReason("AVIZ NOU");
        // The second insert reads the number the first just wrote, so it gets expected + 1.
        QCOMPARE(tableRows("MotivEx.db").last(), (QStringList{QString::number(expected + 1), "AVIZ NOU"}));
        QCOMPARE(gridTexts(panel()).size(), existing.size() + 2);
    }

    // Two stations adding to one dictionary at the same moment never take one number: the last number is read
    // inside the table's write. (Two threads here, each with its own rows and connections, as two consoles.)
    void twoWritersAddingAtOnceNeverTakeOneNumber() {
        // Both threads write to this one directory.
        const QString dir = fx_->dir.path();
        // 40 rows per thread, so 80 new numbers must all be distinct.
        constexpr int Each = 40;
        QStringList failures;
        // Guards failures, which both threads append to.
        std::mutex failed;
        const auto add = [&](const QString& who) {
            for (int i = 0; i < Each; ++i) {
                try {
                    // Each insert builds its own data set, so the threads share no rows object or
                    // connection.
                    DictionaryDataSet rows(DictionaryDefinition::numbered("MotivEx", "DenumireMotiv", "Motiv"));
                    rows.setDirectory(dir);
                    rows.openList();
                    rows.insert();
                    rows.setValue("DenumireMotiv", QStringLiteral("%1 %2").arg(who).arg(i));
                    // postNumbered reads the last number inside the same write that stores the
                    // row, which keeps two writers from reading the same last number.
                    rows.postNumbered();
                } catch (const DatabaseError& e) {
                    const std::lock_guard<std::mutex> lock(failed);
                    failures << e.text();
                }
            }
        };
        const int before = tableRows("MotivEx.db").size();
        std::thread a(add, QStringLiteral("A")), b(add, QStringLiteral("B"));
        a.join();
        b.join();
        // All error texts, one per line, are shown if any insert failed.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
        QSet<QString> numbers;
        for (const QStringList& row : tableRows("MotivEx.db"))
            numbers.insert(row.value(0));
        // A repeated number would collapse in the set and make the count fall short of before +
        // 80.
        QCOMPARE(numbers.size(), before + 2 * Each);
    }

    // Reasons stop at 15 rows and activity types at 30; once full, even an edit of an existing row
    // is refused.
    void postLimit_data() {
        QTest::addColumn<bool>("activities");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("refused");
        QTest::newRow("14 reasons: a 15th is written") << false << 14 << false << false;
        QTest::newRow("15 reasons: no 16th") << false << 15 << false << true;
        QTest::newRow("15 reasons: no edit either") << false << 15 << true << true;
        QTest::newRow("14 reasons: an edit is written") << false << 14 << true << false;
        QTest::newRow("29 activity types: a 30th is written") << true << 29 << false << false;
        QTest::newRow("30 activity types: no 31st") << true << 30 << false << true;
        QTest::newRow("30 activity types: no edit either") << true << 30 << true << true;
    }
    void postLimit() {
        QFETCH(bool, activities);
        QFETCH(int, rows);
        QFETCH(bool, editing);
        QFETCH(bool, refused);
        const QString file = activities ? "TipActivitate.db" : "MotivEx.db";
        QList<QPair<QVariant, QString>> content;
        // Activity types need codes from ActivityCodes, reasons plain numbers. Names are
        // zero-padded, for example "RAND 05", so they sort in number order.
        for (int i = 1; i <= rows; ++i)
            content << qMakePair(activities ? QVariant(ActivityCodes::codeAt(i)) : QVariant(i),
                                 QStringLiteral("RAND %1").arg(i, 2, 10, QLatin1Char('0')));
        fillDictionary(file, content);
        // Either dialog goes in through the DictionaryDialog base, and its panel is taken before
        // ownership moves.
        std::unique_ptr<DictionaryDialog> dialog;
        DictionaryPanel* p;
        if (activities) {
            auto* d = new TTipActivitateForma(selection_, codes_);
            p = d->panel();
            dialog.reset(d);
        } else {
            auto* d = new TMotivExForma(selection_, codes_);
            p = d->panel();
            dialog.reset(d);
        }
        showDialog(*dialog);

        // Clicking a row and typing starts an edit; otherwise an insert is opened first.
        if (editing)
            clickRow(p, 0);
        else
            navigate(p, "navInsert");
        typeName(p, "RAND NOU");
        // Both paths are in the writing state before the post, so the limit check sees the same
        // state either way.
        QVERIFY(p->inScriere());
        navigate(p, "navPost");

        const QList<QStringList> after = tableRows(file);
        // A refusal is one warning with the dialog's own LimitText, keeps the pending write open
        // and leaves the table as it was.
        if (refused) {
            QCOMPARE(fx_->messages.count(), 1);
            QCOMPARE(fx_->messages.last().kind, Messages::Kind::Warning);
            QCOMPARE(fx_->messages.last().text, activities ? TTipActivitateForma::LimitText : TMotivExForma::LimitText);
            QVERIFY(p->inScriere());
            QCOMPARE(after.size(), rows);
            QCOMPARE(tableColumn(file, 1).count("RAND NOU"), 0);
        } else {
            QVERIFY(fx_->messages.isEmpty());
            QVERIFY(!p->inScriere());
            // An edit replaces a row, while an insert adds one.
            QCOMPARE(after.size(), editing ? rows : rows + 1);
            QCOMPARE(tableColumn(file, 1).count("RAND NOU"), 1);
        }
    }

    void search_data() {
        QTest::addColumn<QString>("fragment");
        QTest::addColumn<bool>("beginsWith");
        QTest::addColumn<QStringList>("expected");
        // Contains search finds the fragment anywhere in the name.
        QTest::newRow("contains") << "PERMIS" << false << QStringList{"OBTINERE PERMIS", "REDOBANDIRE PERMIS"};
        QTest::newRow("begins with, nothing") << "PERMIS" << true << QStringList{};
        QTest::newRow("begins with") << "RE" << true << QStringList{"REDOBANDIRE PERMIS"};
        // "RE" inside names matches five rows, listed in name order and not table order.
        QTest::newRow("contains, in name order") << "RE" << false
                                                 << QStringList{"ANGAJARE", "LA CEREREA FIRMEI", "OBTINERE PERMIS",
                                                                "REDOBANDIRE PERMIS", "SCHIMBARE FUNCTIE"};
        // Lowercase "permis" still finds uppercase names, the way the engine compares them.
        QTest::newRow("letter case as the engine compares")
            << "permis" << false << QStringList{"OBTINERE PERMIS", "REDOBANDIRE PERMIS"};
    }
    void search() {
        QFETCH(QString, fragment);
        QFETCH(bool, beginsWith);
        QFETCH(QStringList, expected);
        openDialog();
        const QStringList all = gridTexts(panel());
        // The fixture's reason dictionary has 8 rows, listed sorted.
        QCOMPARE(all.size(), 8);
        QVERIFY(std::is_sorted(all.begin(), all.end()));

        ::search(*dialog_, fragment, beginsWith);
        QCOMPARE(gridTexts(panel()), expected);
        // An empty search box leaves the list as it is.
        ::search(*dialog_, QString(), beginsWith);
        QCOMPARE(gridTexts(panel()), expected);
        // A right click on the grid brings back every row.
        QTest::mouseClick(panel()->grid()->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QCOMPARE(gridTexts(panel()), all);
    }

    // After giving up, showing the dialog again clears the search box and check box and lists all
    // 8 rows.
    void showingClearsSearchRow() {
        openDialog();
        ::search(*dialog_, "PERMIS", true);
        clickButton(dialog_.get(), "giveUpButton");
        QVERIFY(!dialog_->isVisible());
        showDialog(*dialog_);
        QVERIFY(!dialog_->beginsWithBox()->isChecked());
        QVERIFY(dialog_->searchEdit()->text().isEmpty());
        QCOMPARE(gridTexts(panel()).size(), 8);
    }

    // While writing, every navigation button is refused. The insert rows leave out first and
    // prior, which have nowhere to move from the top row.
    void navigationRefusedWhileWriting_data() {
        QTest::addColumn<QString>("begin");
        QTest::addColumn<QString>("button");
        // A new row goes to the top of the full list, where first and prior have nowhere to go.
        for (const char* button : {"navNext", "navLast", "navInsert", "navDelete"})
            QTest::addRow("navInsert then %s", button) << "navInsert" << button;
        for (const char* button : {"navFirst", "navPrior", "navNext", "navLast", "navInsert", "navDelete"})
            QTest::addRow("navEdit then %s", button) << "navEdit" << button;
    }
    void navigationRefusedWhileWriting() {
        QFETCH(QString, begin);
        QFETCH(QString, button);
        openDialog();
        const QList<QStringList> before = tableRows("MotivEx.db");
        // Row 3 has rows on both sides, so each navigation would otherwise move.
        clickRow(panel(), 3);
        navigate(panel(), begin);
        QVERIFY(panel()->inScriere());
        // While writing, the grid and the search controls are disabled.
        QVERIFY(!panel()->grid()->isEnabled());
        QVERIFY(!dialog_->searchEdit()->isEnabled());
        QVERIFY(!dialog_->searchButton()->isEnabled());
        // The current row is noted here to show that the refused button did not move it.
        const int row = panel()->dataSet().current();

        navigate(panel(), button);
        QCOMPARE(fx_->messages.count(), 1);
        // For reasons the refusal is a plain message; the notices dialog gives it as a warning.
        QCOMPARE(fx_->messages.last().kind, Messages::Kind::Plain);
        QCOMPARE(fx_->messages.last().text, DictionaryPanel::RefusalText);
        QVERIFY(panel()->inScriere());
        QCOMPARE(panel()->dataSet().current(), row);

        navigate(panel(), "navCancel");
        QVERIFY(!panel()->inScriere());
        QVERIFY(panel()->grid()->isEnabled());
        QVERIFY(dialog_->searchButton()->isEnabled());
        // Cancel leaves the table exactly as it was before the write began.
        QCOMPARE(tableRows("MotivEx.db"), before);
    }

    void typingEditsTheCurrentRow() {
        openDialog();
        const int row = rowOf(panel(), "DUPA ACCIDENT");
        clickRow(panel(), row);
        // The NrCrt key of the row being edited, which the post must keep.
        const QString key = panel()->dataSet().text("NrCrt");
        typeName(panel(), "DUPA ACCIDENT RUTIER");
        QVERIFY(panel()->inScriere());
        QVERIFY(panel()->inEditare());
        // The grid shows the typed text before the post.
        QCOMPARE(gridTexts(panel()).at(row), QStringLiteral("DUPA ACCIDENT RUTIER"));
        navigate(panel(), "navPost");

        QVERIFY(fx_->messages.isEmpty());
        QVERIFY(tableRows("MotivEx.db").contains(QStringList{key, "DUPA ACCIDENT RUTIER"}));
        QCOMPARE(tableRows("MotivEx.db").size(), 8);
        QCOMPARE(currentText(panel()), QStringLiteral("DUPA ACCIDENT RUTIER"));
        // After an edit, ultimulNrCrt reports the edited row's key.
        QCOMPARE(panel()->ultimulNrCrt().toString(), key);

        // A cancelled edit leaves the row as it was, on screen and in the table.
        typeName(panel(), "ALTCEVA");
        navigate(panel(), "navCancel");
        QCOMPARE(panel()->nameEdit()->text(), QStringLiteral("DUPA ACCIDENT RUTIER"));
        // The cancelled text never reached the table.
        QCOMPARE(tableColumn("MotivEx.db", 1).count("ALTCEVA"), 0);
    }

    void deleteIsWrittenAtOnce() {
        openDialog();
        clickRow(panel(), rowOf(panel(), "LA CEREREA FIRMEI"));
        navigate(panel(), "navDelete");
        // A delete is written at once, with no post, and the grid loses the row too.
        QVERIFY(!tableColumn("MotivEx.db", 1).contains("LA CEREREA FIRMEI"));
        QCOMPARE(gridTexts(panel()).size(), 7);
        QVERIFY(!gridTexts(panel()).contains("LA CEREREA FIRMEI"));
    }

    void failedWriteIsReportedAndKept() {
        openDialog();
        navigate(panel(), "navInsert");
        typeName(panel(), "NU SE SCRIE");
        // The table file is deleted between typing and post, so the write fails.
        QVERIFY(QFile::remove(fx_->dir.filePath("MotivEx.db")));
        navigate(panel(), "navPost");
        // One error naming the table is shown, the write stays pending so nothing typed is lost,
        // and the dialog stays open.
        QCOMPARE(fx_->messages.count(), 1);
        QCOMPARE(fx_->messages.last().kind, Messages::Kind::Error);
        QVERIFY(fx_->messages.last().text.contains("MotivEx"));
        QVERIFY(panel()->inScriere());
        QVERIFY(dialog_->isVisible());
    }

    // Hints are compared exactly, including the trailing space and the double space.
    void statusBarShowsLongHint_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("hint");
        QTest::newRow("post") << "navPost"
                              << "Scrie in tabel";
        QTest::newRow("cancel") << "navCancel"
                                << "Anuleaza inainte de a scrie in tabel";
        QTest::newRow("edit box") << "nameEdit"
                                  << "Casuta de editare";
        QTest::newRow("check box") << "beginsWithBox"
                                   << "Daca este bifat cautarea este dupa text la inceput";
        QTest::newRow("search box") << "searchEdit"
                                    << "Scrieti un fragment de cuvant; sunt afisate inregistrarile care contin acel "
                                       "fragment ";
        QTest::newRow("grid panel") << "panelMotivEx"
                                    << "Click de mouse dreapta  permite vizualizarea tuturor inregistrarilor";
        QTest::newRow("reasons list") << "ListaMotive"
                                      << "Dublu click de mouse deschide fereastra de selectie tipuri activit.";
    }
    void statusBarShowsLongHint() {
        QFETCH(QString, control);
        QFETCH(QString, hint);
        openDialog();
        // Entering a control shows its long hint in the hint panel; leaving brings back the
        // dialog's OwnHint.
        QWidget* w = child(dialog_.get(), control);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(w, &enter);
        QCOMPARE(dialog_->hintPanel()->text(), hint);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        QCOMPARE(dialog_->hintPanel()->text(), DictionaryDialog::OwnHint);
    }
};

// Builds a QApplication and runs every private slot above, calling init and cleanup around each.
QTEST_MAIN(TestDictionary)
#include "tst_dictionary.moc"
