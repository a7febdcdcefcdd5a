/*
 * Drives the test-making window through its named child controls as a user would: typing, picking
 * drop-down entries and clicking buttons and grid cells. It then checks what the window shows,
 * what the recorded messages said and what reached the data directory's tables. Each test starts
 * from init's fresh directory, whose names table has positions 1 and 3 taken and has their results
 * tables. Messages are caught by a RecordingMessages scope, which also answers questions. The
 * helpers stack: makeTest calls addColumn for each column, and addColumn uses type and find. The
 * last test closes the window and opens Heron's manual entry on the same directory.
 */
#include "TPetrelForma.h"
#include "entry/EntryFixtures.h"
#include "screens/TIntroducereManualForma.h"
#include "support/TestDataDir.h"
#include "ui/ColorButton.h"
#include "ui/RecordingMessages.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

using namespace EntryFixtures;

// Petrel's window used as the psychologist uses it: a test named and its columns put together, CREEAZA TESTUL,
// a test chosen among the positions and its columns changed; then Heron's manual entry taking the new test.
class TestTPetrelForma : public QObject {
    Q_OBJECT

    struct Column {
        QString name;
        QString type; // as the drop-down shows it
        // Zero means addColumn leaves the width spin box alone, so only columns given a width set
        // one.
        int width = 0;
    };

    // Collects the texts and kinds the window would show and gives back the answers queued with
    // answerNext, so tests compare messages instead of facing dialogs.
    RecordingMessages said;
    // Sends messages to `said` while it lives; init makes it after clearing `said`, and cleanup
    // drops it last.
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<TestDataDir> dir;
    // Made by showWindow inside each test rather than in init, so a test can rewrite or spoil
    // tables before the window first reads them.
    std::unique_ptr<TPetrelForma> window;

