/*
 * Drives the TCHForma window through its menus, test list and entry rows as a user would, checking
 * what it shows, which messages it gives and which tables it writes. Each test gets a fresh
 * installation directory holding the subject hand-off, plus a new window started on it. A
 * RecordingMessages catches every message through ScopedMessages, and cleanup tears all of this
 * down again. Controls are found by object name, so the names used here bind the window. Stored
 * results are read back through Table, using keys built from the subject's CNP and exam date.
 */
#include "EntryFixtures.h"

#include "core/PaperResultStore.h"
#include "results/TestSubject.h"
#include "screens/TCHForma.h"
#include "support/LeftoverWindows.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <QtTest>

using namespace EntryFixtures;

class TestTCHForma : public QObject {
    Q_OBJECT

    RecordingMessages said;
    // Routes the window's messages to said while it lives. It is created in init after said is
    // cleared, so each test starts with nothing recorded.
    std::unique_ptr<ScopedMessages> scope;
    std::unique_ptr<TestDataDir> dir;
    std::unique_ptr<TCHForma> window;

    // qFatal ends the whole run on a missing name, so a renamed control fails at once instead of a
    // null pointer crashing a later step.
    template <typename T> T* find(const QString& name) {
        T* w = window->findChild<T*>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    QAction* menu(const char* name) { return find<QAction>(QString::fromLatin1(name)); }
    // Box names join the kind and the 1-based row, as in EditErori1 for the errors box of the
    // first row; validate builds ButonValideaza names the same way.
    QLineEdit* box(const char* kind, int row) { return find<QLineEdit>(QStringLiteral("Edit%1%2").arg(kind).arg(row)); }
    QPushButton* validate(int row) { return find<QPushButton>(QStringLiteral("ButonValideaza%1").arg(row)); }

    // Ticks the tests (1 to 7), presses "CONTINUA" and opens the entry panel.
    void select(const QList<int>& tests) {
        // Reopening the selection clears every tick, as selectionNeedsOneTest shows, so each call
        // starts from an empty list.
        menu("MeniuSelectie")->trigger();
        auto* list = find<QListWidget>("ListaTeste");
        for (int t : tests)
            list->item(t - 1)->setCheckState(Qt::Checked);
        QTest::mouseClick(find<QPushButton>("ButonContinua"), Qt::LeftButton);
        // If CONTINUA was refused, the entry action stays disabled, and triggering a disabled
        // QAction does nothing.
        menu("MeniuIntroducere")->trigger();
    }
    void type(QLineEdit* edit, const QString& text) {
        // Clearing first makes each call replace the text. keyClicks then sends real key events,
        // so the window's typing guard sees them, which setText would bypass.
        edit->clear();
        QTest::keyClicks(edit, text);
    }

private slots:
    void init() {
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        dir = std::make_unique<TestDataDir>(TestDataDir::Content::Installation);
        // The hand-off must be written before the window is built, since start reads it and is
        // required to succeed here.
        writeHandOff(dir->path(), subject());
        window = std::make_unique<TCHForma>(dir->path());
        QVERIFY(window->start());
        // Showing the window lets isVisible on child controls reflect the window's own choices.
        window->show();
    }
    void cleanup() {
        // Tears down in the reverse of init's order: the window first, then its directory and the
        // message scope.
        window.reset();
        dir.reset();
        scope.reset();
    }

    // Before any selection, only the selection and device menus are usable and neither panel is
    // up.
    void startsWithOnlySelection() {
        QVERIFY(menu("MeniuSelectie")->isEnabled());
        QVERIFY(!menu("MeniuIntroducere")->isEnabled());
        QVERIFY(menu("MeniuAparate")->isEnabled());
        QVERIFY(!find<QWidget>("PanouSelectie")->isVisible());
        QVERIFY(!find<QWidget>("PanouIntroducere")->isVisible());
    }

    // TERMINARE closes the window, and with it gone no window of the program is left.
    void terminareEnds() {
        select({1, 3});
        QVERIFY(find<QWidget>("PanouIntroducere")->isVisible());
        QAction* terminare = menu("MeniuTerminare");
        QCOMPARE(terminare->text(), QString("TERMINARE"));
        terminare->trigger();
        QVERIFY(!window->isVisible());
        window.reset();
        QCOMPARE(leftoverWindows(), QStringList{});
    }

    void noSubjectEndsTheProgram_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("message");
        const QString none = TCHForma::NoSubjectText;
        const QString bad = TestSubject::BadCnpText;
        // rows -1 writes no hand-off at all, and 0 writes it with no row. An empty CNP counts as
        // no subject, while a CNP that is short or holds a letter or a blank gives the bad-CNP
        // text.
        QTest::newRow("no table") << -1 << "1800517123456" << none;
        QTest::newRow("no row") << 0 << "1800517123456" << none;
        QTest::newRow("empty CNP") << 1 << "" << none;
        QTest::newRow("short CNP") << 1 << "180051712345" << bad;
        QTest::newRow("letters") << 1 << "18005171234X6" << bad;
        QTest::newRow("blanks") << 1 << " 180051712345" << bad;
    }
    void noSubjectEndsTheProgram() {
        QFETCH(int, rows);
        QFETCH(QString, cnp);
        QFETCH(QString, message);
        // A second directory and window keep the fixture's window out of this check.
        TestDataDir other(TestDataDir::Content::Installation);
        EntrySubject s = subject();
        s.cnp = cnp;
        if (rows >= 0)
            writeHandOff(other.path(), s, rows);
        TCHForma w(other.path());
        // Cleared after construction so that only what start says is compared; exactly one message
        // is expected.
        said.clear();
        QVERIFY(!w.start());
        QCOMPARE(said.texts(), QStringList{message});
    }

