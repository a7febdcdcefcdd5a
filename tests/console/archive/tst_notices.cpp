/*
 * Drives the archive screen through an ArchiveFixture to give notices, print them and handle the
 * letterhead and the codes legend. Each test writes an examination row into PilotSoferi.db, shows
 * the screen and clicks its buttons by name. It then checks the stored code and notice date, the
 * messages shown and the PDF files caught by PdfCapture. A ManualClock replaces the current clock
 * for every test, so printed dates come from it. PDF pages are read back with pdftotext and
 * pdfimages. RefusingPrintService stands in for a print that is given up.
 */
#include "ArchiveFixture.h"
#include "archive/CollegeNotice.h"
#include "archive/PanelAviz.h"
#include "battery/PsychologistRegistry.h"
#include "domain/Clock.h"
#include "domain/DateValue.h"
#include "domain/PasswordHash.h"
#include "init/NoticeData.h"
#include "support/PdfCapture.h"
#include "ui/RichTextEditor.h"
#include "ui/RichTextView.h"

#include <QFile>
#include <QGroupBox>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Prints nothing, as a cancelled print dialog.
class RefusingPrintService final : public PrintService {
public:
    // Every call reports failure and prints nothing; the tests then expect no PDF file and an
    // undated notice.
    bool print(const PrintJob&, const PrintRenderer&) override { return false; }
    bool preview(const PrintJob&, const PrintRenderer&) override { return false; }
    int printAll(const QList<PrintTask>&) override { return 0; }
};

// 60 characters, the whole width of NumePrenume.
const QString LongName = QStringLiteral("CONSTANTINESCU-POPOVICIU ALEXANDRU-VASILE MARIA-MAGDALENA IO");

} // namespace

// Notices given, printed one page per activity and on the college form; the letterhead and the codes legend: the
// archive screen driven as the psychologist drives it, the pages read back from the PDF files.
class TestNotices : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // Collects the PDF files that printing writes; pdfs() lists them and pageText reads them back.
    std::unique_ptr<PdfCapture> pdf_;
    ManualClock clock_{QDateTime(QDate(2025, 4, 10), QTime(10, 0))};
    // Holds the clock in use before init, which cleanup puts back.
    Clock* previousClock_ = nullptr;
    // The examination day differs from the clock's day, so pages can show the examination date and
    // the notice date apart.
    const QDate examDate{2025, 4, 2};

    bool shown(const QString& name) { return f_->w(name)->isVisible(); }
    bool enabled(const QString& name) { return f_->button(name)->isEnabled(); }
    QStringList texts() { return f_->messages.texts(); }

    // One examination of LongName with these activities, reasons and notice code, chosen on the screen.
    void choose(const QString& activities, const QString& motiv2 = {}, const QString& code = "NIMIC",
                const QString& psychologist = "PS0101") {
        // addExam appends the examination, so the last row edited below is the one just added.
        f_->addExam("1850312123456", LongName, examDate, {}, activities);
        {
            Table p(f_->dir.path(), "PilotSoferi.db");
            p.open();
            p.last();
            p.edit();
            p.setString("Motivul2", motiv2);
            p.setString("Aviz", code);
            p.setString("CodPsihologi", psychologist);
            // A notice date of 0 means none has been set yet; noticeDate() compared with 0.0 shows
            // that nothing was printed.
            p.setDateValue(p.fieldIndex("Data_Aviz"), 0);
            p.post();
        }
        // The screen is shown after the row is edited, so choosing the examination reads the new
        // values.
        f_->form.showScreen();
        f_->chooseName(LongName);
        f_->chooseRow("Examinari", 0);
    }
    QString stored(const QString& field) {
        Table p(f_->dir.path(), "PilotSoferi.db");
        p.open();
        p.last();
        return p.asString(field);
    }
    double noticeDate() {
        Table p(f_->dir.path(), "PilotSoferi.db");
        p.open();
        p.last();
        return p.asFloat("Data_Aviz");
    }
    // ButonAviz opens the password panel; confirming it either opens PanelAviz or shows
    // PanelAviz::WrongPassword, and in both cases the password panel closes.
    void givePassword(const QString& password) {
        f_->click("ButonAviz");
        QVERIFY(shown("PanelParola"));
        f_->type(&f_->form, "EditParola", password);
        f_->click("ButonConfirmaParola");
    }
    void emptyTable(const QString& file) {
        Table t(f_->dir.path(), file);
        t.open();
        t.emptyTable();
    }
    QString caption() { return f_->w<QGroupBox>("GrupAviz")->title(); }
    // Selects the grid row whose UserRole holds the type number rather than a row index, so the
    // row is found by type whatever the grid's order; the QCOMPARE fails if no row holds that
    // number.
    void validate(int nrCrt) {
        auto* grid = f_->w<QTableWidget>("GrilaAviz");
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->data(Qt::UserRole).toInt() == nrCrt)
                grid->setCurrentCell(r, 0);
        QCOMPARE(grid->item(grid->currentRow(), 0)->data(Qt::UserRole).toInt(), nrCrt);
        f_->click("ButonValideazaAviz");
    }
    QStringList pdfs() { return pdf_->files(); }
    // The page's text with runs of blanks made one, as pdftotext spaces words by position.
    QString pageText(const QString& file) {
        // -layout places words by their position on the page; simplified() then collapses the
        // blanks this adds, so expected lines use single spaces.
        return toolOutput("pdftotext", {"-layout", "-enc", "UTF-8", QDir(pdf_->path()).filePath(file), "-"})
            .simplified();
    }