    QString path() const { return dir->path(); }
    // Looks a control up by object name; a missing one stops the whole run with qFatal, because
    // every later step would otherwise use a null pointer.
    template <typename T> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    void click(const QString& button) { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // Clears first so the text replaces what was there; keyClicks goes through the edit's own
    // limits, which the 25-character test relies on.
    void type(const QString& edit, const QString& text) {
        auto* e = find<QLineEdit>(edit);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Waits until the window is exposed so that later clicks at cell centres land on laid-out
    // widgets.
    void showWindow() {
        window = std::make_unique<TPetrelForma>(path());
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    // The type is picked by its shown text; the QCOMPARE catches a misspelt type, for which
    // findText gives -1 and the selection is cleared instead of set.
    void addColumn(const Column& c) {
        type("EditDenumireColoana", c.name);
        auto* types = find<QComboBox>("ComboTipColoana");
        types->setCurrentIndex(types->findText(c.type));
        QCOMPARE(types->currentText(), c.type);
        if (c.width > 0)
            find<QSpinBox>("SpinLatimeColoana")->setValue(c.width);
        click("ButonAdaugaColoana");
    }
    // ButonTestNou opens a fresh draft before the name is typed; columns go in list order, the
    // order later compared in the grid and in the table's fields.
    void makeTest(const QString& name, const QList<Column>& columns) {
        click("ButonTestNou");
        type("EditDenumireTest", name);
        for (const Column& c : columns)
            addColumn(c);
        click("ButonCreeaza");
    }
    // What the window shows: the positions' grid and the columns' grid, row by row.
    QStringList shownPositions() {
        auto* grid = find<QTableWidget>("GrilaPozitii");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << grid->item(r, 0)->text() + " " + grid->item(r, 1)->text();
        return rows;
    }
    QStringList shownColumns() {
        auto* grid = find<QTableWidget>("GrilaColoane");
        QStringList rows;
        for (int r = 0; r < grid->rowCount(); ++r)
            rows << QStringList{grid->item(r, 0)->text(), grid->item(r, 1)->text(), grid->item(r, 2)->text()}.join("|");
        return rows;
    }
    // Positions are 1-based, so position 2 is row 1; a real mouse click on the name cell makes the
    // grid react as it does for the user, and the QCOMPARE confirms that the row became current.
    void choosePosition(int position) {
        auto* grid = find<QTableWidget>("GrilaPozitii");
        const QRect cell = grid->visualItemRect(grid->item(position - 1, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(grid->currentRow(), position - 1);
    }
    void chooseColumn(const QString& name) {
        auto* grid = find<QTableWidget>("GrilaColoane");
        // Exact match over all cells finds the name cell; the first hit is clicked.
        const QList<QTableWidgetItem*> found = grid->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(found.front()).center());
    }
    // Reads the first record of the names table, one field per position; field p holds position
    // p+1, so index 1 is position 2.
    QStringList storedNames() {
        Table t(path(), Layouts::denumireManual().fileName);
        t.open();
        t.first();
        QStringList names;
        for (int p = 0; p < 15; ++p)
            names << t.asString(p);
        return names;
    }
    // E.g. (4, 15) gives the twelve rows "4 (libera)" to "15 (libera)".
    static QStringList freePositions(int from, int to) {
        QStringList rows;
        for (int p = from; p <= to; ++p)
            rows << QStringLiteral("%1 (libera)").arg(p);
        return rows;
    }

private slots:
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        QVERIFY(dir->isValid());
        // Fields 0 and 2 are positions 1 and 3, which leaves 2 as the first free position; both
        // tests also get results tables, so name clashes can be tried against them.
        writeManualNames(path(), {{0, "REACTII"}, {2, "ATENTIE"}});
        writeManualResults(path(), "REACTII.dbf");
        writeManualResults(path(), "ATENTIE.dbf");
    }
    void cleanup() {
        window.reset();
        dir.reset();
        scope.reset();
    }

    void createsATestAtTheFirstFreePosition() {
        showWindow();
        // Every editable control must carry an accessible name; Qt's own inner widgets, named with
        // a qt_ prefix, are skipped.
        for (QWidget* control : window->findChildren<QWidget*>())
            if (!control->objectName().startsWith("qt_") &&
                (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
                 qobject_cast<QComboBox*>(control) || qobject_cast<QSpinBox*>(control) ||
                 qobject_cast<QTableWidget*>(control)))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        QCOMPARE(shownPositions(), QStringList({"1 REACTII", "2 (libera)", "3 ATENTIE"}) + freePositions(4, 15));
        // The label announces position 2, the lowest free one, before anything is typed.
        QCOMPARE(find<QLabel>("EtichetaTest")->text(), "Test nou: va ocupa pozitia 2");

        // The width is asked for text columns only.
        auto* types = find<QComboBox>("ComboTipColoana");
        // Switching between data and text shows that the width box follows the chosen type.
        types->setCurrentIndex(types->findText("data"));
        QVERIFY(!find<QSpinBox>("SpinLatimeColoana")->isEnabled());
        types->setCurrentIndex(types->findText("text"));
        QVERIFY(find<QSpinBox>("SpinLatimeColoana")->isEnabled());

        // One column of each type; only the text column gets a width, 12.
        makeTest("Vedere noapte",
                 {{"Corecte", "numar intreg"}, {"Timp", "numar"}, {"Mana", "text", 12}, {"DataControl", "data"}});
        // Exactly one message, an information, so creating asked no question.
        QCOMPARE(said.texts(), QStringList{"Testul Vedere noapte a fost creat pe pozitia 2"});
        QCOMPARE(said.last().kind, Messages::Kind::Information);
        QCOMPARE(shownPositions(), QStringList({"1 REACTII", "2 Vedere noapte", "3 ATENTIE"}) + freePositions(4, 15));
        QCOMPARE(shownColumns(),
                 QStringList({"Corecte|numar intreg|", "Timp|numar|", "Mana|text|12", "DataControl|data|"}));
        QCOMPARE(find<QLabel>("EtichetaTest")->text(), "Testul nu are inca rezultate stocate");
        // CREEAZA stays off after creation; the next makeTest gets a new draft through
        // ButonTestNou.
        QVERIFY(!find<QPushButton>("ButonCreeaza")->isEnabled());

        // Fifteen empty strings, one per position, with only three of them named.
        QStringList names(15);
        names[0] = "REACTII";
        names[1] = "Vedere noapte";
        names[2] = "ATENTIE";
        QCOMPARE(storedNames(), names);
        Table results(path(), "Vedere noapte.dbf");
        results.open();
        // The stored fields must equal the layout built from the same columns: "numar intreg" as
        // an integer field, "numar" as a float field, "text" with its width, and "data" as a date
        // field.
        QCOMPARE(results.fields(),
                 Layouts::manualTest("Vedere noapte", {intField("Corecte"), floatField("Timp"), textField("Mana", 12),
                                                       dateField("DataControl")})
                     .fields);
        QCOMPARE(results.recordCount(), 0);

        // The next one goes to the next free position, and the draft starts empty.
        makeTest("MEMORIE", {{"Corecte", "numar intreg"}});
        // Position 2 is now taken and 3 holds ATENTIE, so 4 is next.
        QCOMPARE(said.last().text, "Testul MEMORIE a fost creat pe pozitia 4");
        // Index 3 is position 4.
        QCOMPARE(storedNames().value(3), "MEMORIE");
        QCOMPARE(shownColumns(), QStringList{"Corecte|numar intreg|"});
    }

    // Rows cover empty and blank names, path characters, dots, reserved device names with or
    // without an extension, a clash with REACTII ignoring case, tables of the installation, and
    // the entry table of ATENTIE.
    void badNamesAreRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        const QString chars = QStringLiteral(
            "Denumirea testului nu poate contine caracterele  / \\ : * ? \" < > |  si nici caractere de control");
        QTest::newRow("none") << ""
                              << "Scrieti denumirea testului";
        QTest::newRow("blanks") << "   "
                                << "Scrieti denumirea testului";
        QTest::newRow("a folder") << "../Plover" << chars;
        QTest::newRow("backslash") << "teste\\nou" << chars;
        QTest::newRow("colon") << "C:memorie" << chars;
        QTest::newRow("dot dot") << ".."
                                 << "Denumirea testului nu poate contine doua puncte alaturate";
        QTest::newRow("hidden file") << ".memorie"
                                     << "Denumirea testului nu poate incepe sau se termina cu spatiu "
                                        "sau cu punct";
        QTest::newRow("device") << "CON"
                                << "Denumirea CON este rezervata de sistemul de operare";
        QTest::newRow("device, extension") << "lpt1.x"
                                           << "Denumirea lpt1.x este rezervata de sistemul de operare";
        QTest::newRow("a test, other case") << "reactii"
                                            << "Exista deja testul REACTII";
        QTest::newRow("a table of the system") << "plover"
                                               << "Exista deja un test sau un tabel cu denumirea plover";
        QTest::newRow("the archive") << "PILOTSOFERI"
                                     << "Exista deja un test sau un tabel cu denumirea PILOTSOFERI";
        QTest::newRow("another test's entry table")
            << "TempAtentie"
            << "Denumirea TempAtentie se confunda cu tabelul de introducere al testului ATENTIE";
    }
    void badNamesAreRefused() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        // Snapshots taken before the window opens, so any file written or name stored by a refused
        // creation would show up below.
        const QStringList files = QDir(path()).entryList(QDir::Files);
        const QStringList names = storedNames();
        showWindow();
        makeTest(name, {{"Corecte", "numar intreg"}});
        QCOMPARE(said.texts(), QStringList{message});
        QCOMPARE(said.last().kind, Messages::Kind::Warning);
        QCOMPARE(QDir(path()).entryList(QDir::Files), files);
        QCOMPARE(storedNames(), names);
        // The draft is kept for the name to be mended.
        QCOMPARE(shownColumns(), QStringList{"Corecte|numar intreg|"});
    }

    // A name longer than a test's name may be is not taken in at all.
    void theNameEditHoldsAtMost25Characters() {
        showWindow();
        // Thirty letters are typed and twenty-five kept.
        type("EditDenumireTest", QString(30, QLatin1Char('A')));
        QCOMPARE(find<QLineEdit>("EditDenumireTest")->text(), QString(25, QLatin1Char('A')));
    }

    void badColumnsAreRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("message");
        QTest::newRow("none") << ""
                              << "Scrieti denumirea coloanei";
        QTest::newRow("blank inside") << "Timp total"
                                      << "Denumirea coloanei Timp total nu este buna: incepe cu o litera, contine doar "
                                         "litere fara diacritice, cifre si _ si are cel mult 25 de caractere";
        QTest::newRow("digit first") << "1Timp"
                                     << "Denumirea coloanei 1Timp nu este buna: incepe cu o litera, contine doar "
                                        "litere fara diacritice, cifre si _ si are cel mult 25 de caractere";
        QTest::newRow("subject's column") << "Sex"
                                          << "Coloana Sex este una din cele cinci coloane care identifica subiectul; "
                                             "alegeti alta denumire";
        QTest::newRow("twice, other case") << "CORECTE"
                                           << "Coloana CORECTE exista deja in test";
    }
    // Corecte is added first, so the CORECTE row has something to clash with when only the case
    // differs.
    void badColumnsAreRefused() {
        QFETCH(QString, column);
        QFETCH(QString, message);
        showWindow();
        addColumn({"Corecte", "numar intreg"});
        addColumn({column, "numar"});
        QCOMPARE(said.texts(), QStringList{message});
        // The refused column is not added; the draft keeps only Corecte.
        QCOMPARE(shownColumns(), QStringList{"Corecte|numar intreg|"});
    }

