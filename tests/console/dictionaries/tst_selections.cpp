/*
 * Tests TSelectiiForma with a fresh DictionaryFixture and dialog made for every test. Each test
 * calls setModSelectie before showDialog. It then acts on the panel of that mode through row
 * clicks, navigator buttons or the search box, and closes the dialog with one of its buttons. It
 * then checks choice() and what applyTo writes into an ExamenCurent. Modes 1 to 3 each pair a
 * panel with its own table file and its own ExamenCurent field, and the fields of the other modes
 * stay at -1.
 */
#include "DictionaryTesting.h"
#include "battery/ExamenCurent.h"
#include "dictionaries/TSelectiiForma.h"

// The selections dialog: one dictionary per mode, the pick the battery copies, and nothing picked on giving up.
class TestSelections : public QObject {
    Q_OBJECT

    std::unique_ptr<DictionaryFixture> fx_;
    // Declared after fx_, and cleanup destroys it first: the reverse of the order init creates
    // them in.
    std::unique_ptr<TSelectiiForma> dialog_;

private slots:
    void init() {
        fx_ = std::make_unique<DictionaryFixture>();
        dialog_ = std::make_unique<TSelectiiForma>();
    }
    void cleanup() {
        dialog_.reset();
        fx_.reset();
    }

    void eachModeItsDictionary_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<int>("nrCrt");
        // Columns: the mode, the window title expected for it, the table file behind its panel,
        // the name to pick and the nrCrt that name is expected to carry.
        QTest::newRow("societies") << 1 << "NOMENCLATORUL DE SOCIETATI"
                                   << "LocMunca.db"
                                   << "SC AUTOTRANS SA" << 3;
        // Mode 2 keeps the caption the dialog had.
        QTest::newRow("reasons") << 2 << "NOMENCLATORUL DE FUNCTII"
                                 << "MotivExamen.db"
                                 << "REEXAMINARE" << 3;
        QTest::newRow("functions") << 3 << "NOMENCLATORUL DE FUNCTII"
                                   << "Functii.db"
                                   << "MECANIC AUTO" << 4;
    }
    void eachModeItsDictionary() {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, file);
        QFETCH(QString, picked);
        QFETCH(int, nrCrt);
        // Mode 3 is set first so each row also checks that a later setModSelectie decides the
        // caption and the visible panel.
        dialog_->setModSelectie(3);
        dialog_->setModSelectie(mode);
        showDialog(*dialog_);
        QCOMPARE(dialog_->windowTitle(), caption);
        // Exactly one panel is visible: the panel of the mode set last.
        for (int m = 1; m <= 3; ++m)
            QCOMPARE(dialog_->panel(m)->isVisible(), m == mode);
        DictionaryPanel* p = dialog_->panel(mode);
        // The grid lists column 1 of the mode's table sorted by name, whatever order the file
        // holds its rows in.
        QStringList names = tableColumn(file, 1);
        names.sort();
        QCOMPARE(gridTexts(p), names);

        // A new entry goes into the mode's own table.
        const QString last = tableRows(file).last().first();
        navigate(p, "navInsert");
        typeName(p, "INTRARE NOUA");
        navigate(p, "navPost");
        QCOMPARE(tableRows(file).last(), (QStringList{QString::number(last.toInt() + 1), "INTRARE NOUA"}));

        // The row is found by its text because the entry just added changes the sorted grid.
        clickRow(p, rowOf(p, picked));
        clickButton(dialog_.get(), "selectedButton");
        QVERIFY(!dialog_->isVisible());
        QVERIFY(dialog_->choice().has_value());
        QCOMPARE(dialog_->choice()->name, picked);
        QCOMPARE(dialog_->choice()->nrCrt, nrCrt);
        ExamenCurent exam;
        dialog_->applyTo(exam);
        // applyTo fills only the field of the dialog's mode; the other two keep -1.
        QCOMPARE(exam.NrCrtSocietate, mode == 1 ? nrCrt : -1);
        QCOMPARE(exam.NrCrtMotiv, mode == 2 ? nrCrt : -1);
        QCOMPARE(exam.NrCrtFunctie, mode == 3 ? nrCrt : -1);
    }

    // A row clicked before "giveUpButton" is not kept as a choice, and applyTo then leaves
    // NrCrtSocietate at -1.
    void givingUpPicksNothing() {
        dialog_->setModSelectie(1);
        showDialog(*dialog_);
        clickRow(dialog_->panel(1), 2);
        clickButton(dialog_.get(), "giveUpButton");
        QVERIFY(!dialog_->isVisible());
        QVERIFY(!dialog_->choice().has_value());
        ExamenCurent exam;
        dialog_->applyTo(exam);
        QCOMPARE(exam.NrCrtSocietate, -1);
    }

    // With mode 0 no panel shows, search is disabled, and pressing "selectedButton" picks nothing
    // and posts no message through the fixture.
    void anUnknownModeOpensNothing() {
        dialog_->setModSelectie(0);
        showDialog(*dialog_);
        for (int m = 1; m <= 3; ++m)
            QVERIFY(!dialog_->panel(m)->isVisible());
        QVERIFY(!dialog_->searchButton()->isEnabled());
        clickButton(dialog_.get(), "selectedButton");
        QVERIFY(!dialog_->choice().has_value());
        QVERIFY(fx_->messages.isEmpty());
    }

    // Lower-case "taxi" is shown as "TAXI" in the search box and filters the societies grid down
    // to the single matching row.
    void searchTurnsTypedTextToUpperCase() {
        dialog_->setModSelectie(1);
        showDialog(*dialog_);
        search(*dialog_, "taxi", false);
        QCOMPARE(dialog_->searchEdit()->text(), QStringLiteral("TAXI"));
        QCOMPARE(gridTexts(dialog_->panel(1)), QStringList{"SC TAXI EXPRES SRL"});
    }
};

QTEST_MAIN(TestSelections)
#include "tst_selections.moc"
