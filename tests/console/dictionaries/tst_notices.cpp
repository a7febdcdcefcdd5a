/*
 * Drives the notice types dialog, which is built and shown fresh in init for every case and has no
 * selection or code list to share. A notice row holds its number, its text and a DA or NU mark,
 * and a post is refused as a warning when no mark is chosen or when a new type would be numbered
 * above 9. Choosing a mark starts an edit just as typing does. While writing, navigation is
 * refused, also as a warning.
 */
#include "DictionaryTesting.h"
#include "dictionaries/TAvizForma.h"

#include <QRadioButton>

// The notice types dialog: a notice text is written only with its DA/NU mark, and refusals are warnings.
class TestNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<DictionaryFixture> fx_;
    std::unique_ptr<TAvizForma> dialog_;

    DictionaryPanel* panel() { return dialog_->panel(); }
    // Each mark's button is named "radio" followed by DA or NU.
    QRadioButton* radio(const QString& mark) { return child<QRadioButton>(dialog_.get(), "radio" + mark); }
    // On its circle: the button is wider than what it answers to.
    void clickRadio(const QString& mark) {
        // Clicks 8 pixels in, at mid-height, where the circle is.
        QTest::mouseClick(radio(mark), Qt::LeftButton, {}, QPoint(8, radio(mark)->height() / 2));
    }

private slots:
    void init() {
        fx_ = std::make_unique<DictionaryFixture>();
        // The dialog takes no shared selection; it reads the fixture's Aviz.db when shown.
        dialog_ = std::make_unique<TAvizForma>();
        showDialog(*dialog_);
    }
    void cleanup() {
        dialog_.reset();
        fx_.reset();
    }

    void listedInOrderOfNotice() {
        // The grid lists the texts sorted by name, so it equals column 1 sorted.
        QStringList expected = tableColumn("Aviz.db", 1);
        expected.sort();
        QCOMPARE(gridTexts(panel()), expected);
        clickRow(panel(), rowOf(panel(), "AMANAT PENTRU REEXAMINARE"));
        // The radio buttons follow the current row's mark and are never both checked.
        QVERIFY(radio("NU")->isChecked());
        clickRow(panel(), rowOf(panel(), "APT PENTRU"));
        QVERIFY(radio("DA")->isChecked());
        QVERIFY(!radio("NU")->isChecked());
    }

    void aNewNoticeNeedsDaOrNu_data() {
        QTest::addColumn<QString>("mark");
        QTest::newRow("DA") << "DA";
        QTest::newRow("NU") << "NU";
    }
    void aNewNoticeNeedsDaOrNu() {
        QFETCH(QString, mark);
        navigate(panel(), "navInsert");
        // A new row starts with neither mark checked.
        QVERIFY(!radio("DA")->isChecked() && !radio("NU")->isChecked());
        typeName(panel(), "apt cu restrictii");
        // Typed text is uppercased in the edit box.
        QCOMPARE(panel()->nameEdit()->text(), QStringLiteral("APT CU RESTRICTII"));
        navigate(panel(), "navPost");
        QCOMPARE(fx_->messages.count(), 1);
        QCOMPARE(fx_->messages.last().kind, Messages::Kind::Warning);
        // Posting without a mark gives ChooseText, keeps the write pending and writes nothing,
        // leaving 6 rows.
        QCOMPARE(fx_->messages.last().text, TAvizForma::ChooseText);
        QVERIFY(panel()->inScriere());
        QCOMPARE(tableRows("Aviz.db").size(), 6);

        clickRadio(mark);
        navigate(panel(), "navPost");
        // The count stays at 1: the second post adds no message.
        QCOMPARE(fx_->messages.count(), 1);
        QVERIFY(!panel()->inScriere());
        // The new row is numbered 7 and stores the chosen mark in column 2.
        QCOMPARE(tableRows("Aviz.db").last(), (QStringList{"7", "APT CU RESTRICTII", mark}));
        QCOMPARE(currentText(panel()), QStringLiteral("APT CU RESTRICTII"));
    }

    // A notice code has one digit per activity: types 7 to 9 are taken, a tenth would not fit.
    void aTypeAboveNineIsRefused() {
        // Three inserts take 7, 8 and 9; the fourth would need 10 and is refused.
        for (const char* text : {"APT 7", "APT 8", "APT 9", "APT 10"}) {
            navigate(panel(), "navInsert");
            typeName(panel(), text);
            clickRadio("NU");
            navigate(panel(), "navPost");
        }
        // Exactly one message: only the tenth type was refused.
        QCOMPARE(fx_->messages.texts(), QStringList{TAvizForma::TooManyText});
        QVERIFY(panel()->inScriere());
        QCOMPARE(tableRows("Aviz.db").size(), 9);
        QCOMPARE(tableRows("Aviz.db").last(), (QStringList{"9", "APT 9", "NU"}));
        navigate(panel(), "navCancel");
        // The limit only stops new numbers, so the row numbered 9 can still be edited.
        clickRow(panel(), rowOf(panel(), "APT 9")); // a type already numbered 9 is still edited
        clickRadio("DA");
        navigate(panel(), "navPost");
        QCOMPARE(fx_->messages.count(), 1);
        QCOMPARE(tableRows("Aviz.db").last(), (QStringList{"9", "APT 9", "DA"}));
    }

    void choosingAMarkEditsTheRow() {
        clickRow(panel(), rowOf(panel(), "APT"));
        const QString key = panel()->dataSet().text("NrCrt");
        // Choosing a mark alone starts an edit of the current row.
        clickRadio("DA");
        QVERIFY(panel()->inScriere());
        QVERIFY(panel()->inEditare());
        navigate(panel(), "navPost");
        QVERIFY(tableRows("Aviz.db").contains(QStringList{key, "APT", "DA"}));
        QCOMPARE(tableRows("Aviz.db").size(), 6);
    }

    void refusalsAreWarningsAndRightClickKeepsTheSearch() {
        // Begins-with search for "inapt": the box shows it uppercased and two rows remain.
        search(*dialog_, "inapt", true);
        QCOMPARE(dialog_->searchEdit()->text(), QStringLiteral("INAPT"));
        QCOMPARE(gridTexts(panel()), (QStringList{"INAPT", "INAPT PENTRU"}));
        // In this dialog a right click keeps the filtered rows.
        QTest::mouseClick(panel()->grid()->viewport(), Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(gridTexts(panel()).size(), 2);

        // The click on DA starts an edit, so navNext is refused, here as a warning.
        clickRadio("DA"); // INAPT is marked NU
        navigate(panel(), "navNext");
        QCOMPARE(fx_->messages.count(), 1);
        QCOMPARE(fx_->messages.last().kind, Messages::Kind::Warning);
        QCOMPARE(fx_->messages.last().text, DictionaryPanel::RefusalText);
        navigate(panel(), "navCancel");
        // Cancel brings back the row's stored NU, and the table keeps it.
        QVERIFY(radio("NU")->isChecked());
        QVERIFY(tableRows("Aviz.db").contains(QStringList{"6", "INAPT", "NU"}));
    }

    void amTerminatOnlyCloses() {
        navigate(panel(), "navInsert");
        typeName(panel(), "NEFINALIZAT");
        // AM TERMINAT closes the dialog without posting the pending insert and without any
        // message.
        clickButton(dialog_.get(), "finishButton");
        QVERIFY(!dialog_->isVisible());
        QVERIFY(!tableColumn("Aviz.db", 1).contains("NEFINALIZAT"));
        QVERIFY(fx_->messages.isEmpty());
    }
};

// Builds a QApplication and runs every private slot above, calling init and cleanup around each.
QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