    void aTestNeedsAColumn() {
        showWindow();
        // Taken after the window is open, so only the creation attempt's writes are checked.
        const QStringList files = QDir(path()).entryList(QDir::Files);
        makeTest("MEMORIE", {});
        QCOMPARE(said.texts(), QStringList{"Definiti cel putin o coloana de valori a testului"});
        QCOMPARE(QDir(path()).entryList(QDir::Files), files);
    }

    void noFreePosition() {
        QMap<int, QString> all;
        for (int p = 0; p < 15; ++p)
            all[p] = QStringLiteral("T%1").arg(p + 1);
        // All fifteen fields are named, T1 to T15, before the window reads the table.
        writeManualNames(path(), all);
        showWindow();
        QCOMPARE(find<QLabel>("EtichetaTest")->text(), "Toate cele 15 pozitii au teste");
        QVERIFY(!find<QPushButton>("ButonCreeaza")->isEnabled());
    }

    // A names table that cannot be read is said so, and no test is made while it cannot be.
    void unreadableNamesMakeNothing() {
        // Spoiled before the listing, so the spoiled file is part of the expected listing.
        spoil(path(), Layouts::denumireManual().fileName);
        const QStringList files = QDir(path()).entryList(QDir::Files);
        showWindow();
        const QString unreadable = QStringLiteral("Nu se poate deschide tabelul cu informatia despre testele manuale!");
        QCOMPARE(said.texts(), QStringList{unreadable});
        makeTest("MEMORIE", {{"Corecte", "numar intreg"}});
        // The same warning is given once when the window opens and once more at the creation
        // attempt.
        QCOMPARE(said.texts(), QStringList({unreadable, unreadable}));
        QCOMPARE(QDir(path()).entryList(QDir::Files), files);
    }

