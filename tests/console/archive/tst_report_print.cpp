/*
 * Tests the printed list of tested persons that TRaportDecriptatForma::showPreview makes from the
 * unprotected copy table. Each test fills that table with fill, calls showPreview, and reads back
 * the PDF captured by PdfCapture using the pdftotext and pdfinfo tools: page text with its layout
 * kept, or every word with its box. init installs a fixed ManualClock so that the footer's printed
 * date is known, and cleanup puts the previous clock back before dropping the capture, messages
 * and directory. The last test instead opens the real preview dialog and reads its zoom and size
 * through a polling timer.
 */
#include "archive/ReportList.h"
#include "archive/TRaportDecriptatForma.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "support/PdfCapture.h"
#include "support/SpoiledTable.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "ui/DialogPrintService.h"
#include "ui/RecordingMessages.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// By default everyone shares one CNP, activity "B" and notice "1"; only name, date and
// psychologist must be given.
struct Person {
    QString name;
    QDate date;
    QString psychologist;
    QString activity = QStringLiteral("B");
    QString notice = QStringLiteral("1");
    QString cnp = QStringLiteral("1700101123456");
};

// A word pdftotext found on a page, in points from the page's top left.
struct Word {
    QString text;
    // Box edges in points, as pdftotext reports them.
    double xMin, yMin, xMax, yMax;
};

} // namespace

