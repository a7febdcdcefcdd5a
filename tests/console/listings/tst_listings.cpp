/*
 * Checks the two result listings against an archive that each test builds itself. The helpers
 * write rows whose values follow fixed formulas, so each number in an expected text can be traced
 * back to its cell. The archive listing is reached by choosing a subject and an examination on the
 * archive form and pressing the listing button, whose action init wires up. The battery listing is
 * filled or shown in a TListareSoferiForma window. Results are checked whole against fixture
 * files, by their endings or by content, through the messages and their kinds, and, for printing,
 * through pdftotext run on the captured PDF.
 */
#include "../archive/ArchiveFixture.h"
#include "battery/ExamenCurent.h"
#include "domain/Categories.h"
#include "listings/TListareSoferiForma.h"
#include "listings/TestResultsListing.h"
#include "support/PdfCapture.h"
#include "ui/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// The two result listings: the archive's "LISTARE TESTE" on the card and the battery's listing window.
class TestListings : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // Subject code of the full examination; coefficient, class and detail rows are all found by it
    // together with date_.
    const QString cnp_ = QStringLiteral("1800101400011");
    const QString name_ = QStringLiteral("POPA DAN");
    // Examination date; with the en_US locale set in main it prints as "3/10/26" in the headings.
    const QDate date_{2026, 3, 10};

    // The detail table of each section, in listing order; a section's number gives its row's values.
    static QStringList sectionTables() {
        // Entry n - 1 belongs to section n, so section 4 is Bittern.dbf and section 13 is
        // PERS.dbf. Sections 16 to 21 have empty names, and addFullExamination writes no detail
        // row for them.
        return {"Osprey.dbf",
                "Osprey2.dbf",
                "Avocet.dbf",
                "Bittern.dbf",
                "Plover.dbf",
                "Curlew.dbf",
                "Kestrel.dbf",
                "Dunlin.dbf",
                "DmmSoferi.dbf",
                "Merlin.dbf",
                "Eider.dbf",
                "PragaSoferi.dbf",
                "PERS.dbf",
                "Fulmar.dbf",
                "JacanaSoferi.dbf",
                "",
                "",
                "",
                "",
                "",
                "",
                "Redstart.dbf",
                "Lapwing.dbf",
                "Harrier.dbf"};
    }

    static QString fixture(const QString& name) {
        // Fixtures are read from the listings folder under VARDEN_FIXTURES, which is fixed at
        // build time. A missing file aborts the whole run through qFatal rather than failing one
        // test.
        QFile file(QStringLiteral(VARDEN_FIXTURES "/listings/") + name);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("no fixture %s", qPrintable(name));
        return QString::fromUtf8(file.readAll());
    }

    QString path() const { return f_->dir.path(); }

    // The archive rows of an examination, with "D" at the TestEfSoferi.db positions done.
    void addArchiveRow(const QString& cnp, const QString& name, const QDate& date, const QList<int>& done) {
        // Positions in done index the TestEfSoferi.db layout, and each is turned into its field
        // name because addExam takes flag names; position 24, for example, is the one that lists
        // the A.D.S block.
        const FieldList fields = Layouts::testEfSoferi().fields;
        QStringList flags;
        for (int p : done)
            flags << fields[size_t(p)].name;
        f_->addExam(cnp, name, date, flags);
    }
    // Coefficient of category c (1 to 21) in test t: c * 1000 + t + 0.1234; its class c * 100 + t.
    void addCoefficientsAndClasses(const QString& cnp, const QDate& date) {
        // c counts categories from 1, in the order Categories::codes() returns them.
        int c = 0;
        for (const QString& code : Categories::codes()) {
            ++c;
            for (const bool coefficients : {true, false}) {
                // Each category has a coefficient table named "Coef" plus its code and a class
                // table named by the code alone, both ending in .db; the same body fills both.
                Table t(path(), (coefficients ? "Coef" : "") + code + ".db");
                t.open();
                t.append();
                t.setString("CNP", cnp);
                t.setDate("Data_ex", date);
                // Test t goes to field t + 1, after CNP and Data_ex. For example, category 2 and
                // test 23 give coefficient 2023.1234 and class 223.
                for (int test = 1; test <= 50; ++test)
                    t.setValue(test + 1, coefficients ? QVariant(c * 1000 + test + 0.1234) : QVariant(c * 100 + test));
                t.post();
            }
        }
    }
    // Position p of section n's row holds n * 100 + p, and 0.4 more in a field of reals.
    void addDetailRow(int section, const QString& cnp, const QString& name, const QDate& date, const QDate& born) {
        // section is 1-based into sectionTables().
        Table t(path(), sectionTables()[section - 1]);
        t.open();
        t.append();
        t.setString("NUMEPRENUM", name);
        t.setString("CNP", cnp);
        t.setDate("DATAEX", date);
        // The loop leaves positions below 7 alone; the named setters above fill name, code and
        // date. For section 4, an integer field at position 7 gets 407, and a float field at
        // position 8 gets 408.4, which the TIM block prints as 408.40.
        for (int p = 7; p < t.fieldCount(); ++p) {
            // The birth date field is matched by name wherever it sits, so the number formula
            // never overwrites it.
            if (t.field(p).name == "DATANASTER")
                t.setDate(p, born);
            else if (t.field(p).type == FieldType::Float)
                t.setFloat(p, section * 100 + p + 0.4);
            else
                t.setInteger(p, section * 100 + p);
        }
        t.post();
    }
    void addFullExamination() {
        QList<int> done;
        // Positions 2 to 28 are marked done. Positions 29 to 31, which other cases use for manual
        // tests, are left out.
        for (int p = 2; p <= 28; ++p)
            done << p;
        addArchiveRow(cnp_, name_, date_, done);
        // Coefficient and class rows for every category, and below, one detail row for every
        // section that has a table, each born 1980-01-01.
        addCoefficientsAndClasses(cnp_, date_);
        for (int s = 1; s <= 24; ++s)
            if (!sectionTables()[s - 1].isEmpty())
                addDetailRow(s, cnp_, name_, date_, QDate(1980, 1, 1));
    }
    // Drives the archive form as a user would: show it, pick the subject by name, take the first
    // examination row, press the listing button, then read the card.
    QString listArchive(const QString& name = QStringLiteral("POPA DAN")) {
        f_->form.showScreen();
        f_->chooseName(name);
        f_->chooseRow("Examinari", 0);
        f_->click("ButonListareTeste");
        return cardText();
    }

    // Every line of the record is on one line of the page: none wrapped, its columns as on the screen.
    static void expectWholeLines(const QString& printed, const QString& record) {
        const QStringList pageLines = printed.split(u'\n');
        QStringList expected = record.split(u'\n');
        // Blank lines carry nothing to look for, so only lines with text are checked.
        expected.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
        // More than 20 lines, and one of them over 90 characters, make sure the record is long and
        // wide enough for the check to mean something.
        QVERIFY(expected.size() > 20);
        QVERIFY(std::ranges::any_of(expected, [](const QString& line) { return line.size() > 90; })); // wider than A4
        // simplified() collapses runs of spaces, so column gaps may differ from the screen, but a
        // line split over two page lines matches nothing; the failing line is reported.
        for (const QString& line : expected)
            QVERIFY2(std::ranges::any_of(pageLines,
                                         [&line](const QString& p) { return p.simplified() == line.simplified(); }),
                     qPrintable(line));
    }

    QString cardText() { return f_->w<RichTextView>("Buletinas")->toPlainText(); }
    // ModTestare defaults to 1, the mode in which the apparatus sections are listed. The battery
    // cases also use 0, which lists the manual tests, and 2, which lists the heading alone.
    ExamenCurent exam(const QString& cnp, const QString& name, int mode = 1) const {
        ExamenCurent e;
        e.CNP = cnp;
        e.NumePrenume = name;
        e.Beneficiar = "SC ALFA SRL";
        e.ModTestare = mode;
        return e;
    }
    // last is the closing line of the heading, which is where the listings differ: the archive
    // writes "Beneficiar" and the battery writes "Loc munca" before the same beneficiary.
    static QString heading(const QString& name, const QString& date, const QString& last) {
        return "\n\nFISA PERSONALA\n\n" + name + "     Data examinarii   " + date + "\n" + last;
    }