    // Results stored in a test's table are never lost: a column is added to it, none is removed while it has rows.
    void columnsOfATestWithResults() {
        showWindow();
        // MEMORIE takes position 2, the first free one.
        makeTest("MEMORIE", {{"Corecte", "numar intreg"}, {"Obs", "text", 10}});
        {
            Table t(path(), "MEMORIE.dbf");
            t.open();
            t.append();
            // Value columns start at field 5, after the five that identify the subject, so Corecte
            // is field 5 and Obs field 6.
            t.setString(0, subject().cnp);
            t.setDateValue(4, subject().examDate);
            t.setInteger(5, 7);
            t.setString(6, "bine");
            t.post();
        }
        click("ButonTestNou");
        // After a new draft, choosing position 2 loads MEMORIE for change, with its name locked.
        choosePosition(2);
        QCOMPARE(find<QLineEdit>("EditDenumireTest")->text(), "MEMORIE");
        QVERIFY(find<QLineEdit>("EditDenumireTest")->isReadOnly());
        QCOMPARE(find<QLabel>("EtichetaTest")->text(), "Testul are 1 rezultate stocate: i se pot doar adauga coloane");
        said.clear();

        chooseColumn("Obs");
        click("ButonStergeColoana");
        QCOMPARE(said.texts(), QStringList{"Testul MEMORIE are rezultate stocate (1); coloanele lui nu se pot sterge, "
                                           "se pot doar adauga"});
        QCOMPARE(said.last().kind, Messages::Kind::Warning);
        QCOMPARE(shownColumns(), QStringList({"Corecte|numar intreg|", "Obs|text|10"}));

        // A column the table has already is refused before any question.
        said.clear();
        // The clash is found ignoring case, and `said` holds only the refusal, so no question was
        // asked first.
        addColumn({"obs", "numar"});
        QCOMPARE(said.texts(), QStringList{"Coloana obs exista deja in test"});

        said.clear();
        // The queued yes answers the confirmation that adding the column asks.
        said.answerNext(true);
        addColumn({"Timp", "numar"});
        QCOMPARE(said.texts(), QStringList{"Adaugati coloana Timp testului MEMORIE? Rezultatele stocate deja o vor "
                                           "avea goala."});
        QCOMPARE(find<QLabel>("EtichetaStare")->text(), "Coloana Timp a fost adaugata testului MEMORIE");
        QCOMPARE(shownColumns(), QStringList({"Corecte|numar intreg|", "Obs|text|10", "Timp|numar|"}));
        {
            Table t(path(), "MEMORIE.dbf");
            t.open();
            QCOMPARE(t.recordCount(), 1);
            t.first();
            QCOMPARE(t.asString(0), subject().cnp);
            QCOMPARE(t.asInteger(5), 7);
            QCOMPARE(t.asString(6), "bine");
            // The new field 7 is empty on the row stored before it existed.
            QVERIFY(t.value(7).isNull());
            QCOMPARE(t.field(7), floatField("Timp"));
            // Emptying the table is what allows a column to be removed below.
            t.emptyTable();
        }

        // Declined, nothing changes; once the table is empty, a column may go.
        said.clear();
        // Choosing another position and then 2 again makes the window read MEMORIE anew and see
        // the table now empty.
        choosePosition(1);
        choosePosition(2);
        QCOMPARE(find<QLabel>("EtichetaTest")->text(), "Testul nu are inca rezultate stocate");
        chooseColumn("Obs");
        said.answerNext(false);
        click("ButonStergeColoana");
        QCOMPARE(shownColumns(), QStringList({"Corecte|numar intreg|", "Obs|text|10", "Timp|numar|"}));
        chooseColumn("Obs");
        said.answerNext(true);
        click("ButonStergeColoana");
        // `said` was cleared before the two clicks, and each click asked one question, the first
        // declined and the second accepted.
        QCOMPARE(said.count(), 2);
        QCOMPARE(find<QLabel>("EtichetaStare")->text(), "Coloana Obs a fost stearsa din testul MEMORIE");
        QCOMPARE(shownColumns(), QStringList({"Corecte|numar intreg|", "Timp|numar|"}));
        Table t(path(), "MEMORIE.dbf");
        t.open();
        QCOMPARE(t.fields(), Layouts::manualTest("MEMORIE", {intField("Corecte"), floatField("Timp")}).fields);
    }

