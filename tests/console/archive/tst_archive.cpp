/*
 * Exercises the archive form end to end through a fresh ArchiveFixture per test function, which
 * supplies a temporary data directory, seeded examinations and manual-test tables, and a record of
 * every message the form raises. Each test seeds data first, then calls showScreen so the form
 * reads it, then chooses a name, an optional code and an examination row before opening panels or
 * cards. Checks go by object names and by what the widgets show, from label texts and enabled
 * states to grabbed pixels and the text of a printed PDF. main sets a locale whose short date
 * holds "/" before the application starts, so the card file name is tested against it.
 */
#include "ArchiveFixture.h"
#include "archive/ResultCard.h"
#include "battery/TAlbatrossForma.h"
#include "domain/ActivityCodes.h"
#include "support/ImageColours.h"
#include "support/PdfCapture.h"
#include "ui/ColorButton.h"
#include "ui/RichTextView.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>

// The archive screen driven as the psychologist drives it: finding a person, a code, an examination, the tests
// done and their card.
class TestArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // Three examination dates in rising order; d1 is also the date each manual row is stored
    // under, so it must match the exam it belongs to.
    const QDate d1{2023, 3, 5}, d2{2024, 6, 17}, d3{2025, 1, 9};

    // Lookups go by object name through the fixture, so a renamed widget on the form breaks these
    // helpers rather than the assertions.
    QString text(const QString& label) { return f_->w<QLabel>(label)->text(); }
    bool shown(const QString& name) { return f_->w(name)->isVisible(); }
    bool enabled(const QString& name) { return f_->button(name)->isEnabled(); }
    QString cardText() { return f_->w<RichTextView>("Buletinas")->toPlainText(); }

    // The colour most of a button's pixels have: its face as painted.
    static QColor face(QPushButton* button) { return commonestColour(button->grab().toImage()); }
    // True as soon as any one pixel lies within an RGB distance of 12 (sum of channel differences)
    // of the colour, so small antialiasing shifts still count: (205,226,203) against (200,230,200)
    // gives 5+4+3 = 12 and matches.
    static bool paints(QPushButton* button, const QColor& colour) {
        const QImage image = button->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue()) <=
                    12)
                    return true;
            }
        return false;
    }
    // Green must lead both red and blue by at least 16: (200,230,200) passes, while (200,210,200)
    // does not.
    static bool paleGreen(const QColor& c) { return c.green() >= c.red() + 16 && c.green() >= c.blue() + 16; }
    static bool grey(const QColor& c) {
        // A spread of at most 6 between the largest and smallest channel counts as grey:
        // (180,182,186) has spread 6 and passes.
        return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) <= 6;
    }

