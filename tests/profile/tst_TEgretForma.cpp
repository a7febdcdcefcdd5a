/*
 * Drives Egret's window under the Romanian locale set in initMain. Each test gets a fresh data
 * directory and message recorder, and prepare writes one fixed exam. The window is found by object
 * names through `chart` and `box`. The tests check the chart's points, markers, row texts and
 * axis, the details shown after a click on a marker, and which build failures close the window.
 * They also check that a shown window builds only once, and what printing writes to a PDF read
 * back with pdftotext and pdftoppm.
 */
#include "ProfileChartView.h"
#include "ProfileFixtures.h"
#include "TEgretForma.h"
#include "core/ProfileBuilder.h"
#include "support/LeftoverWindows.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QAction>
#include <QCategoryAxis>
#include <QImage>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScatterSeries>
#include <QtTest>

using namespace ProfileFixtures;

// Egret's window as the psychologist uses it: the chart it draws, the details a click on a row marker gives, the
// messages of a failed build, and printing.
class TestTEgretForma : public QObject {
    Q_OBJECT

public:
    // The title's date and the weight texts follow the system's settings: pinned to Romanian ones here.
    static void initMain() { qputenv("LC_ALL", "ro_RO.UTF-8"); }

private:
    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages said_;
    // ScopedMessages routes messages into said_ while it lives; cleanup resets it before the
    // directory goes.
    std::unique_ptr<ScopedMessages> scoped_;

    // RNE class 3 and TOULOUSE-PIERON 5 with LABIRINT 2; scores 5,7,2,2,9,5.
    void prepare(const QString& d) {
        handOver(d);
        // Positions 9, 22 and 27 mark RNE, TOULOUSE-PIERON and LABIRINT as taken, as in the
        // builder tests.
        setFlags(d, exam(), {{9, "D"}, {22, "D"}, {27, "D"}});
        for (const auto& c : ProfileCategories::all())
            setClasses(d, c.code, exam(), {{7, 3}, {21, 5}, {26, 2}});
        // Only the automatic personality table gets scores; the manual one has no row.
        setScores(d, "PERSProfil.db", exam(), {5, 7, 2, 2, 9, 5});
    }

    std::unique_ptr<TEgretForma> open() {
        auto w = std::make_unique<TEgretForma>(dir_->path());
        w->resize(1280, 960);
        w->show();
        // An unexposed window only warns, so the test goes on and its own checks decide.
        if (!QTest::qWaitForWindowExposed(w.get()))
            qWarning("window not exposed");
        QTest::qWait(50); // the chart lays its axes out on the next rounds of events
        return w;
    }