    // A test made here is offered by Heron's manual entry, which stores the subject's row in its table.
    void heronEntersATestMadeHere() {
        // Keeps the default locale so it can be restored; Romanian makes the grid read "3,5" with
        // a decimal comma as 3.5.
        const QLocale previous;
        QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
        showWindow();
        makeTest("ACUITATE", {{"Corecte", "numar intreg"}, {"Timp", "numar"}, {"Mana", "text", 10}});
        QCOMPARE(said.last().text, "Testul ACUITATE a fost creat pe pozitia 2");
        // The window is closed before Heron opens the same tables.
        window.reset();

        // The subject's hand-off and performed-tests rows that manual entry reads.
        writeHandOff(path(), subject());
        writeTestsPerformed(path(), subject());
        said.clear();
        TIntroducereManualForma heron(path());
        heron.show();
        QVERIFY(said.isEmpty());
        // The test made at position 2 is offered by the button numbered 2.
        auto* button = heron.findChild<ColorButton*>("ButonTest2");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), "ACUITATE");
        QVERIFY(button->isEnabled());
        QCOMPARE(button->color(), TIntroducereManualForma::Grey);
        QTest::mouseClick(button, Qt::LeftButton);
        auto* grid = heron.findChild<QTableView*>("GrilaDate");
        QVERIFY(grid->isVisible());
        // Only the three value columns are in the grid, not the subject's five.
        QCOMPARE(grid->model()->columnCount(), 3);
        const QStringList cells{"12", "3,5", "dreapta"};
        for (int c = 0; c < cells.size(); ++c) {
            grid->setCurrentIndex(grid->model()->index(0, c));
            grid->edit(grid->currentIndex());
            auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
            QVERIFY(editor);
            QTest::keyClicks(editor, cells[c]);
            // Return commits each cell's editor before the next cell is edited.
            QTest::keyClick(editor, Qt::Key_Return);
        }
        // navPost stores the edited row.
        QTest::mouseClick(heron.findChild<QToolButton*>("navPost"), Qt::LeftButton);
        QLocale::setDefault(previous);
        QVERIFY(said.isEmpty());
        QCOMPARE(heron.findChild<QLabel*>("EtichetaInformatii")->text(),
                 "Configuratia de date din grila prntru testul  ACUITATE a fost salvata");

        Table results(path(), "ACUITATE.dbf");
        results.open();
        QCOMPARE(results.recordCount(), 1);
        results.first();
        QCOMPARE(results.asString(0), subject().cnp);
        QCOMPARE(results.asString(1), subject().name);
        QCOMPARE(results.asFloat(4), subject().examDate);
        QCOMPARE(results.asInteger(5), 12);
        QCOMPARE(results.asFloat(6), 3.5);
        QCOMPARE(results.asString(7), "dreapta");
        Table done(path(), "TestEfSoferi.db");
        done.open();
        done.first();
        // The flag is read at offset 1 from FirstFlagField, the same position-minus-one offset
        // that storedNames uses for position 2.
        QCOMPARE(done.asString(ManualEntry::FirstFlagField + 1), "D");
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need.
QTEST_MAIN(TestTPetrelForma)
#include "tst_TPetrelForma.moc"
