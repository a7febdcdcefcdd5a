/*
 * Drives the manual-entry screen through its widgets, with a fresh data directory for each test.
 * init writes a hand-off and a tests-performed record for the fixture subject. Each test then
 * writes the name and result tables it needs, builds the window, and clicks a test button. It
 * types into GrilaDate and clicks navPost to validate. Finally it checks what was reported to
 * `said`, the EtichetaInformatii label and the rows left on disk. The window reads the directory
 * when it is built, so every fixture file must be written before showWindow.
 */
#include "EntryFixtures.h"

#include "domain/Clock.h"
#include "screens/TIntroducereManualForma.h"
#include "support/TestDataDir.h"
#include "ui/ColorButton.h"
#include "ui/RecordingMessages.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace EntryFixtures;

class TestTIntroducereManualForma : public QObject {
    Q_OBJECT

    RecordingMessages said;
    // Created in init around `said`; the tests expect every message the window shows to be
    // recorded there while it lives.
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<TestDataDir> dir;
    std::unique_ptr<TIntroducereManualForma> window;

    QString path() const { return dir->path(); }
    // qFatal ends the whole run rather than failing one test, because every caller dereferences
    // the result straight away.
    template <typename T> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // Buttons are named ButonTest1 to ButonTest16 by position; buttonsAndTheirColours shows that
    // button k carries the k-th listed name even when name positions have gaps.
    ColorButton* button(int k) { return find<ColorButton>(QStringLiteral("ButonTest%1").arg(k)); }
    QString info() { return find<QLabel>("EtichetaInformatii")->text(); }
    // Built only after init and the test have written their tables, since the window's start-up
    // messages and buttons depend on them.
    void showWindow() {
        window = std::make_unique<TIntroducereManualForma>(path());
        window->show();
    }
    // Types into each cell of the grid as a user does: select the cell, type, press Enter.
    void typeRow(const QStringList& cells) {
        auto* grid = find<QTableView>("GrilaDate");
        for (int c = 0; c < cells.size(); ++c) {
            // Only row 0 is edited; the cells are filled left to right, one column per entry in
            // `cells`.
            grid->setCurrentIndex(grid->model()->index(0, c));
            grid->edit(grid->currentIndex());
            // A failing QVERIFY here returns from typeRow only; the calling test carries on but is
            // marked failed.
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            // Selecting first makes typed text replace whatever the cell held, which matters when
            // a row is retyped after a failed validation.
            editor->selectAll();
            QTest::keyClicks(editor, cells[c]);
            QTest::keyClick(editor, Qt::Key_Return);
        }
    }
    // Unlike find, this lookup has no fatal check; navPost is the button that validates the grid
    // and stores it.
    void validate() { QTest::mouseClick(window->findChild<QToolButton*>("navPost"), Qt::LeftButton); }

private slots:
    // Every test starts from an installation directory whose hand-off and performed-tests tables
    // already hold subject().
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        writeHandOff(path(), subject());
        writeTestsPerformed(path(), subject());
    }
    // Torn down in reverse order of creation, so the window is gone before the directory and the
    // message scope go.
    void cleanup() {
        window.reset();
        dir.reset();
        scope.reset();
    }

    // Names sit at positions 0, 2, 3, 4 and 5, yet they fill buttons 1 to 5 with no gap. With
    // results, REACTII is Grey; GOL, written with false, is Lavender; LIPSA, which has no results
    // file, is Peach; spoiled CORUPT is Cyan; and x/Plover is Peach. Only the Peach ones are
    // disabled.
    void buttonsAndTheirColours() {
        writeManualNames(path(), {{0, "REACTII"}, {2, "GOL"}, {3, "LIPSA"}, {4, "CORUPT"}, {5, "x/Plover"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "GOL.dbf", false);
        spoil(path(), "CORUPT.dbf");
        // The bytes are taken before the window opens, so the check at the end proves the window
        // did not alter Plover.dbf.
        const QByteArray plover = fileBytes(TableFiles::resolve(path(), "Plover.dbf"));
        showWindow();
        QVERIFY(said.isEmpty());
        const QStringList names{"REACTII", "GOL", "LIPSA", "CORUPT", "x/Plover"};
        const QList<QColor> colours{TIntroducereManualForma::Grey, TIntroducereManualForma::Lavender,
                                    TIntroducereManualForma::Peach, TIntroducereManualForma::Cyan,
                                    TIntroducereManualForma::Peach};
        for (int k = 1; k <= 5; ++k) {
            QVERIFY(button(k)->isVisible());
            QCOMPARE(button(k)->text(), names[k - 1]);
            QCOMPARE(button(k)->color(), colours[k - 1]);
            QCOMPARE(button(k)->isEnabled(), colours[k - 1] != TIntroducereManualForma::Peach);
        }
        // The other 11 of the 16 buttons stay hidden.
        for (int k = 6; k <= 16; ++k)
            QVERIFY(!button(k)->isVisible());
        QCOMPARE(fileBytes(TableFiles::resolve(path(), "Plover.dbf")), plover);
        QVERIFY(!find<QTableView>("GrilaDate")->isVisible());
    }

    // The first validation, with the third cell empty, reports the incompleteness and stores
    // nothing. The second stores one record with 12, 3.5 and "bine" in fields 5 to 7. It also sets
    // "D" at field 31 of TestEfSoferi.db while field 29 stays empty, and it adds no message.
    void postingFromTheGrid() {
        writeManualNames(path(), {{0, "REACTII"}, {2, "ATENTIE"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "ATENTIE.dbf");
        showWindow();
        QTest::mouseClick(button(2), Qt::LeftButton);
        QVERIFY(find<QTableView>("GrilaDate")->isVisible());
        QCOMPARE(info(), "Configuratia  de date din grila nu este salvata");

        typeRow({"12", "3,5"});
        validate();
        QCOMPARE(said.texts(), QStringList{"Completati  toate rubricile  pentru testul  ATENTIE"});
        QCOMPARE(info(), "Configuratia de date din grila  pentru testul  ATENTIE  nu au fost salvata");
        // Zero keyed rows proves the rejected validation wrote nothing for the subject.
        QCOMPARE(keyedRows(path(), "ATENTIE.dbf", Layouts::ClassKey, subject()), 0);

        typeRow({"12", "3,5", "bine"});
        validate();
        QCOMPARE(said.count(), 1);
        QCOMPARE(info(), "Configuratia de date din grila prntru testul  ATENTIE a fost salvata");
        QVERIFY(!find<QTableView>("GrilaDate")->isVisible());
        Table r(path(), "ATENTIE.dbf");
        r.open();
        QCOMPARE(r.recordCount(), 1);
        r.first();
        QCOMPARE(r.asInteger(5), 12);
        QCOMPARE(r.asFloat(6), 3.5);
        QCOMPARE(r.asString(7), "bine");
        Table done(path(), "TestEfSoferi.db");
        done.open();
        done.first();
        QCOMPARE(done.asString(31), "D");
        QCOMPARE(done.asString(29), QString());
    }

    // A number typed with the decimal comma shows and opens again for editing with it, not with a point.
    void numbersEditAsTheyShow() {
        // The default locale is restored before the checks, so a failing QCOMPARE, which returns
        // early, cannot leave the Romanian default to later tests.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        writeManualNames(path(), {{0, "ATENTIE"}});
        writeManualResults(path(), "ATENTIE.dbf");
        showWindow();
        QTest::mouseClick(button(1), Qt::LeftButton);
        typeRow({"12", "1234,5", "bine"});
        auto* grid = find<QTableView>("GrilaDate");
        const QModelIndex cell = grid->model()->index(0, 1);
        // The delegate's text under the Romanian default is what the cell shows; it must end in
        // ",5".
        const QString shown =
            static_cast<QStyledItemDelegate*>(grid->itemDelegate())->displayText(cell.data(), QLocale());
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
        QLocale::setDefault(previous);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1234,5"));
        QVERIFY2(shown.endsWith(QStringLiteral(",5")), qPrintable(shown));
        // Committing the unchanged editor proves that "1234,5" parses back to 1234.5 instead of
        // being lost.
        QTest::keyClick(editor, Qt::Key_Return); // unchanged, it stores the same value
        QCOMPARE(cell.data(Qt::EditRole).toDouble(), 1234.5);
    }

    // The results table is spoiled after typing but before validation, so the results write fails,
    // and field 29 of TestEfSoferi.db must stay empty.
    void failedResultsWriteSetsNoFlag() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        showWindow();
        QTest::mouseClick(button(1), Qt::LeftButton);
        typeRow({"1", "2", "x"});
        spoil(path(), "REACTII.dbf");
        validate();
        QCOMPARE(said.texts(),
                 QStringList{"Nu se poate deschide tabelul cu rezultatele testarii pentru testul  REACTII"});
        QCOMPARE(info(), "Nu s-au putut stoca datele prntru testul  REACTII");
        Table done(path(), "TestEfSoferi.db");
        done.open();
        done.first();
        QCOMPARE(done.asString(29), QString());
    }

    // Here the personal table is spoiled instead. The flag cannot be written, REACTII.dbf gets no
    // row, and the typed row stays on screen.
    void flagFailureStoresNothing() {
        writeManualNames(path(), {{0, "REACTII"}});
        writeManualResults(path(), "REACTII.dbf");
        showWindow();
        QTest::mouseClick(button(1), Qt::LeftButton);
        typeRow({"1", "2", "x"});
        spoil(path(), "TestEfSoferi.db");
        validate();
        QCOMPARE(said.texts(), QStringList{"Nu se poate deschide baza de date personale"});
        QCOMPARE(info(), "Nu s-au putut stoca datele prntru testul  REACTII");
        QVERIFY(find<QTableView>("GrilaDate")->isVisible()); // the row stays for another try
        QCOMPARE(keyedRows(path(), "REACTII.dbf", Layouts::ClassKey, subject()), 0);
    }

    // A date column gets a date editor: typed in the short date format, shown as a date, stored as the date.
    void dateColumn() {
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        // The fixed clock of 9 March 2026 is what an empty date cell opens on.
        ManualClock clock(QDateTime(QDate(2026, 3, 9), QTime(10, 0)));
        Clock* const previousClock = setCurrentClock(&clock);
        writeManualNames(path(), {{0, "VEDERE"}});
        // The grid shows the two fields after the five key and personal fields: Corecte as an
        // integer column and DataControl as a date column, stored at positions 5 and 6.
        TableFiles::create(path(), "VEDERE.dbf",
                           {{"CNP", FieldType::Text, 13},
                            {"NumePrenume", FieldType::Text, 60},
                            {"DataNasterii", FieldType::Date, 0},
                            {"Sex", FieldType::Text, 1},
                            {"Data_ex", FieldType::Date, 0},
                            {"Corecte", FieldType::Integer, 0},
                            {"DataControl", FieldType::Date, 0}});
        showWindow();
        QTest::mouseClick(button(1), Qt::LeftButton);
        auto* grid = find<QTableView>("GrilaDate");
        typeRow({"7"});
        const QModelIndex dateCell = grid->model()->index(0, 1);
        grid->setCurrentIndex(dateCell);
        grid->edit(dateCell);
        auto* editor = qobject_cast<QDateEdit*>(grid->indexWidget(dateCell));
        QVERIFY(editor);
        QCOMPARE(editor->accessibleName(), "DataControl");
        QCOMPARE(editor->date(), QDate(2026, 3, 9));            // an empty cell opens on today
        QVERIFY(editor->width() >= editor->sizeHint().width()); // the whole date shows, however narrow the column

        // Left with Escape, the cell stays empty and the row is not complete.
        QTest::keyClick(editor, Qt::Key_Escape);
        validate();
        QCOMPARE(said.texts(), QStringList{"Completati  toate rubricile  pentru testul  VEDERE"});

        // The cell is reopened after Escape left it empty.
        grid->edit(dateCell);
        editor = qobject_cast<QDateEdit*>(grid->indexWidget(dateCell));
        QVERIFY(editor);
        editor->setFocus();
        editor->setSelectedSection(QDateTimeEdit::DaySection); // where a click on the day puts the user
        // Starting in the day section, "14", "03" and "2026" fill day, month and year in turn.
        QTest::keyClicks(editor, "14032026");                  // each section full moves on to the next
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits on Enter once the editor has had the key.
        QTRY_COMPARE(grid->model()->data(dateCell, Qt::EditRole).toDate(), QDate(2026, 3, 14));
        // Cleared so that only messages from this second validation are checked.
        said.clear();
        validate();
        QVERIFY(said.isEmpty());
        Table r(path(), "VEDERE.dbf");
        r.open();
        // The row is found by the class key built from the subject's CNP and examination date.
        QVERIFY(r.locate(Layouts::ClassKey, {subject().cnp, subject().examDate}));
        QCOMPARE(r.asInteger(5), 7);
        QCOMPARE(r.asDate(6), QDate(2026, 3, 14));
        r.close();

        // Read back from the entry table, the day count shows as the date it is.
        QTest::mouseClick(button(1), Qt::LeftButton);
        QCOMPARE(info(), "Configuratie de date salvata");
        // The old index is stale after the reload, so a new one is taken.
        const QModelIndex reread = grid->model()->index(0, 1); // the grid was rebuilt
        QCOMPARE(grid->model()->data(reread, Qt::EditRole).toDate(), QDate(2026, 3, 14));
        auto* delegate = static_cast<QStyledItemDelegate*>(grid->itemDelegate());
        // "14.03.2026" is the Romanian short date form of the stored day.
        QCOMPARE(delegate->displayText(grid->model()->data(reread), QLocale()), "14.03.2026");
        QLocale::setDefault(previous);
        setCurrentClock(previousClock);
    }

    void showingMessages_data() {
        QTest::addColumn<int>("fault"); // 0 no subject, 1 names unreadable, 2 no names
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("label");
        QTest::newRow("no subject") << 0
                                    << "Nu se poate deschide baza de date personale deci nu veti putea stoca datele"
                                    << "";
        QTest::newRow("names unreadable") << 1 << "Nu se poate deschide tabelul cu informatia despre testele manuale!"
                                          << "";
        QTest::newRow("no names") << 2 << ""
                                  << "Nu aveti nici-un test disponibil";
    }
    void showingMessages() {
        QFETCH(int, fault);
        QFETCH(QString, message);
        QFETCH(QString, label);
        // Fault 0 writes a hand-off with zero rows, so the screen has no subject.
        if (fault == 0)
            writeHandOff(path(), subject(), 0);
        if (fault == 1)
            spoil(path(), "DenumireManual.db");
        if (fault == 2)
            writeManualNames(path(), {});
        showWindow();
        // An empty message column means no message box at all.
        QCOMPARE(said.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(find<QLabel>("EtichetaInformatii")->isVisible(), !label.isEmpty());
        if (!label.isEmpty())
            QCOMPARE(info(), label);
        // In each fault case the first test button stays hidden.
        QVERIFY(!button(1)->isVisible());
    }
};

QTEST_MAIN(TestTIntroducereManualForma)
#include "tst_TIntroducereManualForma.moc"