private slots:
    // Each test function gets its own fixture and so its own directory, so no examination or table
    // is left over from the one before.
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
    }
    // Dropping the fixture here tears down the form and its directory before the next init builds
    // new ones.
    void cleanup() { f_.reset(); }

    // The names must appear sorted whatever order the examinations were added in, and the search
    // must work on that sorted list.
    void nameListIsSortedOnceAndQuicklySearched() {
        f_->form.showScreen();
        QVERIFY(f_->names().isEmpty());
        QTest::keyClicks(f_->w<QLineEdit>("EditCautare"), "ion"); // an empty list: nothing happens
        QTest::keyClick(f_->w<QLineEdit>("EditCautare"), Qt::Key_Return);
        QVERIFY(!f_->nameList()->currentIndex().isValid());

        // Two examinations under one code and name must still give the name a single entry in the
        // list.
        f_->addExam("1850312123456", "POPESCU ION", d1);
        f_->addExam("1850312123456", "POPESCU ION", d2);
        f_->addExam("2900101123456", "ANDREI MARIA", d1);
        f_->addExam("1700101123456", "IONESCU DAN", d1);
        // showScreen is called again so the form reloads the names just added.
        f_->form.showScreen();
        QCOMPARE(f_->names(), (QStringList{"ANDREI MARIA", "IONESCU DAN", "POPESCU ION"}));
        QVERIFY(f_->nameList()->selectionModel()->selectedIndexes().isEmpty());
        QVERIFY(!shown("DatePersonale") && !shown("Examinari") && !shown("DuplicatCNP"));

        auto* search = f_->w<QLineEdit>("EditCautare");
        // The search box turns typed letters to capitals, matching the names as stored.
        QTest::keyClicks(search, "escu"); // typed in capitals
        QCOMPARE(search->text(), QStringLiteral("ESCU"));
        QTest::keyClick(search, Qt::Key_Return);
        // "ESCU" occurs in two names; the first in sorted order, IONESCU DAN, is the one made
        // current.
        QCOMPARE(f_->currentName(), QStringLiteral("IONESCU DAN"));
        search->clear();
        QTest::keyClicks(search, "ZZZ");
        QTest::keyClick(search, Qt::Key_Return);
        // With no name containing "ZZZ", the test expects the current row to end on the last name
        // in sorted order.
        QCOMPARE(f_->currentName(), QStringLiteral("POPESCU ION"));
        QVERIFY(!shown("Examinari")); // selecting alone chooses nobody
    }

    // Three examinations give two distinct codes under one name, so the form must ask which code
    // is meant before showing any data.
    void aNameUnderTwoCodesAsksForTheCode() {
        f_->addExam("2800101123456", "ENE ANA", d1);
        f_->addExam("2810202123456", "ENE ANA", d2);
        f_->addExam("2800101123456", "ENE ANA", d3);
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        QVERIFY(shown("DuplicatCNP"));
        QCOMPARE(text("LabelNastereDuplicati"),
                 QStringLiteral("Aveţi în baza de date  2 persoane cu acest nume; faceţi selecţia după codul numeric "
                                "personal."));
        QVERIFY(!shown("Examinari") && !shown("DatePersonale") && !shown("LabelSelectatiData"));
        QVERIFY(!enabled("ButonStergeFisa"));
        // Only rows 0 and 1 hold codes; a click on row 5 must leave the code grid up and choose
        // nothing.
        f_->chooseRow("DuplicatCNP", 5); // below the codes
        QVERIFY(shown("DuplicatCNP"));

        f_->chooseRow("DuplicatCNP", 0);
        QVERIFY(!shown("DuplicatCNP") && !shown("LabelNastereDuplicati"));
        QVERIFY(shown("Examinari") && shown("DatePersonale"));
        // Row 0 holds 2800101123456, the code with the examinations of d1 and d3.
        QCOMPARE(f_->form.selection().CNPCurent, QStringLiteral("2800101123456"));
        auto* grid = f_->w<QTableWidget>("Examinari");
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("5/3/2023"));
        // The d2 examination belongs to the other code, so only two rows appear, dated
        // day/month/year without leading zeros.
        QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("9/1/2025"));
        QVERIFY(!grid->item(2, 0));
        QCOMPARE(text("LabelCNP"), QStringLiteral("2800101123456"));
        QVERIFY(enabled("ButonStergeFisa"));
        // With a person but no examination chosen, deletion is allowed while the buttons that need
        // an examination stay off.
        QVERIFY(!enabled("ButonAlteDate") && !enabled("ButonVizualizareTeste"));
    }

    void choosingAnExaminationShowsItsData() {
        // The activity string has four positions, the third being a dash, so it checks that a
        // non-code character is kept and given no name.
        const QString codes = ActivityCodes::codeAt(1) + ActivityCodes::codeAt(2) + "-" + ActivityCodes::codeAt(4);
        f_->addExam("1850312123456", "POPESCU ION", d1, {"STRES", "Man1"}, codes);
        f_->addExam("1850312123456", "POPESCU ION", d2, {"none"});
        f_->addExam("1850312123456", "POPESCU ION", d3, {"RCM1"});
        f_->setManualNames({"ATENTIE", "MEMORIE"});
        // A stub action stands in for the stress profile so its button can be enabled without
        // opening anything.
        f_->form.setAction("ButonProfilStres", [] {}); // as the stress profile will
        f_->form.showScreen();
        f_->chooseName("POPESCU ION");
        QVERIFY(!enabled("ButonProfilStres"));
        // Only rows 0 to 2 hold examinations; a click on row 3 must leave the test view disabled.
        f_->chooseRow("Examinari", 3); // an empty row: nothing but the overlays
        QVERIFY(!enabled("ButonVizualizareTeste"));

        f_->chooseRow("Examinari", 0);
        QCOMPARE(text("LabelNrRegistru"), QStringLiteral("100"));
        QCOMPARE(text("LabelBeneficiar"), QStringLiteral("SC ALFA SRL"));
        QCOMPARE(text("LabelMotiv"), QStringLiteral("ANGAJARE;PERIODIC"));
        // The names follow the codes in order with the dash kept between them, and no separator is
        // added between the first two.
        QCOMPARE(text("LabelTipActivitate"), QStringLiteral("CATEGORIA ACATEGORIA B-CATEGORIA C"));
        const ArchiveSelection& s = f_->form.selection();
        QCOMPARE(s.DataExCurenta, d1);
        QCOMPARE(s.LungimeActivitati, 4);
        // Each position in the activity string gets a name, and the dash's position gets an empty
        // one.
        QCOMPARE(s.DenumiriActivitati.mid(0, 4), (QStringList{"CATEGORIA A", "CATEGORIA B", "", "CATEGORIA C"}));
        QCOMPARE(s.CodPsihologCurent, QStringLiteral("PS0101"));
        QCOMPARE(s.CodLaboratorCurent, QStringLiteral("LAB7"));
        QCOMPARE(s.TesteEfectuate, (QList<int>{29}));
        QVERIFY(enabled("ButonProfilStres") && enabled("ButonVizualizareTeste") && enabled("ButonAlteDate"));
        QVERIFY(enabled("ButonAviz"));

        f_->click("ButonAlteDate");
        QVERIFY(shown("PanelAlteDate"));
        QCOMPARE(text("LabelLocalit"), QStringLiteral("BRASOV"));
        QCOMPARE(text("LabelNivel"), QStringLiteral("liceale"));
        QTest::mouseClick(f_->w("PanelAlteDate"), Qt::LeftButton);
        QVERIFY(!shown("PanelAlteDate"));

        // No row of tests done: nothing is left over from the examination before.
        f_->chooseRow("Examinari", 1);
        // The d2 and d3 examinations carry no stress test, so the profile button must go off again
        // after the d1 row turned it on.
        QVERIFY(!enabled("ButonProfilStres"));
        QVERIFY(f_->form.selection().TesteEfectuate.isEmpty());
        f_->chooseRow("Examinari", 2);
        QVERIFY(!enabled("ButonProfilStres"));

        // A click in the name list forgets the person.
        QTest::mouseClick(f_->nameList()->viewport(), Qt::LeftButton, {},
                          f_->nameList()->visualRect(f_->nameList()->model()->index(0, 0)).center());
        // After the click no person is chosen, so the deletion button goes off as well as the
        // examination's buttons.
        QVERIFY(!shown("Examinari") && !enabled("ButonVizualizareTeste") && !enabled("ButonStergeFisa"));
        // So does a key pressed in it.
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 0);
        QVERIFY(enabled("ButonVizualizareTeste"));
        QTest::keyClick(f_->nameList(), Qt::Key_Down);
        QVERIFY(!shown("Examinari") && !enabled("ButonVizualizareTeste"));
        // None of the steps above may have raised a message box.
        QCOMPARE(f_->messages.count(), 0);
    }

    // The first digit of the code picks the century and the next six give year, month and day, so
    // 1850312 is 12 March 1985 and 5030101 is 1 January 2003.
    void birthDateFollowsTheCentury_data() {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QDate>("birth");
        QTest::newRow("1900s") << "1850312123456" << QDate(1985, 3, 12);
        QTest::newRow("2000s") << "5030101123456" << QDate(2003, 1, 1);
        // Month 13 cannot exist, so the form must yield an invalid QDate rather than guess one.
        QTest::newRow("impossible") << "1851332123456" << QDate();
    }
    void birthDateFollowsTheCentury() {
        QFETCH(QString, cnp);
        QFETCH(QDate, birth);
        f_->addExam(cnp, "PETRE IOAN", d1);
        f_->form.showScreen();
        f_->chooseName("PETRE IOAN");
        f_->chooseRow("Examinari", 0);
        QCOMPARE(f_->form.selection().DataNasterii, birth);
    }

    // Man2 and Man4 pick the second and fourth manual test names, MEMORIE and AUDITIV, which fill
    // the labels l1 and l2 in that order.
    void eachTestLabelOpensItsOwnCard() {
        f_->addExam("1850312123456", "POPESCU ION", d1, {"Man2", "Man4"});
        f_->setManualNames({"ATENTIE", "MEMORIE", "VIZUAL", "AUDITIV"});
        f_->createManualTable("MEMORIE", {floatField("SCOR"), floatField("TIMP")});
        f_->createManualTable("AUDITIV", {floatField("PRAG")});
        f_->addManualRow("MEMORIE", "1850312123456", d1, {12.345, 3});
        f_->addManualRow("AUDITIV", "1850312123456", d1, {7.5});
        f_->form.showScreen();
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonVizualizareTeste");
        QVERIFY(shown("PanelDetalii"));
        QCOMPARE(f_->button("l1")->text(), QStringLiteral("MEMORIE"));
        QCOMPARE(f_->button("l2")->text(), QStringLiteral("AUDITIV"));
        // Labels past the tests done stay hidden, up to the last one, l16.
        QVERIFY(!shown("l3") && !shown("l16"));

        f_->click("l2");
        QVERIFY(shown("Buletinas"));
        const QString card = cardText();
        QVERIFY2(card.contains("FISA PERSONALA"), qPrintable(card));
        QVERIFY(card.contains("POPESCU ION     Data examinarii   "));
        QVERIFY(card.contains("Beneficiar SC ALFA SRL"));
        QVERIFY2(card.contains("               REZULTATE  AUDITIV"), qPrintable(card));
        // Field names are padded to ten characters and values printed with two decimals, so 7.5
        // becomes "7.50".
        QVERIFY(card.contains("PRAG      :   7.50"));
        // A card shows only the test whose label was clicked, even though the other table has a
        // row for the same person and date.
        QVERIFY(!card.contains("MEMORIE"));
        QVERIFY(f_->w<RichTextView>("Buletinas")->isReadOnly());
        // The card is read-only and a click on it closes it.
        QTest::mouseClick(f_->w<RichTextView>("Buletinas")->viewport(), Qt::LeftButton);
        QVERIFY(!shown("Buletinas"));

        f_->click("ButonVizualizareTeste");
        f_->click("l1");
        // 12.345 is rounded to two decimals, giving "12.35", and 3 becomes "3.00".
        QVERIFY(cardText().contains("SCOR      :   12.35"));
        QVERIFY(cardText().contains("TIMP      :   3.00"));
        QCOMPARE(f_->messages.count(), 0);
    }

    void resultCardCases_data() {
        QTest::addColumn<QString>("table"); // "" for none
        QTest::addColumn<bool>("row");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("message");
        // A table with no fields still gives a card, ending at the results heading.
        QTest::newRow("fields end at 4") << "short" << true << "               REZULTATE  PROBA\n"
                                         << "";
        QTest::newRow("text column") << "text" << true << "OBS       :   BUN"
                                     << "";
        QTest::newRow("no row") << "values" << false << ""
                                << "Nu exista in baza de date PROBA  persoana cautata;probabil nu ati facut stocarea";
        QTest::newRow("no table") << "" << false << ""
                                  << "Nu se poate deschide baza de date pentru PROBA";
    }
    void resultCardCases() {
        QFETCH(QString, table);
        QFETCH(bool, row);
        QFETCH(QString, lines);
        QFETCH(QString, message);
        f_->addExam("1850312123456", "POPESCU ION", d1, {"Man1"});
        f_->setManualNames({"PROBA"});
        if (table == "short") {
            f_->createManualTable("PROBA", {});
        } else if (table == "text") {
            f_->createManualTable("PROBA", {textField("OBS", 20)});
        } else if (table == "values") {
            f_->createManualTable("PROBA", {floatField("SCOR")});
        }
        if (row)
            f_->addManualRow("PROBA", "1850312123456", d1, table == "text" ? QVariantList{"BUN"} : QVariantList{});
        f_->form.showScreen();
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonVizualizareTeste");
        f_->click("l1");
        QVERIFY(shown("Buletinas"));
        QVERIFY(cardText().contains("FISA PERSONALA"));
        if (!lines.isEmpty())
            QVERIFY2(cardText().contains(lines), qPrintable(cardText()));
        if (table == "short")
            QVERIFY(cardText().trimmed().endsWith("REZULTATE  PROBA"));
        QCOMPARE(f_->messages.last().text, message);
        // The results heading and a message never come together: a failing case shows the personal
        // part of the card alone.
        QVERIFY(!cardText().contains("REZULTATE") || message.isEmpty());
    }

    void withoutTestNamesTheTestPanelSaysSo() {
        f_->addExam("1850312123456", "POPESCU ION", d1, {"Man1"});
        // Without the names database the form must warn when it opens and refuse the test panel
        // later.
        QVERIFY(QFile::remove(f_->dir.filePath("DenumireManual.db")));
        f_->form.showScreen();
        QCOMPARE(f_->messages.last().text,
                 QStringLiteral("Nu puteti extrage informatia cu privire la denumirea testelor, deci nu veti putea "
                                "vizualiza testele!"));
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonVizualizareTeste");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu aveti informatia despre denumirea testelor!"));
        QVERIFY(!shown("PanelDetalii"));
    }

    // A button that cannot act is grey and flat, not the pale green of one that can, and still reads well.
    void disabledButtonsLookDisabled() {
        f_->addExam("1850312123456", "POPESCU ION", d1);
        f_->form.showScreen();
        f_->form.resize(1024, 768);
        // Waiting for the window to be exposed makes grab paint the real faces of the buttons and
        // not an unpainted widget.
        QVERIFY(QTest::qWaitForWindowExposed(&f_->form));
        auto* deletion = f_->button("ButonStergeFisa");
        auto* password = f_->button("ColorButton2");
        // With no person chosen, deletion is disabled while ColorButton2 stays enabled, so the two
        // faces can be compared on one screen.
        QVERIFY(!deletion->isEnabled() && password->isEnabled());

        const QColor enabledFace = face(password), disabledFace = face(deletion);
        QVERIFY2(paleGreen(enabledFace), qPrintable(enabledFace.name()));
        QVERIFY2(grey(disabledFace), qPrintable(disabledFace.name()));
        const QColor caption = qobject_cast<ColorButton*>(deletion)->disabledTextColor();
        QVERIFY2(paints(deletion, caption), qPrintable(caption.name()));
        // A contrast ratio of at least 4.5 between caption and face keeps the grey caption
        // readable.
        QVERIFY2(ColorButton::contrastRatio(caption, disabledFace) >= 4.5,
                 qPrintable(QString::number(ColorButton::contrastRatio(caption, disabledFace))));

        // Choosing a person gives the deletion its green back.
        f_->chooseName("POPESCU ION");
        QVERIFY(deletion->isEnabled());
        // Once enabled, the deletion button must paint exactly the face of the other enabled
        // button.
        QCOMPARE(face(deletion), enabledFace);
    }

    void savingAndPrintingTheCard() {
        f_->addExam("1850312123456", "POPESCU ION", d1, {"Man1"});
        f_->setManualNames({"PROBA"});
        f_->createManualTable("PROBA", {floatField("SCOR")});
        f_->addManualRow("PROBA", "1850312123456", d1, {4.5});
        f_->form.showScreen();
        f_->chooseName("POPESCU ION");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonVizualizareTeste");
        f_->click("l1");
        f_->form.showCardWithFileButtons();
        QVERIFY(shown("ButonTiparesteLista") && shown("ButonSalveazaFisier"));

        // The short date format here holds "/": the file still lands in the data directory.
        const QString name = ResultCard::fileName("POPESCU ION", d1);
        // The locale set in main puts "/" in the short date, so the file name must carry no "/" or
        // the file would land in a subfolder.
        QVERIFY2(!name.contains('/') && name.startsWith("POPESCU ION") && name.endsWith(".rtf"), qPrintable(name));
        const QString path = f_->dir.filePath(name);
        const QString saved = "Fisierul " + path + " a fost salvat";
        f_->click("ButonSalveazaFisier");
        QVERIFY(QFile::exists(path));
        QCOMPARE(f_->messages.texts(), QStringList{saved});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Information);
        // Truncating the file to zero bytes makes a later overwrite visible by its size.
        QFile::resize(path, 0);
        f_->messages.clear();
        f_->messages.answerNext(false);
        f_->click("ButonSalveazaFisier");
        QCOMPARE(f_->messages.texts(), QStringList{"Fisierul exista! Scrieti peste el?"});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Information);
        // Answering no to the overwrite question must leave the file untouched.
        QCOMPARE(QFileInfo(path).size(), 0);
        f_->messages.clear();
        f_->messages.answerNext(true);
        f_->click("ButonSalveazaFisier");
        QVERIFY(QFileInfo(path).size() > 0);
        QCOMPARE(f_->messages.texts(), (QStringList{"Fisierul exista! Scrieti peste el?", saved}));

        // A directory in the file's place cannot be written over, whoever runs the program.
        QVERIFY(QFile::remove(path));
        // Creating path/x turns the file's place into a non-empty directory, which cannot be
        // written over whatever the file permissions.
        QVERIFY(QDir().mkpath(path + "/x"));
        f_->messages.clear();
        f_->messages.answerNext(true);
        f_->click("ButonSalveazaFisier");
        // The failure message names the file alone, not its full path as the success message does.
        QCOMPARE(f_->messages.texts(),
                 (QStringList{"Fisierul exista! Scrieti peste el?", "Fisierul " + name + " nu a putut fi scris!"}));

        PdfCapture pdf;
        f_->click("ButonTiparesteLista");
        // The PDF capture's last file name must contain the card's title.
        QVERIFY(QFile::exists(pdf.lastFile()));
        QVERIFY(pdf.lastFile().contains("FISA PERSONALA"));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf.lastFile(), "-"});
        // The external pdftotext tool must exist and finish within 20 seconds, or the test fails
        // here.
        QVERIFY(text.waitForFinished(20000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("FISA PERSONALA") && printed.contains("POPESCU ION") &&
                     printed.contains("REZULTATE") && printed.contains("PROBA") && printed.contains("4.50"),
                 qPrintable(printed));

        QTest::mouseClick(f_->w<RichTextView>("Buletinas")->viewport(), Qt::LeftButton);
        // Closing the card also hides the save and print buttons shown with it.
        QVERIFY(!shown("Buletinas") && !shown("ButonTiparesteLista") && !shown("ButonSalveazaFisier"));
    }

    void theBatteryOpensTheArchive() {
        TAlbatrossForma battery;
        battery.showScreen();
        auto* archive = battery.findChild<QPushButton*>("ButonOperatiiArhiva");
        QVERIFY(archive->isEnabled());
        QSignalSpy opened(&battery, &TAlbatrossForma::archiveRequested);
        QTest::mouseClick(archive, Qt::LeftButton);
        // A click on the battery's archive button must emit archiveRequested exactly once.
        QCOMPARE(opened.count(), 1);
        // While a psychologist is being registered the menu is shut.
        QTest::mouseClick(battery.findChild<QPushButton*>("ButonCodPsiholog"), Qt::LeftButton);
        // Registering a psychologist shuts the archive button until that is done.
        QVERIFY(!archive->isEnabled());

        QSignalSpy closed(&f_->form, &TArhivaSoferiForma::closed);
        f_->form.showScreen();
        QVERIFY(f_->form.isVisible());
        // The archive screen is shown without a window frame, so ButonTerminare is its only way to
        // close.
        QVERIFY(f_->form.windowFlags() & Qt::FramelessWindowHint);
        f_->click("ButonTerminare");
        QVERIFY(!f_->form.isVisible());
        // Closing must both hide the form and emit closed exactly once.
        QCOMPARE(closed.count(), 1);
    }
};

int main(int argc, char* argv[]) {
    // A short date format with "/" in it, as many desktops have.
    qputenv("LC_ALL", "en_US.UTF-8");
    // The locale variable must be set before QApplication is built, since the application reads
    // the locale when it starts.
    QApplication app(argc, argv);
    TestArchive test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_archive.moc"