private slots:
    void init() {
        // A fresh fixture for each test, so tables that one test removes or adds never reach the
        // next.
        f_ = std::make_unique<ArchiveFixture>();
        // As the console gives the button its action.
        f_->form.setAction("ButonListareTeste", [this] { TestResultsListing::show(f_->form, path()); });
    }
    void cleanup() { f_.reset(); }

    void archiveListsEverySection() {
        addFullExamination();
        const QString text = listArchive();
        // The fixture files end in a newline that toPlainText() does not return, hence the "\n"
        // added before comparing.
        QCOMPARE(text + "\n", fixture("test-results.txt"));
        // On failure the recorded messages are printed, so a stray warning names itself.
        QVERIFY2(f_->messages.isEmpty(), qPrintable(f_->messages.texts().join('\n')));
        QVERIFY(f_->w<RichTextView>("Buletinas")->isVisible());
        QVERIFY(f_->button("ButonTiparesteLista")->isVisible() && f_->button("ButonSalveazaFisier")->isVisible());
        // Listed again, the same text: the card is cleared first.
        f_->click("ButonListareTeste");
        QCOMPARE(cardText() + "\n", fixture("test-results.txt"));
    }

    void batteryListsTheApparatusSections() {
        addFullExamination();
        TListareSoferiForma window;
        window.fill(exam(cnp_, name_), {cnp_, date_});
        // Same trailing-newline rule as the archive fixture.
        QCOMPARE(window.box()->toPlainText() + "\n", fixture("examination.txt"));
        QVERIFY2(f_->messages.isEmpty(), qPrintable(f_->messages.texts().join('\n')));
    }

    // Missing coefficient and class rows print zeros; a table or row that cannot be had is said, and the listing
    // goes on with the next section.
    void missingPiecesAreSaidAndTheListingGoesOn() {
        // Only section 4 (Bittern.dbf) gets a detail row, and section 3's table Avocet.dbf is
        // deleted below. The listing therefore reports one section with no row and one whose table
        // cannot open, then prints TIM from section 4's row.
        addArchiveRow(cnp_, name_, date_, {3, 4, 5});
        addDetailRow(4, cnp_, name_, date_, {});
        // No coefficient or class rows are added at all. The two files removed here are the ones
        // named in the first two messages.
        QVERIFY(QFile::remove(f_->dir.filePath("CoefA4.db")));
        QVERIFY(QFile::remove(f_->dir.filePath("B5.db")));
        QVERIFY(QFile::remove(f_->dir.filePath("Avocet.dbf")));
        const QString text = listArchive();
        QCOMPARE(f_->messages.texts(),
                 (QStringList{"Nu s-a putut extrage coeficientii din tabelul CoefA4.db",
                              "Nu s-a putut extrage clasele din tabelul B5.db",
                              "Nu exista in baza de date RCM2 persoana cautata;probabil nu ati facut stocarea",
                              "Nu se poate deschide baza de date pentru TAC-RU"}));
        // The first message, about a removed coefficient table, is plain; the fourth, about a
        // section table that cannot open, is a warning.
        QCOMPARE(f_->messages.entries()[0].kind, Messages::Kind::Plain);
        QCOMPARE(f_->messages.entries()[3].kind, Messages::Kind::Warning);
        // The failing sections leave only their messages, no block on the card.
        QVERIFY(!text.contains("RCM2") && !text.contains("TAC-RU"));
        QVERIFY2(
            text.endsWith("               REZULTATE TEST TIM\n\nNr stimuli:  407               \n"
                          "Timp total (sec.):  408.40       \n"
                          "Nr serii 8 st.:  409                  Nr serii un st.: 410               \n\n"
                          "                         I                        II                       III\n"
                          "nr apasari:       411                    413                    415               \n"
                          "stimuli:            412                    414                    416               \n\n"
                          "Coef. memorie operanta:  0.000  in clasa: 0\n"
                          "Coef. performanta proba:  0.000  in clasa: 0"),
            qPrintable(text));
    }

    void paperPencilTestPrintsItsTwoCoefficients() {
        // Only position 24 is done, so the listing ends with the A.D.S block. Its class 223 is 2 *
        // 100 + 23, and its coefficient starts from 2 * 1000 + 23.
        addArchiveRow(cnp_, name_, date_, {24});
        addCoefficientsAndClasses(cnp_, date_);
        QVERIFY(listArchive().endsWith("\n\n               REZULTATE TEST A.D.S \n\n"
                                       "Coef. operatativitate atentie: 1023.120  in clasa: 123\n"
                                       "Coef. eficienta atentie: 2023.120  in clasa: 223"));
        QVERIFY(f_->messages.isEmpty());
    }

    void examinationWithoutTestsRowListsTheHeadingOnly() {
        // The examination is added with only the flag list {"none"}. The card then holds the
        // heading alone, dated M/d/yy as the en_US locale prints 2026-03-10.
        f_->addExam(cnp_, name_, date_, {"none"});
        QCOMPARE(listArchive(), heading(name_, "3/10/26", "Beneficiar SC ALFA SRL"));
        QVERIFY(f_->messages.isEmpty());
    }

    void unreadableTestsArchiveListsNothing() {
        addArchiveRow(cnp_, name_, date_, {5});
        f_->form.showScreen();
        f_->chooseName(name_);
        f_->chooseRow("Examinari", 0);
        // Text put on the card beforehand shows that a failed listing leaves the card as it was
        // instead of clearing it.
        f_->w<RichTextView>("Buletinas")->setPlainText("earlier card");
        // The tests archive is removed after the examination has been chosen, so the failure
        // happens at the click.
        QVERIFY(QFile::remove(f_->dir.filePath("TestEfSoferi.db")));
        f_->click("ButonListareTeste");
        QCOMPARE(f_->messages.texts(),
                 QStringList{"Nu se poate deschide arhiva cu testele efectuate deci nu veti putea face listarea"});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Warning);
        QCOMPARE(cardText(), QStringLiteral("earlier card"));
        QVERIFY(!f_->w<RichTextView>("Buletinas")->isVisible());
    }

    // One block per manually entered test of the examination listed, nothing left from the one before.
    void manualBlocksFollowTheChosenExamination() {
        // Names of the manual tests in order; archive positions 29, 30 and 31 belong to them, as
        // the counts below show.
        f_->setManualNames({"MEMORIE", "AUDITIV", "VIZUAL"});
        for (const char* t : {"MEMORIE", "AUDITIV", "VIZUAL"})
            f_->createManualTable(t, {floatField("SCOR")});
        const QDate later(2026, 4, 2);
        // The first examination has all three manual tests done. The later one has only the
        // second, AUDITIV, with its own score of 2.5.
        addArchiveRow(cnp_, name_, date_, {29, 30, 31});
        addArchiveRow(cnp_, name_, later, {30});
        for (const char* t : {"MEMORIE", "AUDITIV", "VIZUAL"})
            f_->addManualRow(t, cnp_, date_, {1.5});
        f_->addManualRow("AUDITIV", cnp_, later, {2.5});
        f_->form.showScreen();
        f_->chooseName(name_);
        // Both ways round: three blocks after one, one after three.
        for (int r : {0, 1, 0}) {
            f_->chooseRow("Examinari", r);
            f_->click("ButonListareTeste");
            const QString text = cardText();
            // The heading date tells which examination was listed. Counting "REZULTATE  " with two
            // spaces picks out only the manual blocks, since apparatus blocks read "REZULTATE
            // TEST".
            const bool first = text.contains("Data examinarii   3/10/26");
            QCOMPARE(text.count("REZULTATE  "), first ? 3 : 1);
            if (!first)
                QVERIFY(text.contains("               REZULTATE  AUDITIV") && text.contains("SCOR      :   2.50"));
        }
        QVERIFY(f_->messages.isEmpty());
    }

    // The personality rows carry the birth date the code gives: 2001 for a code starting with 5.
    void subjectBornIn2001FindsHisPersonalityRow() {
        // Code of a subject born 2001-09-15, as codeCheck's data in the battery tests also gives
        // for this code.
        const QString cnp = "5010915460023";
        addArchiveRow(cnp, "GEORGESCU ANDREI", date_, {15});
        // Section 13 is PERS.dbf. Its row is stored with that birth date, so each listing must
        // derive the same date from the code to find the row.
        addDetailRow(13, cnp, "GEORGESCU ANDREI", date_, QDate(2001, 9, 15));
        // 1307 and 1309 are 13 * 100 + 7 and 13 * 100 + 9; the battery prints positions 8 and 10
        // of the same row, 1308 and 1310.
        QVERIFY(listArchive("GEORGESCU ANDREI").contains("Brute:   1307          1309"));
        TListareSoferiForma window;
        window.fill(exam(cnp, "GEORGESCU ANDREI"), {cnp, date_});
        QVERIFY(window.box()->toPlainText().contains("Stand:   1308          1310"));
        QVERIFY2(f_->messages.isEmpty(), qPrintable(f_->messages.texts().join('\n')));
    }

    void batteryManualBranchNamesItsTests() {
        f_->setManualNames({"MEMORIE", "AUDITIV", "VIZUAL"});
        // Mode 0 is used below, so position 2 and section 1's detail row leave nothing in the
        // expected text; only the manual block is printed.
        addArchiveRow(cnp_, name_, date_, {2, 29, 30, 31});
        addDetailRow(1, cnp_, name_, date_, {});
        // Manual tables have three integer and three float columns after CNP and Data_ex.
        // Manual1.db gets a row, Manual2.db stays empty and no Manual3.db is made, which gives one
        // block, one missing-row message and one open failure.
        FieldList fields{textField("CNP", 13), dateField("Data_ex")};
        for (const char* n : {"CORECTE", "GRESITE", "OMISE"})
            fields.push_back(intField(n));
        for (const char* n : {"TIMP", "CEX1", "CEX2"})
            fields.push_back(floatField(n));
        for (const char* table : {"Manual1.db", "Manual2.db"})
            TableFiles::create(path(), table, fields);
        {
            Table t(path(), "Manual1.db");
            t.open();
            t.append();
            t.setString(0, cnp_);
            t.setDate(1, date_);
            // Values are written in field order from position 2, and the floats print with two
            // decimals, so 45.678 appears as 45.68.
            const QVariantList values{12, 3, 1, 45.678, 0.5, 1.25};
            for (int i = 0; i < values.size(); ++i)
                t.setValue(2 + i, values[i]);
            t.post();
        }
        TListareSoferiForma window;
        window.fill(exam(cnp_, name_, 0), {cnp_, date_});
        QCOMPARE(window.box()->toPlainText(),
                 heading(name_, "3/10/26", "Loc munca SC ALFA SRL") +
                     "\n\n               REZULTATE  MEMORIE\n\n"
                     "          corecte     gresite       omise                timp                    Cex1      "
                     "         Cex2 \n"
                     "              12                  3                  1                 45.68                 "
                     "0.50                 1.25");
        QCOMPARE(f_->messages.texts(),
                 (QStringList{"Nu exista in baza de date AUDITIV  persoana cautata;probabil nu ati facut stocarea",
                              "Nu se poate deschide baza de date pentru VIZUAL"}));

        // Without the names the sections still print, nameless.
        f_->messages.clear();
        // Without the names table a message says so, and the block title is left blank.
        QVERIFY(QFile::remove(f_->dir.filePath("DenumireManual.db")));
        window.fill(exam(cnp_, name_, 0), {cnp_, date_});
        QCOMPARE(f_->messages.texts().value(0), QStringLiteral("Nu se pot extrage denumirile testelor manuale; Va "
                                                               "ruugam nu mai faceti salvare de siguranta! "));
        QVERIFY(window.box()->toPlainText().contains("\n               REZULTATE  \n"));

        // Any other testing mode lists the heading only.
        f_->messages.clear();
        // Mode 2, on the same data that printed a block in mode 0, gives the heading alone and no
        // message.
        window.fill(exam(cnp_, name_, 2), {cnp_, date_});
        QCOMPARE(window.box()->toPlainText(), heading(name_, "3/10/26", "Loc munca SC ALFA SRL"));
        QVERIFY(f_->messages.isEmpty());
    }

    // Each showing starts anew: nothing of the subject listed before stays, even when the archive cannot be read.
    void batteryListingKeepsNothingOfTheSubjectBefore() {
        addFullExamination();
        // A second subject with a tests row but no flags set; listed after the first subject, its
        // box must hold only the heading.
        addArchiveRow("2820304123456", "IONESCU MARIA", date_, {});
        TListareSoferiForma window;
        window.showListing(exam(cnp_, name_), {cnp_, date_});
        QVERIFY(window.isVisible());
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.box()->isReadOnly());
        QVERIFY(window.box()->toPlainText().contains("REZULTATE TEST RCM1"));
        // The title is centred and no line of the record is broken, however wide the record is.
        QTextDocument* document = window.box()->document();
        for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
            // Layout is lazy; asking for the bounding rectangle lays the block out, so that
            // lineCount() reflects the real wrapping.
            document->documentLayout()->blockBoundingRect(b); // lays the block out
            if (!b.text().isEmpty())
                QCOMPARE(b.layout()->lineCount(), 1);
            if (b.text() == "FISA PERSONALA") {
                const QRectF title = b.layout()->lineAt(0).naturalTextRect();
                // naturalTextRect is measured inside the document margin, so the margin is added
                // back before comparing with half the text width. Within 2 pixels counts as
                // centred, and a left edge past 100 shows the title really moved away from the
                // left.
                QVERIFY2(std::abs(title.center().x() + document->documentMargin() - document->textWidth() / 2) < 2,
                         qPrintable(QString::number(title.center().x())));
                QVERIFY(title.left() > 100);
            }
        }
        window.showListing(exam("2820304123456", "IONESCU MARIA"), {"2820304123456", date_});
        QCOMPARE(window.box()->toPlainText(), heading("IONESCU MARIA", "3/10/26", "Loc munca SC ALFA SRL"));

        // With the tests archive gone, the box is emptied of the earlier subject's record instead
        // of keeping it.
        QVERIFY(QFile::remove(f_->dir.filePath("TestEfSoferi.db")));
        window.showListing(exam(cnp_, name_), {cnp_, date_});
        QCOMPARE(f_->messages.texts(), QStringList{"Nu se poate deschide arhiva"});
        QVERIFY(window.box()->toPlainText().isEmpty());
        QTest::mouseClick(window.findChild<QPushButton*>("ButonAmTerminat"), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    // Both listings print as one document "FISA PERSONALA", every page of a long record in it.
    void printingHoldsTheWholeRecord() {
        addFullExamination();
        PdfCapture pdf;
        // pdftotext -layout keeps the columns of the last captured PDF and is given up to 20
        // seconds. Its standard output is the page text, with a form feed after each page.
        const auto printed = [&pdf] {
            QProcess text;
            text.start("pdftotext", {"-layout", pdf.lastFile(), "-"});
            text.waitForFinished(20000);
            return QString::fromUtf8(text.readAllStandardOutput());
        };
        listArchive();
        f_->click("ButonTiparesteLista");
        // The captured file is named after the document title.
        QVERIFY(pdf.lastFile().endsWith("FISA PERSONALA.pdf"));
        QString text = printed();
        QVERIFY2(text.contains("FISA PERSONALA") &&
                     text.contains(QRegularExpression("POPA DAN +Data examinarii +3/10/26")),
                 qPrintable(text.left(400)));
        for (const char* title : {"RCM1", "RCM2", "TAC-RU", "TIM", "TIMP REACTIE", "DE VIGILENTA", "RNE1",
                                  "DM TASTATURA", "DM CLASIC", "CIRCULATIE", "TOULOUSE-PIERRON", "PRAGA CH",
                                  "KRAEPELIN", "LABIRINT", "PERSONALITATE CH", "ANALOGIE", "DE TOLERANTA LA STRES"})
            QVERIFY2(text.contains(QStringLiteral("REZULTATE TEST ") + title), title);
        // 2412 is 24 * 100 + 12, a value from section 24's detail row.
        QVERIFY(text.contains(QRegularExpression("SCOR GLOBAL: +2412")));
        // Each form feed ends a page, so three or more means the record ran over at least three
        // pages and all of them were printed.
        QVERIFY(text.count(QChar('\f')) >= 3);
        expectWholeLines(text, cardText());

        TListareSoferiForma window;
        window.showListing(exam(cnp_, name_), {cnp_, date_});
        QTest::mouseClick(window.findChild<QPushButton*>("ButonTipareste"), Qt::LeftButton);
        // The second document with the same title is saved as "FISA PERSONALA (2).pdf", so the
        // text read next is the battery's print.
        QVERIFY(pdf.lastFile().endsWith("FISA PERSONALA (2).pdf"));
        text = printed();
        QVERIFY(text.contains("Loc munca SC ALFA SRL") && text.contains("REZULTATE TEST RMAV") &&
                text.contains(QRegularExpression("SCOR GLOBAL: +2412")));
        expectWholeLines(text, window.box()->toPlainText());
    }
};

int main(int argc, char* argv[]) {
    // A short date format with "/" in it and a decimal point, as the expected texts are written.
    qputenv("LC_ALL", "en_US.UTF-8");
    // QApplication is made after LC_ALL is set, so it starts with that locale.
    QApplication app(argc, argv);
    TestListings test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_listings.moc"