// The printed list of tested persons, read back from the PDF the print service writes; the preview's zoom on the
// real preview dialog.
class TestReportPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    std::unique_ptr<RecordingMessages> messages_;
    std::unique_ptr<ScopedMessages> scopedMessages_;
    std::unique_ptr<PdfCapture> pdf_;
    // The fixed time whose date the footer check expects.
    ManualClock clock_{QDateTime(QDate(2025, 4, 10), QTime(10, 0))};
    // What setCurrentClock returned in init, so cleanup can put it back.
    Clock* previousClock_ = nullptr;
    // A member of the test object, so the same form serves every test of the run; init does not
    // rebuild it.
    TRaportDecriptatForma form_;

    // Empties the table and appends each person inside one transaction; an empty list leaves an
    // empty but existing table. The laboratory code is always "L7".
    void fill(const QList<Person>& people) {
        Table t(dir_->path(), Layouts::raportDecriptat().fileName);
        t.open();
        t.emptyTable();
        t.inTransaction([&] {
            for (const Person& p : people) {
                t.append();
                t.setString("CNP", p.cnp);
                t.setString("NumePrenume", p.name);
                t.setString("TipActivitate", p.activity);
                t.setString("Cod_Laborator", "L7");
                t.setString("CodPsihologi", p.psychologist);
                t.setString("Aviz", p.notice);
                t.setDate("Data_examinarii", p.date);
                t.post();
            }
        });
    }
    QString pageText(int page) const {
        const QString n = QString::number(page);
        // "-layout" keeps the column positions, "-f"/"-l" limit the output to one page, and "-"
        // writes to standard output; it reads the most recent captured PDF.
        return toolOutput("pdftotext", {"-layout", "-enc", "UTF-8", "-f", n, "-l", n, pdf_->lastFile(), "-"});
    }
    QList<Word> words(int page) const {
        const QString n = QString::number(page);
        // "-bbox" gives one element per word, carrying its four coordinates and the word as text.
        const QString boxes =
            toolOutput("pdftotext", {"-bbox", "-enc", "UTF-8", "-f", n, "-l", n, pdf_->lastFile(), "-"});
        static const QRegularExpression word(
            QStringLiteral(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<)re"));
        QList<Word> found;
        for (auto it = word.globalMatch(boxes); it.hasNext();) {
            const auto m = it.next();
            found.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                          m.captured(4).toDouble()});
        }
        return found;
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        QVERIFY(dir_->isValid());
        messages_ = std::make_unique<RecordingMessages>();
        scopedMessages_ = std::make_unique<ScopedMessages>(*messages_);
        pdf_ = std::make_unique<PdfCapture>();
        QVERIFY(pdf_->isValid());
        previousClock_ = setCurrentClock(&clock_);
    }
    void cleanup() {
        setCurrentClock(previousClock_);
        pdf_.reset();
        scopedMessages_.reset();
        messages_.reset();
        dir_.reset();
    }

    // The expected order is 5 Mar (PS09: BALAN, ZAMFIR), then 6 Mar (PS01: MARIN, then PS02: ALBU,
    // PĂUN), then the 65 later people. PERSOANA k is dated 6 Mar plus k days, so PERSOANA 65 falls
    // on 10 May.
    void listOverTwoPages() {
        // Out of order on purpose: the list goes by date, then psychologist, then name.
        QList<Person> people{{"PĂUN ȘTEFAN-ȚICU", {2004, 3, 6}, "PS02"},
                             {"ALBU ANA", {2004, 3, 6}, "PS02"},
                             {"ZAMFIR DAN", {2004, 3, 5}, "PS09"},
                             {"MARIN EVA", {2004, 3, 6}, "PS01", "AB-C", "12"},
                             {"BALAN RADU", {2004, 3, 5}, "PS09"}};
        // Then enough later people for a second page, written latest first.
        for (int k = 65; k >= 1; --k)
            people.append(
                {QStringLiteral("PERSOANA %1").arg(k, 2, 10, QChar(u'0')), QDate(2004, 3, 6).addDays(k), "PS01"});
        fill(people);
        QStringList expected{"BALAN RADU", "ZAMFIR DAN", "MARIN EVA", "ALBU ANA", "PĂUN ȘTEFAN-ȚICU"};
        for (int k = 1; k <= 65; ++k)
            expected << QStringLiteral("PERSOANA %1").arg(k, 2, 10, QChar(u'0'));

        QVERIFY(form_.showPreview(dir_->path(), "L7"));
        QVERIFY(messages_->isEmpty());
        // A single PDF, named after the list's title.
        QCOMPARE(pdf_->files(), QStringList{"LISTA PERSOANELOR TESTATE.pdf"});
        const QString info = toolOutput("pdfinfo", {pdf_->lastFile()});
        // Two pages of A4: 595 points wide, 841 or 842 high.
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\n")), qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression("Page size:\\s+595[\\d.]* x 84[12][\\d.]* pts \\(A4\\)")),
                 qPrintable(info));

        const QString first = pageText(1);
        const QString second = pageText(2);
        QVERIFY2(first.contains(
                     QRegularExpression(R"(^\s+LISTA PERSOANELOR TESTATE\s*$)", QRegularExpression::MultilineOption)),
                 qPrintable(first));
        QVERIFY(
            first.contains(QRegularExpression(R"(^\s+Cod laborator: L7\s*$)", QRegularExpression::MultilineOption)));
        // The title is printed only on the first page; captions and footer appear on both.
        QVERIFY(!second.contains("LISTA PERSOANELOR TESTATE"));
        const QRegularExpression captions(R"(NUME PRENUME\s+CNP\s+Cod psiholog\s+Data ex\.\s+Tip activit\.\s+AVIZ)");
        // "%1" is filled with each page's number below.
        const QRegularExpression footer(R"(^Printed 10/4/2025\s+Page %1\s*$)");
        for (const auto& [page, text] : {std::pair{1, first}, std::pair{2, second}}) {
            QVERIFY2(text.contains(captions), qPrintable(text));
            QVERIFY2(text.contains(QRegularExpression(footer.pattern().arg(page), QRegularExpression::MultilineOption)),
                     qPrintable(text));
        }

        // Every line of a person, on both pages: running number, name, CNP, psychologist, date, activity, notice.
        const QRegularExpression line(
            R"(^\s*(\d+)\s+(\S+(?: \S+)*)\s{2,}(\d{13})\s+(\S+)\s+(\d+/\d+/\d{4})\s+(\S+)\s+(\S+)\s*$)",
            QRegularExpression::MultilineOption);
        QStringList names;
        QStringList lines;
        for (auto it = line.globalMatch(first + second); it.hasNext();) {
            const auto m = it.next();
            // Numbering must go on across the page break, matching the count of lines read so far.
            QCOMPARE(m.captured(1).toInt(), names.size() + 1);
            names << m.captured(2);
            // CNP, psychologist, date, activity and notice, joined with single spaces.
            lines << QStringList(m.capturedTexts().mid(3)).join(' ');
        }
        QCOMPARE(names, expected);
        // Index 0 is BALAN RADU, 2 is MARIN EVA with her own activity and notice, and 69 is
        // PERSOANA 65, the seventieth and last person.
        QCOMPARE(lines[0], "1700101123456 PS09 5/3/2004 B 1");
        QCOMPARE(lines[2], "1700101123456 PS01 6/3/2004 AB-C 12");
        QCOMPARE(lines[69], "1700101123456 PS01 10/5/2004 B 1");
        // Each page holds people of its own, the numbering going on from one to the next.
        QVERIFY(first.contains("BALAN RADU") && !second.contains("BALAN RADU"));
        QVERIFY(second.contains("PERSOANA 65") && !first.contains("PERSOANA 65"));
    }

    // The widest name the archive holds, the widest activity and notice codes the report carries: each wraps inside
    // its own column, every character printed, nothing over its neighbour or the next person.
    void longCodesWrapInsideTheirColumns() {
        // 60, 50 and 70 characters, each made of one repeated character so its pieces can be told
        // apart from everything else on the page.
        const QString name(60, u'W');
        const QString activity(50, u'M');
        const QString notice(70, u'8');
        // The next person's name has letters outside the Latin alphabet, drawn another way than plain ones.
        fill({{name, {2004, 3, 5}, "PS01", activity, notice}, {"ION ДМИТРИЙ", {2004, 3, 6}, "PS01"}});
        QVERIFY(form_.showPreview(dir_->path(), "L7"));

        const QList<Word> all = words(1);
        // The words made entirely of c, top to bottom. Joined, they must give back the whole
        // value, so no character is lost in wrapping.
        const auto pieces = [&all](QChar c) {
            QList<Word> found;
            for (const Word& w : all)
                if (!w.text.isEmpty() && w.text.count(c) == w.text.size())
                    found.append(w);
            std::sort(found.begin(), found.end(), [](const Word& a, const Word& b) { return a.yMin < b.yMin; });
            return found;
        };
        const auto joined = [](const QList<Word>& ws) {
            QString s;
            for (const Word& w : ws)
                s += w.text;
            return s;
        };
        // The first word equal to text. A missing word gets an all-zero box, so the position
        // checks below fail instead of reading past the list.
        const auto find = [&all](const QString& text) {
            const auto it = std::find_if(all.begin(), all.end(), [&](const Word& w) { return w.text == text; });
            return it == all.end() ? Word{text, 0, 0, 0, 0} : *it;
        };
        const QList<Word> names = pieces(u'W');
        const QList<Word> activities = pieces(u'M');
        const QList<Word> notices = pieces(u'8');
        QVERIFY2(names.size() > 1 && activities.size() > 1 && notices.size() > 1, "each wraps");
        QCOMPARE(joined(names), name);
        QCOMPARE(joined(activities), activity);
        QCOMPARE(joined(notices), notice);

        const auto maxX = [](const QList<Word>& ws) {
            double m = 0;
            for (const Word& w : ws)
                m = std::max(m, w.xMax);
            return m;
        };
        const auto minX = [](const QList<Word>& ws) {
            // Starts far beyond any page width, so the first box always lowers it.
            double m = 1e9;
            for (const Word& w : ws)
                m = std::min(m, w.xMin);
            return m;
        };
        const Word cnp = find("1700101123456");
        const Word date = find("5/3/2004");
        // The columns must not overlap: name before CNP, date before activity, activity before
        // notice.
        QVERIFY(maxX(names) < cnp.xMin);
        QVERIFY(date.xMax < minX(activities));
        QVERIFY(maxX(activities) < minX(notices));
        // Inside the right margin of 10 mm (28.3 points of the 595 of an A4 page).
        QVERIFY2(maxX(notices) <= 595.3 - 28.3 + 0.5, qPrintable(QString::number(maxX(notices))));
        // Right-aligned: the wrapped lines end where the next person's short codes end.
        const Word nextActivity = find("B");
        for (const Word& w : activities)
            QVERIFY(qAbs(w.xMax - nextActivity.xMax) < 0.5);
        // The next person starts below the tallest cell.
        const Word next = find("ION");
        // The Cyrillic word follows "ION" on the same line rather than overlapping it.
        QVERIFY(find("ДМИТРИЙ").xMin > next.xMax);
        // notices is sorted by yMin, so its last piece is the lowest line of the tallest cell.
        QVERIFY(next.yMin >= notices.last().yMax);
    }

    // An empty copy, no copy file, and a file that is not a table.
    void nothingToPrint_data() {
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "empty" << ReportList::NoRowsText;
        QTest::newRow("missing") << "missing" << ReportList::CannotOpenText;
        QTest::newRow("not a table") << "spoiled" << ReportList::CannotOpenText;
    }
    void nothingToPrint() {
        QFETCH(QString, copy);
        QFETCH(QString, message);
        // Filled first so that the file exists, then removed or spoiled as the row asks.
        fill({});
        const QString file = dir_->filePath(Layouts::raportDecriptat().fileName);
        if (copy == "missing")
            QVERIFY(QFile::remove(file));
        else if (copy == "spoiled")
            QVERIFY(spoilTable(dir_->path(), Layouts::raportDecriptat().fileName));

        // showPreview returns false, shows exactly the expected message and writes no PDF.
        QVERIFY(!form_.showPreview(dir_->path(), "L7"));
        QCOMPARE(messages_->texts(), QStringList{message});
        QVERIFY(pdf_->files().isEmpty());
    }

    // The program's own preview dialog: opened at 80 %, as the user sees it in the zoom box.
    void previewOpensAtEightyPercent() {
        // With DialogPrintService in scope, showPreview opens a real QPrintPreviewDialog, which
        // the poll finds among the top-level widgets.
        fill({{"POP ION", {2004, 3, 6}, "PS02"}});
        DialogPrintService dialogs;
        ScopedPrintService onScreen(dialogs);
        double zoom = 0;
        QString shownZoom;
        QString title;
        QSize size;
        QSize screen;
        QStringList fitPressed;
        int pages = 0;
        int polls = 0;
        // showPreview blocks while the dialog is open, so readings are taken every 20 ms from the
        // event loop. After 250 polls, about five seconds, every dialog is rejected.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QPrintPreviewDialog*>(w);
                if (!dialog || !dialog->isVisible())
                    continue;
                auto* view = dialog->findChild<QPrintPreviewWidget*>();
                // The readings wait until the preview has laid out its pages.
                if (!view || view->pageCount() == 0)
                    continue;
                zoom = view->zoomFactor();
                pages = view->pageCount();
                title = dialog->windowTitle();
                size = dialog->size();
                // A checked "fit" action would mean a fit mode rather than the fixed zoom is in
                // force.
                for (auto* action : dialog->findChildren<QAction*>())
                    if (action->objectName().startsWith("fit") && action->isChecked())
                        fitPressed << action->objectName();
                screen = dialog->screen()->availableGeometry().size();
                // The editable combo box is the zoom box the user sees.
                for (auto* box : dialog->findChildren<QComboBox*>())
                    if (box->isEditable())
                        shownZoom = box->lineEdit()->text();
                poll.stop();
                dialog->reject();
                return;
            }
            // Never left hanging: after some seconds every dialog is closed and the test fails below.
            if (++polls > 250)
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* dialog = qobject_cast<QDialog*>(w))
                        dialog->reject();
        });
        poll.start();

        // The rejected dialog closes without printing, so showPreview returns false.
        QVERIFY(!form_.showPreview(dir_->path(), "L7")); // closed without printing
        QCOMPARE(pages, 1);
        // QCOMPARE on doubles is fuzzy, so 0.8 matches despite rounding.
        QCOMPARE(zoom, 0.8);
        QCOMPARE(shownZoom, "80.0%");
        QCOMPARE(fitPressed, QStringList());
        QCOMPARE(title, TRaportDecriptatForma::Title);
        // Big enough to read a page in, not the dialog's own strip.
        QVERIFY2(size.height() > screen.height() * 3 / 4, qPrintable(QString::number(size.height())));
        QVERIFY(messages_->isEmpty());
    }
};

// Creates the application and runs each private slot as a test, with init and cleanup around each.
QTEST_MAIN(TestReportPrint)
#include "tst_report_print.moc"