    void selectionNeedsOneTest() {
        // With nothing ticked, CONTINUA only warns, so the entry menu stays disabled and the
        // selection panel stays up.
        select({});
        QCOMPARE(said.texts(), QStringList{"Nu ati selectat nici un test"});
        QVERIFY(!menu("MeniuIntroducere")->isEnabled());
        QVERIFY(find<QWidget>("PanouSelectie")->isVisible());
        select({6});
        QVERIFY(find<QWidget>("PanouIntroducere")->isVisible());
        // Opening the selection again disables the entry and unticks everything.
        menu("MeniuSelectie")->trigger();
        QVERIFY(!menu("MeniuIntroducere")->isEnabled());
        QVERIFY(!find<QWidget>("PanouIntroducere")->isVisible());
        // Item 5 is test 6, ticked by the select above.
        QCOMPARE(find<QListWidget>("ListaTeste")->item(5)->checkState(), Qt::Unchecked);
    }

    void rowsFollowTheSelection_data() {
        QTest::addColumn<QList<int>>("tests");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("boxes"); // per row: the shown boxes as E C O T P letters
        // Each letter stands for the box at the same index of kinds in rowsFollowTheSelection, so
        // EC means the errors and correct boxes; PERS shows none.
        QTest::newRow("LABIRINT alone") << QList<int>{6} << QStringList{"LABIRINT"} << QStringList{"EC"};
        QTest::newRow("all seven") << QList<int>{1, 2, 3, 4, 5, 6, 7}
                                   << QStringList{"TOULOUSE-PIERRON",
                                                  "PRAGA",
                                                  "A.D.S (ATENTIE DISTRIBUTIVA SEMNALE)",
                                                  "PROBA DE ATENTIE DISTRIBUTIVA",
                                                  "KRAEPELIN (K)",
                                                  "LABIRINT",
                                                  "PERS"}
                                   << QStringList{"EOT", "ET", "EOTP", "EC", "EOT", "EC", ""};
    }
    void rowsFollowTheSelection() {
        QFETCH(QList<int>, tests);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, boxes);
        select(tests);
        const char* kinds[] = {"Erori", "Corecte", "Omisiuni", "Total", "Posibil"};
        const QString letters = QStringLiteral("ECOTP");
        for (int r = 1; r <= 7; ++r) {
            // Rows fill from the top in selection order, so row r is used only when at least r
            // tests were ticked. Unused rows hide their label, boxes and button.
            const bool used = r <= labels.size();
            auto* label = find<QLabel>(QStringLiteral("EtichetaTest%1").arg(r));
            QCOMPARE(label->isVisible(), used);
            if (used)
                QCOMPARE(label->text(), labels[r - 1]);
            for (int b = 0; b < 5; ++b)
                QCOMPARE(box(kinds[b], r)->isVisible(), used && boxes[r - 1].contains(letters[b]));
            // PERS gets no validate button; the personality button appears instead, and only when
            // test 7 is ticked.
            QCOMPARE(validate(r)->isVisible(), used && labels[r - 1] != "PERS");
        }
        QCOMPARE(find<QPushButton>("ButonPersonalitate")->isVisible(), tests.contains(7));
    }

    void completenessInOrder() {
        // A.D.S shows errors, omissions, total and possible boxes. Each press comes with one more
        // box filled and names the first still-empty box in that order, so four presses give four
        // messages and the grid never opens.
        select({3});
        QTest::mouseClick(validate(1), Qt::LeftButton);
        type(box("Erori", 1), "2");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        type(box("Omisiuni", 1), "8");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        type(box("Total", 1), "100");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        const QString label = "A.D.S (ATENTIE DISTRIBUTIVA SEMNALE)";
        QCOMPARE(said.texts(),
                 (QStringList{"Completati erorile pentru testul " + label, "Completati omisele pentru testul " + label,
                              "Completati total semne parcurse pentru testul " + label,
                              "Completati posibil corecte pentru testul " + label}));
        QVERIFY(!find<QWidget>("GrilaRezultate")->isVisible());
        // For A.D, whose boxes are errors and correct, the empty correct box is named once errors
        // is filled.
        select({4});
        QTest::mouseClick(validate(1), Qt::LeftButton);
        type(box("Erori", 1), "1");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        QCOMPARE(said.last().text, "Completati corectele pentru testul PROBA DE ATENTIE DISTRIBUTIVA");
    }

    void typingGuard() {
        select({2});
        // A letter typed after digits leaves the box empty and beeps once. Plain digits typed
        // afterwards go in with no further beep.
        QTest::keyClicks(box("Erori", 1), "12a");
        QCOMPARE(box("Erori", 1)->text(), QString());
        QCOMPARE(said.beeps(), 1);
        QTest::keyClicks(box("Erori", 1), "12");
        QCOMPARE(box("Erori", 1)->text(), "12");
        QCOMPARE(said.beeps(), 1);
    }

    void badCountsAreRefused_data() {
        QTest::addColumn<QString>("errors");
        QTest::newRow("negative, pasted") << "-50";
        QTest::newRow("fraction") << "2.5";
        QTest::newRow("too large") << "99999999999";
    }
    void badCountsAreRefused() {
        QFETCH(QString, errors);
        select({2});
        // setText skips the key guard, so the text reaches validation as a pasted value would. The
        // total is valid, so the errors box is the only fault.
        box("Erori", 1)->setText(errors); // as a paste sets it
        type(box("Total", 1), "99");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        QCOMPARE(said.texts(),
                 QStringList{"Introduceti un numar intreg (0 sau mai mare) la erori pentru testul PRAGA"});
        // Refused counts store nothing: no row under the subject's class key in A2.db, and no
        // result grid.
        QCOMPARE(keyedRows(dir->path(), "A2.db", Layouts::ClassKey, subject()), 0);
        QVERIFY(!find<QWidget>("GrilaRezultate")->isVisible());
    }

    // Counts that contradict each other by the test's definition are refused, naming both sides, and nothing is
    // stored; counts at the limit go through.
    void contradictoryCountsAreRefused_data() {
        // Rows with an empty message show the limits are inclusive: errors equal to the total, or
        // errors plus omissions equal to it, are accepted.
        QTest::addColumn<int>("test");
        QTest::addColumn<QList<int>>("counts"); // E, C, O, T, P; only the test's boxes are typed
        QTest::addColumn<QString>("message");   // empty: accepted
        const QString tp = " pentru testul TOULOUSE-PIERRON",
                      ads = " pentru testul A.D.S (ATENTIE DISTRIBUTIVA SEMNALE)", k = " pentru testul KRAEPELIN (K)";
        const QString errorsTotal = "La erori nu puteti avea mai mult decat la total semne parcurse";
        const QString omissionsTotal = "La omisiuni nu puteti avea mai mult decat la total semne parcurse";
        const QString bothTotal = "La erori si omisiuni impreuna nu puteti avea mai mult decat la total semne parcurse";
        QTest::newRow("PRAGA errors above total")
            << 2 << QList<int>{50, 0, 0, 10, 0} << errorsTotal + " pentru testul PRAGA";
        QTest::newRow("PRAGA errors equal to total") << 2 << QList<int>{10, 0, 0, 10, 0} << "";
        QTest::newRow("T-P errors above total") << 1 << QList<int>{4, 0, 0, 3, 0} << errorsTotal + tp;
        QTest::newRow("T-P omissions above total") << 1 << QList<int>{0, 0, 4, 3, 0} << omissionsTotal + tp;
        QTest::newRow("T-P errors and omissions above total") << 1 << QList<int>{2, 0, 2, 3, 0} << bothTotal + tp;
        QTest::newRow("KRAEPELIN errors above total") << 5 << QList<int>{11, 0, 0, 10, 0} << errorsTotal + k;
        QTest::newRow("KRAEPELIN omissions above total") << 5 << QList<int>{0, 0, 11, 10, 0} << omissionsTotal + k;
        QTest::newRow("KRAEPELIN errors and omissions above total") << 5 << QList<int>{6, 0, 5, 10, 0} << bothTotal + k;
        // Here errors plus omissions exceed the total of INT_MAX, and the expected refusal shows
        // that sum is not wrapped by int overflow.
        QTest::newRow("KRAEPELIN largest counts") << 5 << QList<int>{INT_MAX, 0, INT_MAX, INT_MAX, 0} << bothTotal + k;
        QTest::newRow("KRAEPELIN errors and omissions equal to total") << 5 << QList<int>{4, 0, 6, 10, 0} << "";
        QTest::newRow("A.D.S possible correct above total")
            << 3 << QList<int>{0, 0, 0, 10, 11}
            << "La posibil corecte nu puteti avea mai mult decat la total semne parcurse" + ads;
        QTest::newRow("A.D.S errors above possible correct")
            << 3 << QList<int>{6, 0, 0, 10, 5} << "La erori nu puteti avea mai mult decat la posibil corecte" + ads;
        QTest::newRow("A.D.S omissions above possible correct")
            << 3 << QList<int>{0, 0, 6, 10, 5} << "La omisiuni nu puteti avea mai mult decat la posibil corecte" + ads;
        QTest::newRow("A.D.S errors and omissions above possible correct")
            << 3 << QList<int>{3, 0, 3, 10, 5}
            << "La erori si omisiuni impreuna nu puteti avea mai mult decat la posibil corecte" + ads;
        // Errors 2 plus omissions 3 make 5, equal to both possible correct and total, so every
        // limit is met exactly.
        QTest::newRow("A.D.S at every limit") << 3 << QList<int>{2, 0, 3, 5, 5} << "";
        // A.D and LABIRINT show no total or possible box, so nothing bounds their errors and both
        // rows are accepted.
        QTest::newRow("A.D errors and correct have no whole") << 4 << QList<int>{50, 1, 0, 0, 0} << "";
        QTest::newRow("LABIRINT errors and correct have no whole") << 6 << QList<int>{50, 1, 0, 0, 0} << "";
    }
    void contradictoryCountsAreRefused() {
        QFETCH(int, test);
        QFETCH(QList<int>, counts);
        QFETCH(QString, message);
        select({test});
        const char* kinds[] = {"Erori", "Corecte", "Omisiuni", "Total", "Posibil"};
        // Only the boxes the test shows are typed; counts is indexed like kinds and CountBox.
        for (int b = 0; b < CountBoxCount; ++b)
            if (PaperTest::byNumber(test).shows(CountBox(b)))
                type(box(kinds[b], 1), QString::number(counts[b]));
        // For TOULOUSE-PIERRON the button appears only for totals in the position table. 3 is one,
        // as touloussePieronTotalCheck shows, so the button is there to press.
        QVERIFY(validate(1)->isVisible());
        QTest::mouseClick(validate(1), Qt::LeftButton);
        const bool accepted = message.isEmpty();
        QCOMPARE(said.texts(), accepted ? QStringList{} : QStringList{message});
        QCOMPARE(find<QWidget>("GrilaRezultate")->isVisible(), accepted);
        // An accepted validation writes one row for the subject to each of the four class and
        // coefficient tables and to each of the two archive tables; a refused one writes none.
        for (const QString table : {"A1.db", "A2.db", "CoefA1.db", "CoefA2.db"})
            QCOMPARE(keyedRows(dir->path(), table, Layouts::ClassKey, subject()), accepted ? 1 : 0);
        for (const QString table : {"PilotSoferi.db", "TestEfSoferi.db"})
            QCOMPARE(keyedRows(dir->path(), table, Layouts::ArchiveKey, subject()), accepted ? 1 : 0);
    }

    void touloussePieronTotalCheck() {
        select({1, 2});
        // Totals 2 and 826 are not position-table entries and hide the button, while 3 shows it.
        // Clearing the box keeps the last state, here hidden.
        type(box("Total", 1), "2");
        QVERIFY(!validate(1)->isVisible());
        type(box("Total", 1), "3");
        QVERIFY(validate(1)->isVisible());
        type(box("Total", 1), "826");
        QVERIFY(!validate(1)->isVisible());
        box("Total", 1)->clear(); // an empty box leaves the button as it is
        QVERIFY(!validate(1)->isVisible());
        // Only row 1 with TOULOUSE-PIERRON is checked.
        select({2});
        // PRAGA now sits on row 1, so the same total 2 leaves its button shown.
        type(box("Total", 1), "2");
        QVERIFY(validate(1)->isVisible());
    }

    void validationShowsAndStoresTheResult() {
        // These are the counts of the worked coefficient example (errors 10, omissions 5, total
        // 998), giving 1.03 and 0.96. LABIRINT on row 2 is left untouched.
        select({1, 6});
        type(box("Erori", 1), "10");
        type(box("Omisiuni", 1), "5");
        type(box("Total", 1), "998");
        QTest::mouseClick(validate(1), Qt::LeftButton);
        QVERIFY(said.isEmpty());
        auto* grid = find<QTableWidget>("GrilaRezultate");
        QVERIFY(grid->isVisible());
        QCOMPARE(grid->columnWidth(0), 200);
        QCOMPARE(grid->columnWidth(1), 120);
        QCOMPARE(grid->toolTip(), "Faceti click cu mouse-ul pentru a inchide fereastra de afisare");
        const QStringList expected{"Tip coeficient",   "Baraj", "Coef. operativitate", "1.03",
                                   "Coef. exactitate", "0.96"};
        // The grid holds three rows of two cells read row by row: i / 2 is the row and i % 2 the
        // column.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(grid->item(i / 2, i % 2)->text(), expected[i]);
        // A click inside the grid closes it, as its tooltip tells the user.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!grid->isVisible());

        Table coef(dir->path(), "CoefA1.db");
        coef.open();
        QVERIFY(coef.locate(Layouts::ClassKey, {subject().cnp, subject().examDate}));
        // Column 22 of CoefA1.db holds the exact operativity, not the two-decimal text shown in
        // the grid.
        QCOMPARE(coef.asFloat(22), 993.0 / 960);
        Table done(dir->path(), "TestEfSoferi.db");
        done.open();
        QVERIFY(done.locate(Layouts::ArchiveKey, {subject().cnp, subject().examDate}));
        QCOMPARE(done.asString(22), "D");

        // Pressing ButonAmTerminat hides the entry panel.
        QTest::mouseClick(find<QPushButton>("ButonAmTerminat"), Qt::LeftButton);
        QVERIFY(!find<QWidget>("PanouIntroducere")->isVisible());
    }

    // The result grid is shown before the archive rows are written, so a failed archive write is told over it;
    // a class or coefficient table that cannot be written is told before it.
    void failuresAroundTheResultGrid_data() {
        QTest::addColumn<QString>("spoiled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("gridShownFirst");
        QTest::newRow("archive row") << "PilotSoferi.db" << PaperResultStore::ArchiveFailedText << true;
        QTest::newRow("tests performed") << "TestEfSoferi.db" << PaperResultStore::ArchiveFailedText << true;
        QTest::newRow("coefficient") << "CoefA1.db"
                                     << "Nu s-a putut stoca in  tabelul CoefA1.db" << false;
    }
    void failuresAroundTheResultGrid() {
        QFETCH(QString, spoiled);
        QFETCH(QString, message);
        QFETCH(bool, gridShownFirst);
        // Notes, for each message, whether the result grid was already up.
        struct Witness final : Messages {
            QWidget* grid = nullptr;
            QStringList texts;
            QList<bool> gridShown;
            // grid must be set before ScopedMessages routes messages here, since show dereferences
            // it.
            void show(Kind, const QString& text) override {
                texts << text;
                gridShown << grid->isVisible();
            }
            // Any question is answered no.
            bool ask(Kind, const QString&) override { return false; }
            void beep() override {}
        } witness;
        witness.grid = find<QWidget>("GrilaRezultate");
        // This nested scope sends messages to the witness instead of said for the rest of the
        // test.
        ScopedMessages watching(witness);
        select({2});
        type(box("Erori", 1), "9");
        type(box("Total", 1), "99");
        // The table is spoiled after the counts are typed and before the press, so only the store
        // on validation meets the damage.
        spoil(dir->path(), spoiled);
        QTest::mouseClick(validate(1), Qt::LeftButton);
        QCOMPARE(witness.texts, QStringList{message});
        QCOMPARE(witness.gridShown, QList<bool>{gridShownFirst});
        auto* grid = find<QTableWidget>("GrilaRezultate");
        QVERIFY(grid->isVisible());
        // PRAGA with errors 9 and total 99 gives 1.00 and 0.91 in the operativity and exactitude
        // cells, whichever table failed.
        QCOMPARE(grid->item(1, 1)->text(), "1.00");
        QCOMPARE(grid->item(2, 1)->text(), "0.91");
        if (spoiled != "TestEfSoferi.db") {
            Table done(dir->path(), "TestEfSoferi.db");
            done.open();
            // Never marked done without its classes, nor when the archive row failed.
            QVERIFY(!done.locate(Layouts::ArchiveKey, {subject().cnp, subject().examDate}) || done.asString(23) != "D");
        }
    }

    void personalityStartsRedstart() {
        const QString previous = QDir::currentPath();
        // Moving the current directory to the data directory makes the marker the script writes
        // into its working directory land where the test looks; it is moved back at the end.
        QDir::setCurrent(dir->path());
        select({1, 2, 3, 4, 5, 6, 7});
        auto* personalitate = find<QPushButton>("ButonPersonalitate");
        // With no Redstart file present, the press only reports that the personality program is
        // missing.
        QTest::mouseClick(personalitate, Qt::LeftButton);
        QCOMPARE(said.texts(),
                 QStringList{"Nu aveti programul de introducere si prelucrare rezultate de personalitate "});

        // A stand-in for the personality program: it leaves a marker in the directory it was started in.
        QFile script(dir->filePath("Redstart"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho started > \"$PWD/redstart-ran\"\n");
        script.close();
        // The owner execute bits let the file be started as a program.
        script.setPermissions(script.permissions() | QFile::ExeOwner | QFile::ExeUser);
        said.clear();
        QTest::mouseClick(personalitate, Qt::LeftButton);
        QVERIFY(said.isEmpty());
        // The started program runs on its own, so the test polls up to 5000 ms for its marker.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir->filePath("redstart-ran")), 5000);

        // Without SerieTesteCH.db the press is refused with a different message, even though
        // Redstart now exists.
        QFile::remove(dir->filePath("SerieTesteCH.db"));
        QTest::mouseClick(personalitate, Qt::LeftButton);
        QCOMPARE(said.texts(),
                 QStringList{"Nu s-a creat tabelul  pentru introducerea rezultatelor testelor creion-hartie"});
        QDir::setCurrent(previous);
    }
};

// Widgets are built here, so a full GUI application main is needed.
QTEST_MAIN(TestTCHForma)
#include "tst_TCHForma.moc"