    // The chart and the details box are found by object name.
    static ProfileChartView* chart(TEgretForma& w) { return w.findChild<ProfileChartView*>("GraficProfil"); }
    static QPlainTextEdit* box(TEgretForma& w) { return w.findChild<QPlainTextEdit*>("EditDetalii"); }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        QVERIFY(dir_->isValid());
        // said_ is a member reused by every test, so it is emptied before the new scope starts
        // recording.
        said_.clear();
        scoped_ = std::make_unique<ScopedMessages>(said_);
    }
    void cleanup() {
        scoped_.reset();
        dir_.reset();
    }

    void chartShowsTheProfile() {
        // Fails at once if the locale did not take, since the title's date and the comma in weight
        // texts depend on it.
        QCOMPARE(QLocale::system().name(), QString("ro_RO"));
        prepare(dir_->path());
        auto w = open();
        QVERIFY(said_.isEmpty());
        ProfileChartView* view = chart(*w);
        QVERIFY(view);
        QCOMPARE(view->chart()->title().contains("Profilul pentru POPESCU ION examinat in data 09.03.2026"), true);
        QCOMPARE(view->titleText(), QString("Profilul pentru POPESCU ION examinat in data 09.03.2026"));
        QVERIFY(!view->chart()->legend()->isVisible());
        QCOMPARE(view->toolTip(), ProfileChartView::Hint);
        QCOMPARE(view->statusTip(), ProfileChartView::Hint);

        // C5, C4, C1, C2, B6, B4, B7, B2, B5, B1, C6, C3, A2, A1, A3, A4, D2, D1 at (value, row); A2 is
        // (5 x 1.0 + 2 x 0.8) / 1.8, A1 (5 x 1.0 + 2 x 0.5) / 1.5.
        const QList<QPointF> points{{3, 1},          {0, 2},  {3, 3},  {0, 4},  {0, 5},  {0, 6},
                                    {0, 7},          {3, 8},  {3, 9},  {3, 10}, {3, 11}, {3, 12},
                                    {6.6 / 1.8, 13}, {4, 14}, {3, 15}, {0, 16}, {0, 17}, {0, 18}};
        // x is compared within 1e-9 because A2's value is 6.6 / 1.8; y, the row number, is
        // compared exactly.
        const QList<QPointF> drawn = view->profilePoints()->points();
        QCOMPARE(drawn.size(), points.size());
        for (int i = 0; i < points.size(); ++i)
            QVERIFY2(qAbs(drawn[i].x() - points[i].x()) < 1e-9 && drawn[i].y() == points[i].y(),
                     qPrintable(QString::number(i)));
        QCOMPARE(view->pointLabels().first(), QString("Rezistenta la oboseala"));
        QCOMPARE(view->pointLabels()[13], QString("A1-Operativitatea atentiei"));
        QCOMPARE(view->pointLabels().last(), QString("D1-Operativitatea gandirii logice"));
        QVERIFY(!view->profilePoints()->pointLabelsVisible());
        QCOMPARE(view->profilePoints()->markerSize(), 3.0);

        // The marker list starts with row 19, then rows 1 to 18, then row 20. Marker index 0 is
        // therefore Tendinte, indices 1 to 18 are the category rows, and index 19 is NOTE JOASE.
        QList<QPointF> markers{{0, 19}};
        for (int row = 1; row <= 18; ++row)
            markers << QPointF(0, row);
        markers << QPointF(0, 20);
        QCOMPARE(view->rowMarkers()->points(), markers);
        QCOMPARE(view->rowMarkers()->color(), QColor(Qt::red));
        QCOMPARE(view->rowText(14), QString("Operativitatea atentiei"));
        QCOMPARE(view->rowText(19), QString("Tendinte"));
        QCOMPARE(view->rowText(20), QString("      NOTE JOASE"));
        QCOMPARE(view->rowColour(15), QColor(0, 0, 128));
        QCOMPARE(view->rowColour(20), QColor(128, 0, 128));
        QCOMPARE(view->rowColour(1), QColor(Qt::black));
        // The rows' names stand beside the left axis.
        auto* axis = qobject_cast<QCategoryAxis*>(view->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->min(), 1.0);
        // The range 1 to 21 holds the twenty marker rows with room at the top.
        QCOMPARE(axis->max(), 21.0);
        // Blanks in the labels are written as &nbsp;, so a name is matched in that form.
        QVERIFY(axis->categoriesLabels().join('|').contains("Operativitatea&nbsp;atentiei"));
    }

    void markerClickShowsDetails_data() {
        QTest::addColumn<int>("clickIndex");
        QTest::addColumn<QString>("text");
        QTest::newRow("Tendinte")
            << 0
            << QString("TENDINTE, PREDICTII COMPORTAMENTALE\n\nNepasator, insensibil la sanctiuni; cauta sa rezolve "
                       "situatiile pe cai neconformiste.\n");
        // The weight text shows a comma here, against the point in the builder tests, because it
        // follows the system locale.
        QTest::newRow("A1") << 14 << QString("A1-OPERATIVITATEA ATENTIEI\nTOULOUSE-PIERON;LABIRINT;\nPonderea: 1,50");
        QTest::newRow("B7 without tests") << 7 << QString("B7-TIMP REACTIE DISCRIMINARE\nNici-un test");
        QTest::newRow("NOTE JOASE") << 19 << QString();
    }

    void markerClickShowsDetails() {
        QFETCH(int, clickIndex);
        QFETCH(QString, text);
        prepare(dir_->path());
        auto w = open();
        ProfileChartView* view = chart(*w);
        QPlainTextEdit* details = box(*w);
        // Old text and a hidden box make the click prove that it both replaces the text and shows
        // the box.
        details->setPlainText("old text");
        details->hide();
        const QPointF marker = view->rowMarkers()->at(clickIndex);
        // Maps the marker's chart value to scene coordinates and then to the view, so the click
        // lands on the drawn marker.
        const QPoint at = view->mapFromScene(view->chart()->mapToPosition(marker, view->rowMarkers()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(details->isVisible());
        // Only the start of Tendinte's text is compared, because the remaining rule lines follow
        // it.
        if (clickIndex == 0)
            QVERIFY2(details->toPlainText().startsWith(text), qPrintable(details->toPlainText()));
        else
            QCOMPARE(details->toPlainText(), text);
        // The cursor is put back at the start, so the box opens at its first line.
        QCOMPARE(details->textCursor().position(), 0);
        QVERIFY(details->isReadOnly());
    }

    void failuresEndOrGoOn_data() {
        // `ends` says whether the window closes after the message, or stays open with the profile
        // drawn.
        QTest::addColumn<QString>("table"); // spoiled; TemporarSoferi.db is left out instead
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ends");
        // The hand-off table is removed rather than spoiled, so this row tests a missing file.
        QTest::newRow("hand-off") << "TemporarSoferi.db" << ProfileBuilder::HandOffFailedText << true;
        QTest::newRow("archive") << "TestEfSoferi.db" << ProfileBuilder::ArchiveFailedText << true;
        QTest::newRow("automatic personality")
            << "PERSProfil.db" << ProfileBuilder::AutomaticPersonalityFailedText << false;
        QTest::newRow("manual personality")
            << "RedstartProfil.db" << ProfileBuilder::ManualPersonalityFailedText << false;
        QTest::newRow("category") << "B4.db"
                                  << QString("Nu se poate deschide tabelul B4.db deci nu se poate construi profilul")
                                  << true;
    }

    void failuresEndOrGoOn() {
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(bool, ends);
        prepare(dir_->path());
        if (table == "TemporarSoferi.db")
            QVERIFY(QFile::remove(TableFiles::resolve(dir_->path(), table)));
        else
            spoil(dir_->path(), table);
        auto w = std::make_unique<TEgretForma>(dir_->path());
        // No open() wait is needed: the message is already recorded once show returns.
        w->show();
        QCOMPARE(said_.texts(), QStringList{text});
        QCOMPARE(said_.last().kind, Messages::Kind::Plain);
        QCOMPARE(w->failed(), ends);
        if (ends) {
            // The window closes after the message, so the check polls until it is hidden.
            QTRY_VERIFY(!w->isVisible());
        } else {
            QTest::qWait(20);
            QVERIFY(w->isVisible());
            // All 18 category points are drawn even though a personality table failed.
            QCOMPARE(chart(*w)->profilePoints()->count(), 18);
            // The other scores stand in: the manual table's failure leaves the automatic scores, and the other way.
            QCOMPARE(w->profile()->scores[0], table == "PERSProfil.db" ? 20 : 5);
        }
    }

    void buildsOnceAndEnds() {
        prepare(dir_->path());
        auto w = open();
        QCOMPARE(chart(*w)->profilePoints()->at(0), QPointF(3, 1));
        // A new class for C5 and a spoiled archive would change the first point or raise a message
        // if showing again rebuilt the profile.
        setClasses(dir_->path(), "C5", exam(), {{7, 5}});
        spoil(dir_->path(), "TestEfSoferi.db");
        w->hide();
        w->show();
        QTest::qWait(20);
        QVERIFY(said_.isEmpty());
        // The first point is still C5's old value 3 at row 1, so the second show reused the first
        // build.
        QCOMPARE(chart(*w)->profilePoints()->at(0), QPointF(3, 1));
        QAction* terminare = w->findChild<QAction*>("menuTerminare");
        QVERIFY(terminare);
        // The menu text keeps its trailing blank.
        QCOMPARE(terminare->text(), QString("TERMINARE "));
        terminare->trigger();
        QTRY_VERIFY(!w->isVisible());
        w.reset();
        // After the window is destroyed no top-level window may remain.
        QCOMPARE(leftoverWindows(), QStringList{});
    }

    void printing_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("coloured, top right") << "ButonTiparesteSus";
        QTest::newRow("plain, over the chart") << "ButonTiparesteGrafic";
    }

    void printing() {
        QFETCH(QString, button);
        // PdfCapture collects what printing writes as a PDF file, read back below through lastFile
        // and path.
        PdfCapture pdf;
        prepare(dir_->path());
        auto w = open();
        QVERIFY(box(*w)->isVisible());
        auto* b = w->findChild<QPushButton*>(button);
        QVERIFY(b && b->isVisible());
        QCOMPARE(b->text(), QString("Tipareste"));
        QTest::mouseClick(b, Qt::LeftButton);
        // Printing hides the details box, which was visible beforehand.
        QVERIFY(!box(*w)->isVisible());
        const QString file = pdf.lastFile();
        QCOMPARE(QFileInfo(file).fileName(), QString("Profilul pentru POPESCU ION examinat in data 09.03.2026.pdf"));

        QProcess text;
        text.start("pdftotext", {file, "-"});
        QVERIFY(text.waitForFinished(30000));
        QString printed = QString::fromUtf8(text.readAllStandardOutput());
        // Ligatures ("ﬁ") and kept blanks read as the letters and blanks they stand for.
        printed = printed.normalized(QString::NormalizationForm_KC);
        QStringList wanted{"Profilul pentru POPESCU ION examinat in data 09.03.2026",
                           "Operativitatea atentiei",
                           "Rezistenta la oboseala",
                           "Tendinte",
                           "NOTE JOASE",
                           "Operativitatea gandirii logice"};
        // The chart's scale labels must be printed too.
        wanted += ProfileChartView::scaleLabels();
        for (const QString& w : wanted)
            QVERIFY2(printed.contains(w), qPrintable(w + " not in:\n" + printed));

        QProcess render;
        // Renders the single page at 20 dpi, which is enough to compare width and height for the
        // landscape check.
        render.start("pdftoppm", {"-r", "20", "-png", "-singlefile", file, QDir(pdf.path()).filePath("page")});
        QVERIFY(render.waitForFinished(30000));
        const QImage page(QDir(pdf.path()).filePath("page.png"));
        QVERIFY(!page.isNull());
        QVERIFY2(page.width() > page.height(), "the page is landscape");
    }
};

// initMain runs before the application exists, so ro_RO governs the date and weight formatting
// throughout.
QTEST_MAIN(TestTEgretForma)
#include "tst_TEgretForma.moc"