private slots:
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
        pdf_ = std::make_unique<PdfCapture>();
        // Every date the screen takes from the current clock comes from clock_ until cleanup.
        previousClock_ = setCurrentClock(&clock_);
        clock_.setToday(QDate(2025, 4, 10));
        // The examining psychologist of choose(), whose password "parola" the notice tests type.
        PsychologistRegistry(f_->dir.path()).add("PS0101", "MARINESCU", "ANA", "parola");
        f_->form.resize(1024, 768);
    }
    void cleanup() {
        // The clock is restored first, before the fixture that used it is destroyed.
        setCurrentClock(previousClock_);
        pdf_.reset();
        f_.reset();
    }

    void everyActivityGetsItsNotice() {
        choose("AB-C");
        givePassword("parola");
        QVERIFY(shown("PanelAviz") && !shown("PanelParola"));
        // While a round is open, printing, starting another round and viewing the tests are all
        // disabled.
        QVERIFY(!enabled("ButonTiparesteAviz") && !enabled("ButonAviz") && !enabled("ButonVizualizareTeste"));
        auto* grid = f_->w<QTableWidget>("GrilaAviz");
        // One row per notice type of the fixture's Aviz.db, the same six types the legend lists.
        QCOMPARE(grid->rowCount(), 6);
        QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("APT PENTRU")); // table order, the first current
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(caption(), QStringLiteral("CONDUCATOR AUTO TRANSPORT MARFA"));
        validate(1);
        // Each validation stores the digits given so far, so the code grows "1", "15", "152".
        QCOMPARE(stored("Aviz"), QStringLiteral("1"));
        QCOMPARE(caption(), QStringLiteral("CONDUCATOR AUTO TRANSPORT PERSOANE"));
        validate(5);
        QCOMPARE(stored("Aviz"), QStringLiteral("15"));
        QCOMPARE(caption(), QStringLiteral("TAXIMETRIST")); // the activity after the "-", not the "-"
        QVERIFY(shown("PanelAviz"));
        validate(2);
        QCOMPARE(stored("Aviz"), QStringLiteral("152"));
        // The round closes itself after the last activity, with no message.
        QVERIFY(!shown("PanelAviz"));
        QVERIFY(texts().isEmpty());
        f_->chooseRow("Examinari", 0); // choosing the examination again gives the buttons back
        QVERIFY(enabled("ButonTiparesteAviz") && enabled("ButonAviz"));
    }

    void abandonKeepsTheDigitsAndANewRoundStartsAgain() {
        // The stored "55" is not kept: the round starts from an empty code, and its first digit
        // replaces it.
        choose("XB", {}, "55"); // X has no name: its code stands in
        givePassword("parola");
        QCOMPARE(caption(), QStringLiteral("X"));
        validate(4);
        QCOMPARE(stored("Aviz"), QStringLiteral("4"));
        // Abandoning hides the panel and keeps the digits given, here "4", although B has no digit
        // yet.
        f_->click("ButonAbandonAviz");
        QVERIFY(!shown("PanelAviz"));
        QCOMPARE(stored("Aviz"), QStringLiteral("4"));

        f_->chooseRow("Examinari", 0);
        givePassword("parola");
        // A new round asks from the first activity again, so its first digit replaces "4" with
        // "6".
        validate(6);
        QCOMPARE(stored("Aviz"), QStringLiteral("6"));
    }

    void onlyTheExaminingPsychologistGivesNotices_data() {
        QTest::addColumn<QString>("psychologist");
        QTest::addColumn<QString>("parola"); // CodPsiholog.db's Parola; empty: the hash of "parola"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("right password") << "PS0101"
                                        << ""
                                        << "parola" << true;
        QTest::newRow("wrong password") << "PS0101"
                                        << ""
                                        << "Parola" << false;
        // The stored hash is typed in as it stands; matching it literally must be refused.
        QTest::newRow("the hash typed in") << "PS0101"
                                           << "hash"
                                           << "hash" << false;
        // A password kept in clear text is accepted when typed exactly.
        QTest::newRow("clear text matches") << "PS0101"
                                            << "vechi"
                                            << "vechi" << true;
        QTest::newRow("unknown psychologist, empty password") << "PS9999"
                                                              << ""
                                                              << "" << false;
        QTest::newRow("unknown psychologist, a password") << "PS9999"
                                                          << ""
                                                          << "parola" << false;
    }
    void onlyTheExaminingPsychologistGivesNotices() {
        QFETCH(QString, psychologist);
        QFETCH(QString, parola);
        QFETCH(QString, typed);
        QFETCH(bool, allowed);
        {
            Table t(f_->dir.path(), "CodPsiholog.db");
            t.open();
            t.first();
            // "hash" takes the stored value as the typed text; any other non-empty value is
            // written over the fixture's password.
            if (parola == "hash")
                typed = t.asString("Parola");
            else if (!parola.isEmpty()) {
                t.edit();
                t.setString("Parola", parola);
                t.post();
            }
        }
        choose("AB", {}, "55", psychologist);
        givePassword(typed);
        QCOMPARE(shown("PanelAviz"), allowed);
        QVERIFY(!shown("PanelParola"));
        QCOMPARE(texts(), allowed ? QStringList{} : QStringList{PanelAviz::WrongPassword});
        // No digit is given in this test, so the code stays "55" whatever the password does.
        QCOMPARE(stored("Aviz"), QStringLiteral("55"));
        Table t(f_->dir.path(), "CodPsiholog.db");
        t.open();
        t.first();
        QVERIFY(PasswordHash::isHash(t.asString("Parola"))); // a clear-text password is kept no longer
    }

    void aTypeNumberedAboveNineIsRefused() {
        {
            // Adds a type numbered 10 to the dictionary, so the grid offers a type that cannot fit
            // one code character.
            Table t(f_->dir.path(), "Aviz.db");
            t.open();
            t.append();
            t.setInteger(0, 10);
            t.setString(1, "APT CU RESTRICTII");
            t.setString(2, "NU");
            t.post();
        }
        choose("AB");
        givePassword("parola");
        validate(10);
        // The too-large type is refused with TypeTooLarge, the code is left untouched and the
        // round still asks for the first activity.
        QCOMPARE(texts(), QStringList{PanelAviz::TypeTooLarge});
        QCOMPARE(stored("Aviz"), QStringLiteral("NIMIC"));
        QCOMPARE(caption(), QStringLiteral("CONDUCATOR AUTO TRANSPORT MARFA"));
        validate(1);
        QCOMPARE(stored("Aviz"), QStringLiteral("1"));
    }

    void anEmptyDictionaryGivesNothing() {
        emptyTable("Aviz.db");
        choose("AB");
        givePassword("parola");
        // Clicked directly: with no rows in the grid, validate() would find no row to select.
        f_->click("ButonValideazaAviz");
        QCOMPARE(stored("Aviz"), QStringLiteral("NIMIC"));
        QVERIFY(shown("PanelAviz"));
    }

    void onePagePerNotice() {
        choose("AB-C", "PERIODIC", "152");
        f_->click("ButonTiparesteAviz");
        QVERIFY(texts().isEmpty());
        // The files are listed in name order, so the suffixed names come first; the plain name
        // holds the first notice.
        QCOMPARE(pdfs(), (QStringList{"AVIZ PSIHOLOGIC (2).pdf", "AVIZ PSIHOLOGIC (3).pdf", "AVIZ PSIHOLOGIC.pdf"}));
        // Printing sets the notice date to the clock's day.
        QCOMPARE(noticeDate(), DateValue::fromDate(QDate(2025, 4, 10)));

        const QString first = pageText("AVIZ PSIHOLOGIC.pdf");
        for (const QString& line :
             {QString("LABORATOR DE PSIHOLOGIA TRANSPORTURILOR LAB7 AVIZ PSIHOLOGIC Nr. 100 din 10/4/2025"),
              "Domnul(a) " + LongName, QString("cod numeric personal: 1850312123456"),
              QString("a fost examinat psihologic la data de 2/4/2025"),
              QString("pentru: \"ANGAJARE\" si a obtinut urmatorul aviz:"),
              QString("APT PENTRU CONDUCATOR AUTO TRANSPORT MARFA Beneficiar: SC ALFA SRL"),
              QString("Psiholog examinator: Psiholog coordonator MARINESCU ANA PS0101")})
            QVERIFY2(first.contains(line), qPrintable(line + " in " + first));
        const QString second = pageText("AVIZ PSIHOLOGIC (2).pdf");
        // Type 5 prints its text alone, without an activity name.
        QVERIFY2(second.contains("urmatorul aviz: APT Beneficiar: SC ALFA SRL"), qPrintable(second));
        // The third notice is for C, which follows the dash, so it states Motivul2 and has no
        // Beneficiar line.
        const QString third = pageText("AVIZ PSIHOLOGIC (3).pdf");
        QVERIFY2(third.contains("pentru: \"PERIODIC\""), qPrintable(third));
        QVERIFY2(third.contains("INAPT PENTRU TAXIMETRIST Psiholog examinator"), qPrintable(third));
        QVERIFY(!third.contains("Beneficiar"));

        // The blanks of the text are the page's own; the text is the 15-pixel font, about 11 points high.
        QVERIFY(f_->w<RichTextView>("Buletin")->toPlainText().contains("Domnul(a)  " + LongName));
        const QString boxes =
            toolOutput("pdftotext", {"-bbox", QDir(pdf_->path()).filePath("AVIZ PSIHOLOGIC.pdf"), "-"});
        // Finds the first word whose text is exactly the given one and returns its xMin, yMin and
        // yMax; a missing word gives zeros, which fail the range checks below.
        const auto box = [&boxes](const QString& word) {
            const QRegularExpression re(
                QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">%1<)re")
                    .arg(QRegularExpression::escape(word)));
            const auto m = re.match(boxes);
            return m.hasMatch()
                       ? QList<double>{m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble()}
                       : QList<double>{0, 0, 0};
        };
        const QList<double> domnul = box("Domnul(a)");
        // Height in points: 15 pixels at 0.75 points each is 11.25, inside the 9 to 15 range.
        const double height = domnul[2] - domnul[1];
        QVERIFY2(height > 9 && height < 15, qPrintable(QString::number(height)));
        // The heading is indented 60 pixels, the subject 40: 20 pixels are 15 points on paper as on screen.
        const double indents = box("LABORATOR")[0] - domnul[0];
        // 20 pixels at 0.75 are 15 points, allowed two either way.
        QVERIFY2(indents > 13 && indents < 17, qPrintable(QString::number(indents)));

        // The last page stays on screen until "AM TIPARIT".
        QVERIFY(shown("PanelTiparire"));
        // The screen shows the last page printed, the third notice.
        QVERIFY(f_->w<RichTextView>("Buletin")->toPlainText().contains("INAPT PENTRU TAXIMETRIST"));
        f_->click("ButonAmTiparit");
        QVERIFY(!shown("PanelTiparire"));
    }

    void theFirstPrintingDatesTheNotice() {
        // "5" on the single activity "A" both prints a notice and qualifies for the college
        // notice.
        choose("A", {}, "5");
        QCOMPARE(noticeDate(), 0.0);
        {
            RefusingPrintService refusing;
            // The refusing service is in use only inside this block.
            ScopedPrintService scoped(refusing);
            f_->click("ButonTiparesteAviz");
            QVERIFY(pdfs().isEmpty());
            QCOMPARE(noticeDate(), 0.0);
            // The letterhead is written here so that ButonPolitie gets as far as printing, and the
            // refused print still leaves the date at 0.
            NoticeData::writeLetterhead(f_->dir.path());
            f_->chooseRow("Examinari", 0);
            f_->click("ButonPolitie");
            QCOMPARE(noticeDate(), 0.0);
        }
        f_->chooseRow("Examinari", 0);
        f_->click("ButonTiparesteAviz");
        QCOMPARE(noticeDate(), DateValue::fromDate(QDate(2025, 4, 10)));
        // Moving to the next day shows that later prints keep the first date.
        clock_.setToday(QDate(2025, 4, 11));
        f_->chooseRow("Examinari", 0);
        f_->click("ButonTiparesteAviz");
        f_->chooseRow("Examinari", 0);
        f_->click("ButonPolitie");
        QCOMPARE(noticeDate(), DateValue::fromDate(QDate(2025, 4, 10)));
        // Three PDFs: the two notice prints made after the block and the college notice.
        QCOMPARE(pdfs().size(), 3);
        for (const QString& file : pdfs())
            QVERIFY2(pageText(file).contains("Nr. 100 din 10/4/2025"), qPrintable(file));
    }

    void noNoticeGivenPrintsNothing_data() {
        QTest::addColumn<QString>("code");
        QTest::newRow("NIMIC") << "NIMIC";
        QTest::newRow("empty") << "";
    }
    void noNoticeGivenPrintsNothing() {
        QFETCH(QString, code);
        choose("AB", {}, code);
        f_->click("ButonTiparesteAviz");
        // Without a notice nothing opens, so every button stays enabled.
        QCOMPARE(texts(), QStringList{"Nu ati dat avizul"});
        QVERIFY(pdfs().isEmpty());
        QCOMPARE(noticeDate(), 0.0);
        QVERIFY(enabled("ButonAviz") && enabled("ButonTiparesteAviz") && enabled("ButonPolitie"));
    }

    void theCollegeNoticeUnderTheLetterhead() {
        QVERIFY(NoticeData::writeLetterhead(f_->dir.path()));
        choose("AB", {}, "11");
        f_->click("ButonPolitie");
        QVERIFY(texts().isEmpty());
        QCOMPARE(pdfs(), QStringList{"AVIZ PSIHOLOGIC.pdf"});
        const QString page = pageText("AVIZ PSIHOLOGIC.pdf");
        // The college page starts with the letterhead's text.
        QVERIFY2(page.startsWith("LABORATOR DE PSIHOLOGIA TRANSPORTURILOR"), qPrintable(page));
        for (const QString& line :
             {QString("Nr. 100 din 10/4/2025 AVIZ PSIHOLOGIC Domnul(a) ") + LongName + " CNP: 1850312123456",
              QString("a fost examinat la data de 2/4/2025 in baza contractului"), QString("in vederea: \"ANGAJARE\""),
              QString("Concluziile examinarii psihologice: APT PENTRU CONDUCATOR AUTO TRANSPORT MARFA CONDUCATOR AUTO "
                      "TRANSPORT PERSOANE Alte concluzii:"),
              QString("Examinator: MARINESCU ANA PS0101")})
            QVERIFY2(page.contains(line), qPrintable(line + " in " + page));
        // The logo of the letterhead is printed too.
        const QStringList images =
            toolOutput("pdfimages", {"-list", QDir(pdf_->path()).filePath("AVIZ PSIHOLOGIC.pdf")})
                .split('\n', Qt::SkipEmptyParts);
        QVERIFY2(images.size() >= 3, qPrintable(images.join('\n'))); // two heading lines, then the pictures
        // The college notice dates the notice too.
        QCOMPARE(noticeDate(), DateValue::fromDate(QDate(2025, 4, 10)));
        // The lines after the letterhead are in the notice's font, not the heading's bold.
        QTextCursor c = f_->w<RichTextView>("Buletin")->document()->find("AVIZ PSIHOLOGIC");
        QVERIFY(!c.isNull());
        QVERIFY(!c.charFormat().font().bold());
        // 11.25 points is the 15-pixel notice font at 0.75 points per pixel.
        QCOMPARE(c.charFormat().font().pointSizeF(), 11.25);
    }

    void theCollegeNoticeRefuses_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("motiv2");
        QTest::addColumn<bool>("letterhead");
        QTest::addColumn<QString>("message");
        // Unequal digits, no notice and too few digits share a single message.
        QTest::newRow("different notices") << "12"
                                           << "" << true << "Nu ati dat avizul sau aveti avize diferite";
        QTest::newRow("no notice") << "NIMIC"
                                   << "" << true << "Nu ati dat avizul sau aveti avize diferite";
        QTest::newRow("short code") << "1"
                                    << "" << true << "Nu ati dat avizul sau aveti avize diferite";
        // Equal digits are still refused once Motivul2 gives a second reason.
        QTest::newRow("two reasons") << "11"
                                     << "PERIODIC" << true << "aveti 2 motive de examinare";
        // Without Antet.rtf, the letterhead message comes before any printing.
        QTest::newRow("no letterhead") << "11"
                                       << "" << false << "Nu aveti fisierul cu antet. Scrieti-l!";
    }
    void theCollegeNoticeRefuses() {
        QFETCH(QString, code);
        QFETCH(QString, motiv2);
        QFETCH(bool, letterhead);
        QFETCH(QString, message);
        if (letterhead)
            QVERIFY(NoticeData::writeLetterhead(f_->dir.path()));
        choose("AB", motiv2, code);
        f_->click("ButonPolitie");
        QCOMPARE(texts(), QStringList{message});
        QVERIFY(pdfs().isEmpty());
        // A refused college notice leaves the notice undated and shows no print panel.
        QCOMPARE(noticeDate(), 0.0);
        QVERIFY(!shown("PanelTiparire"));
    }

    void theLetterheadIsWrittenAndUsed() {
        choose("A", {}, "5");
        QVERIFY(!shown("PanelSiglaAntet"));
        f_->click("ButonSiglaAntet");
        QVERIFY(shown("PanelSiglaAntet"));
        QCOMPARE(f_->w("PanelSiglaAntet")->toolTip(), QStringLiteral("Panelul dispare cu click de mouse dreapta"));
        auto* editor = f_->w<RichTextEditor>("Antet");
        // The letterhead editor starts in bold.
        QVERIFY(editor->font().bold());
        QTest::keyClicks(editor, "CABINET DR. ION");
        f_->click("ButonAntet");
        // With no Antet.rtf yet, ButonAntet has nothing to load: it shows NoLetterhead and keeps
        // the text typed.
        QCOMPARE(texts(), QStringList{CollegeNotice::NoLetterhead});
        QCOMPARE(editor->toPlainText(), QStringLiteral("CABINET DR. ION"));
        f_->click("ButonScrieAntet");
        // The single message is the earlier NoLetterhead; writing a new file adds none.
        QCOMPARE(f_->messages.count(), 1); // nothing to ask about
        QVERIFY(QFile::exists(f_->dir.filePath("Antet.rtf")));

        // A left click leaves the panel shown; only a right click hides it.
        QTest::mouseClick(f_->w("PanelSiglaAntet"), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(shown("PanelSiglaAntet"));
        QTest::mouseClick(f_->w("PanelSiglaAntet"), Qt::RightButton, {}, QPoint(4, 4));
        QVERIFY(!shown("PanelSiglaAntet"));

        f_->click("ButonPolitie");
        // The page starts with the letterhead just written, followed by the notice number.
        QVERIFY2(pageText("AVIZ PSIHOLOGIC.pdf").startsWith("CABINET DR. ION Nr. 100"),
                 qPrintable(pageText("AVIZ PSIHOLOGIC.pdf")));
    }

    void anUnseenLetterheadIsNotReplacedUnasked() {
        QVERIFY(NoticeData::writeLetterhead(f_->dir.path()));
        const QByteArray original = NoticeData::letterheadRtf();
        f_->form.showScreen();
        f_->click("ButonSiglaAntet");
        QTest::keyClicks(f_->w<RichTextEditor>("Antet"), "ALT ANTET");
        // The "no" answer is queued before the question it answers.
        f_->messages.answerNext(false);
        f_->click("ButonScrieAntet");
        QCOMPARE(f_->messages.questions(), QStringList{"Fisierul exista! Scrieti peste el?"});
        QFile file(f_->dir.filePath("Antet.rtf"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
        file.close();

        f_->click("ButonAntet"); // loaded: writing it back asks nothing
        QVERIFY(f_->w<RichTextEditor>("Antet")->toPlainText().contains("LABORATOR DE PSIHOLOGIA TRANSPORTURILOR"));
        f_->click("ButonScrieAntet");
        // Still the single question asked before.
        QCOMPARE(f_->messages.count(), 1);

        f_->form.showScreen(); // shown again: the file counts as unseen
        QVERIFY(!shown("PanelSiglaAntet"));
        f_->click("ButonSiglaAntet");
        f_->click("ButonScrieAntet");
        // After the screen is shown again, writing asks again, making a second question.
        QCOMPARE(f_->messages.questions().size(), 2);
    }

    void theLegendOfTheCodes() {
        f_->form.showScreen();
        QVERIFY(enabled("ButonCoduri"));
        f_->click("ButonCoduri");
        auto* legend = f_->w<RichTextView>("BuletinCod");
        QVERIFY(shown("BuletinCod") && legend->isReadOnly());
        // Activity codes are listed from 0, each line indented with its name.
        QStringList expected{"     Codificare tip activitate", "                0:   CATEGORIA A",
                             "                1:   CATEGORIA B"};
        const QStringList lines = legend->toPlainText().split('\n');
        QCOMPARE(lines.mid(0, 3), expected);
        // One heading, 15 activity lines, a blank line and a heading, then the 6 notice types: 24
        // lines.
        QCOMPARE(lines.size(), 1 + 15 + 2 + 6);
        QCOMPARE(lines.mid(15),
                 (QStringList{"                E:   TRANSPORT MARFURI PERICULOASE", "",
                              "     Codificare aviz:", "                1:   APT PENTRU",
                              "                2:   INAPT PENTRU", "                3:   APT CONDITIONAT PENTRU",
                              "                4:   AMANAT PENTRU REEXAMINARE", "                5:   APT",
                              "                6:   INAPT"}));
        // The legend is printed as soon as it is shown.
        QCOMPARE(pdfs(), QStringList{"Codificare.pdf"});
        // A click on the legend's viewport hides it.
        QTest::mouseClick(legend->viewport(), Qt::LeftButton);
        QVERIFY(!shown("BuletinCod"));

        emptyTable("Aviz.db");
        emptyTable("Activitati.db");
        RefusingPrintService refusing;
        ScopedPrintService scoped(refusing);
        f_->click("ButonCoduri");
        // With both tables empty, only the two headings and the blank line between them remain.
        QCOMPARE(legend->toPlainText().split('\n'),
                 (QStringList{"     Codificare tip activitate", "", "     Codificare aviz:"}));
        QVERIFY(shown("BuletinCod")); // not printed: it stays until clicked

        QFile::remove(f_->dir.filePath("Aviz.db"));
        // The legend is hidden first, so shown() then reflects only this click.
        legend->hide();
        f_->click("ButonCoduri");
        // Without Aviz.db the legend cannot be built, so a message replaces it.
        QCOMPARE(texts(), QStringList{"Nu puteti extrage informatia cu privire la tipurile de avize psihologice!"});
        QVERIFY(!shown("BuletinCod"));
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
