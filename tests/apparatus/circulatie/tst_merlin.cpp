/*
 * Tests MerlinWindow end to end inside one process, with a fake panel and manual clocks in place
 * of the hardware and real time. Each test builds a fresh data directory and window through
 * makeWindow, which records the window's clocks in creation order. The scan clock is at index 0
 * and the test clock, which also moves the shared millisecond clock, is at index 1. run() ticks
 * both in turn and lets attend() press keys on HeldKeysPanel until the test clock stops. Results
 * are then checked in the stored tables and the AFISARE grids.
 */
#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "panel/PanelProtocol.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/RecordingMessages.h"
#include "window/CirculatieResultView.h"
#include "window/CirculatieScene.h"
#include "window/MerlinWindow.h"
#include "window/TAparat.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

using Logic = CirculatieLogic;
using Circle = Logic::Circle;

namespace {
// The end-of-EXERCITIU text, compared verbatim with what RecordingMessages caught.
const QString ExerciseMessage = "Adaptarea s-a terminat prin parcurgerea fiecarui traseu de catre 3 vagoneti!";
// The end-of-FOND text; it states 15 passes per track, which gives the 6 × 15 = 90 total checked
// below.
const QString FondMessage = "Fiecare traseu a fost parcurs de cate 15 vagoneti!";

// A panel whose keys the test holds down and lets go, read through the matrix scan like the hardware.
class HeldKeysPanel final : public PanelPort {
public:
    // Opening always succeeds; the assignment's value is the result.
    bool open() override { return open_ = true; }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    // Only writes to DataPort are latched, as the row selection the next read() scans; any other
    // port is ignored.
    void write(int port, quint8 value) override {
        if (port == DataPort)
            latched_ = value;
    }
    // The port number is ignored. The status comes from the latched row and the held keys, read
    // under the port's mutex so hold() cannot change the list mid-read.
    quint8 read(int) override {
        const std::lock_guard lock(mutex());
        return PanelProtocol::emulatedStatus(latched_, true, held_);
    }
    QString description() const override { return QStringLiteral("held keys"); }
    // Keys by row as the logic names them (1 to 3).
    void hold(std::initializer_list<Logic::Key> keys) {
        const std::lock_guard lock(mutex());
        // Each call replaces the whole held set, so hold({}) lets every key go.
        held_.clear();
        // Row 3 maps to panel row 4 and rows 1 and 2 pass through, so {3, bit} is held as {4,
        // bit}.
        for (const Logic::Key& k : keys)
            held_.push_back({k.row == 3 ? 4 : k.row, k.bit});
    }

private:
    bool open_ = false;
    quint8 latched_ = 0;
    std::vector<std::pair<int, int>> held_;
};
} // namespace

// Merlin's window as the psychologist and the subject use it: the menus through every phase with their gating,
// the still picture and Enter, EXERCITIU and FOND run on manual clocks (clock 0 scans, clock 1 steps the test and
// moves the millisecond clock) with an attentive subject on the panel, what is stored, and the AFISARE grids.
class TestMerlin : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    // Collects every message shown; scope_ routes messages here for the length of one test.
    RecordingMessages said_;
    std::unique_ptr<ScopedMessages> scope_;
    // The millisecond clock stays one object for the whole suite, so its value carries over
    // between tests; checks that use it take a start value first.
    ManualClock ms_;
    // Not owned; the window owns the clocks the factory hands it. Index 0 is the first clock made,
    // index 1 the second.
    std::vector<ManualTestClock*> clocks_;
    // Points into the panel the window owns; it is valid only while that window lives.
    HeldKeysPanel* panel_ = nullptr;
    const QString cnp_ = "1750612400011";
    const QDate examDate_ = QDate(2026, 3, 10);

    std::unique_ptr<MerlinWindow> makeWindow() {
        // Cleared so the new window's clocks start again at index 0.
        clocks_.clear();
        TestWindow::Options o{dir_->path(), [this] {
                                  // The scan clock leaves the millisecond clock alone; the test clock moves it.
                                  auto c = std::make_unique<ManualTestClock>(clocks_.empty() ? nullptr : &ms_);
                                  clocks_.push_back(c.get());
                                  return c;
                              }};
        auto panel = std::make_unique<HeldKeysPanel>();
        panel_ = panel.get();
        auto w = std::make_unique<MerlinWindow>(std::move(panel), o);
        // qFatal aborts the whole test run, not just this test.
        if (!w->startUp())
            qFatal("panel not found");
        w->show();
        return w;
    }
    // Creates the subject table with one row keyed by cnp_ and examDate_, the key that stored()
    // and the stores look up.
    void handOver() {
        const TableLayout layout = Layouts::serieSoferi();
        TableFiles::create(dir_->path(), layout.fileName, layout.fields);
        Table t(dir_->path(), layout.fileName);
        t.open();
        t.append();
        t.setString(0, "POPESCU ION");
        t.setString(1, cnp_);
        t.setDate(4, examDate_);
        t.setFloat(5, 117);
        t.setDate(6, QDate(1975, 6, 12));
        // Fields 8 through 57, fifty in all, are set to "N".
        for (int i = 8; i < 58; ++i)
            t.setString(i, "N");
        t.post();
    }
    QVariant stored(const QString& table, const QString& key, int field) {
        Table t(dir_->path(), table);
        t.open();
        if (!t.locate(key, {cnp_, examDate_}))
            return QVariant();
        return t.value(field);
    }
    int rowsOf(const QString& table) {
        Table t(dir_->path(), table);
        t.open();
        int n = 0;
        // Counts rows by walking from first() to eof().
        for (t.first(); !t.eof(); t.next())
            ++n;
        return n;
    }
    static QStringList choosable(const MerlinWindow& w) {
        QStringList ids;
        // A disabled ADAPTARE menu blocks both of its entries, so they count only while it is
        // enabled.
        const bool adaptation = w.entry(MerlinWindow::AdaptationMenu)->isEnabled();
        for (const char* id : {MerlinWindow::Pictures, MerlinWindow::Exercise})
            if (adaptation && w.entry(id)->isEnabled())
                ids << id;
        // The order Pictures, Exercise, Fond, Display is fixed, and the QCOMPARE lists rely on it.
        for (const char* id : {MerlinWindow::Fond, MerlinWindow::Display})
            if (w.entry(id)->isEnabled())
                ids << id;
        return ids;
    }
    // The subject: answers a lit circle first, else opens the first wagon waiting in its approach zone; holds
    // the key until the logic has taken it.
    void attend(const MerlinWindow& w, bool circles = true) {
        const Logic& l = w.logic();
        for (Circle c : {Circle::Left, Circle::Right}) {
            // A circle counts only while lit and not yet answered; with circles false this check
            // is skipped.
            if (circles && l.circle(c).lit && !l.circleAnswered()) {
                panel_->hold({Logic::circleKey(c)});
                return;
            }
        }
        // Tracks 1 to 6 are checked in order and the first waiting, unopened wagon wins, so only
        // one key is held at a time.
        for (int k = 1; k <= 6; ++k) {
            if (l.track(k).approach && !l.track(k).open) {
                panel_->hold({Logic::colourKey(l.track(k).colour)});
                return;
            }
        }
        panel_->hold({});
    }
    // Both clocks tick in turn until the test clock stops (the phase's end) or `ticks` went by.
    int run(const MerlinWindow& w, int ticks = 2000000) {
        int n = 0;
        // A phase's end shows as the test clock stopping; the tick cap stops a phase that never
        // ends.
        while (n < ticks && clocks_[1]->isActive()) {
            clocks_[0]->advance();
            clocks_[1]->advance();
            // The new hold is read by the next turn's scan, after the ticks it reacts to.
            attend(w);
            ++n;
        }
        return n;
    }
    void throughExercise(MerlinWindow& w) {
        QVERIFY(w.chooseEntry("ADAPTARE > EXERCITIU"));
        run(w);
        // The exercise must end with exactly one message; clearing it leaves later checks starting
        // empty.
        QCOMPARE(said_.texts(), QStringList{ExerciseMessage});
        said_.clear();
    }

private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        said_.clear();
        scope_ = std::make_unique<ScopedMessages>(said_);
        // Installed as the current clock for the test; cleanup removes it before the scope and
        // directory go.
        setCurrentClock(&ms_);
    }
    void cleanup() {
        setCurrentClock(nullptr);
        scope_.reset();
        dir_.reset();
    }

    void startAndStillPicture() {
        auto w = makeWindow();
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->findChild<QLabel*>("hintLabel")->text(), QStringLiteral("F1- Activeaza instructajul"));
        QCOMPARE(choosable(*w), (QStringList{MerlinWindow::Pictures, MerlinWindow::Exercise}));
        QTest::keyClick(w.get(), Qt::Key_Return); // nothing to take down yet

        QVERIFY(w->chooseEntry("ADAPTARE > ADAPTARE CU IMAGINI"));
        QVERIFY(w->testPanel()->isVisible());
        // Neither clock runs while the still picture shows.
        QVERIFY(!clocks_[0]->isActive() && !clocks_[1]->isActive());
        // ADAPTARE CU IMAGINI leaves the choosable list while its picture is up.
        QCOMPARE(choosable(*w), QStringList{MerlinWindow::Exercise});
        CirculatieScene* scene = w->scene();
        QCOMPARE(scene->area()->size(), QSize(769, 513));
        QCOMPARE(scene->area()->pos(), QPoint(4, 3));
        QCOMPARE(scene->wagon(1)->pos(), QPoint(50, 33));   // x 54, top 88 - 52, in the area's pixels
        QCOMPARE(scene->wagon(6)->pos(), QPoint(400, 473)); // wagon 1 + 7w
        QCOMPARE(scene->wagon(3)->culoareAparat(), QColor(Qt::black));
        QCOMPARE(scene->wagon(3)->culoarePix(), QColor(128, 128, 128));
        QCOMPARE(scene->wagon(4)->culoareAparat(), QColor(Qt::blue));
        QCOMPARE(scene->circle(0)->culoareAparat(), QColor(0, 255, 0));
        QCOMPARE(scene->circle(1)->culoareAparat(), QColor(Qt::black));
        QTest::keyClick(w.get(), Qt::Key_Escape); // does nothing
        QVERIFY(w->testPanel()->isVisible());
        QTest::keyClick(w.get(), Qt::Key_Return);
        QVERIFY(!w->testPanel()->isVisible());
        // Return only hides the picture; the window goes on.
        QVERIFY(!w->hasEnded());
    }

    // EXERCITIU, then FOND to its end: the gating of every phase, the pause, the messages, the stored row, the grids.
    void exerciseFondAndDisplay() {
        handOver();
        auto w = makeWindow();
        QVERIFY(w->chooseEntry("ADAPTARE > EXERCITIU"));
        // While it runs ADAPTARE CU IMAGINI is closed: chosen, it would stop the exercise with EXERCITIU spent.
        QCOMPARE(choosable(*w), QStringList{});
        QVERIFY(!w->chooseEntry("ADAPTARE > ADAPTARE CU IMAGINI"));
        // The pause: the clocks run, the start positions show, a key does nothing.
        panel_->hold({Logic::colourKey(1)});
        const qint64 start = ms_.milliseconds();
        // These 490 turns stay within the pause: no step is taken, the press is not counted, and
        // wagon 1 keeps its start position.
        for (int i = 0; i < 490; ++i) {
            clocks_[0]->advance();
            clocks_[1]->advance();
        }
        QCOMPARE(w->logic().steps(), 0);
        QCOMPARE(w->logic().track(1).pressA, 0);
        // Steps begin 1000 ms after the start value taken just before.
        QCOMPARE(w->logic().startMs(), start + 1000);
        QCOMPARE(w->scene()->wagon(1)->pos(), QPoint(50, 33));
        panel_->hold({});
        run(*w);
        QCOMPARE(said_.texts(), QStringList{ExerciseMessage});
        QVERIFY(!w->testPanel()->isVisible());
        QVERIFY(w->logic().a3() > 0);
        // After EXERCITIU that entry is spent: ADAPTARE CU IMAGINI and FOND are open, AFISARE not
        // yet.
        QCOMPARE(choosable(*w), (QStringList{MerlinWindow::Pictures, MerlinWindow::Fond}));
        said_.clear();

        QVERIFY(w->chooseEntry("FOND"));
        QCOMPARE(choosable(*w), QStringList{}); // AFISARE too while FOND runs
        run(*w, 3000);
        // After 3000 turns wagon 5 must be right of 54 - 300 - 4 = -250.
        QVERIFY(w->scene()->wagon(5)->pos().x() > 54 - 300 - 4);
        run(*w);
        QCOMPARE(said_.texts(), QStringList{FondMessage});
        QCOMPARE(choosable(*w), (QStringList{MerlinWindow::Fond, MerlinWindow::Display}));

        const CirculatieResults r = w->logic().results();
        // 6 tracks × 15 passes = 90.
        QCOMPARE(r.totalPasses, 90);
        // An attentive subject is never early and never wrong.
        QCOMPARE(r.early + r.wrong, 0);
        QVERIFY(r.leftAnswers + r.rightAnswers > 0);
        Table serie(dir_->path(), "SerieSoferi.db");
        serie.open();
        QCOMPARE(serie.asString("Test11"), QStringLiteral("D"));
        // Column 11 holds this test's value in every coefficient and class table.
        const int column = 11;
        const std::array<double, 6> values{r.a3, r.b1, r.b4, r.b5, r.c4, r.c6};
        const QStringList codes{"A3", "B1", "B4", "B5", "C4", "C6"};
        for (int s = 0; s < 6; ++s) {
            // Coef tables hold the raw coefficient; the plain code tables hold the class from
            // classOf(s + 1).
            QCOMPARE(stored("Coef" + codes[s] + ".db", Layouts::ClassKey, column).toDouble(), values[size_t(s)]);
            QCOMPARE(stored(codes[s] + ".db", Layouts::ClassKey, column).toInt(), w->classOf(s + 1));
        }
        // Ordered as detail fields 7 to 25, nineteen values, with b5 last, unlike the codes list
        // above.
        const QList<QVariant> detail{r.totalPasses,
                                     r.stops,
                                     r.stopTime,
                                     r.early,
                                     r.wrong,
                                     r.outOfOrder,
                                     r.leftLightings,
                                     r.leftAnswers,
                                     r.rightAnswers,
                                     r.leftSum,
                                     r.rightSum,
                                     r.rightLightings,
                                     r.spread,
                                     r.a3,
                                     r.b1,
                                     r.b4,
                                     r.c4,
                                     r.c6,
                                     r.b5};
        // Field f sits at index f - 7: field 7 is totalPasses, field 25 is b5.
        for (int f = 7; f <= 25; ++f)
            QCOMPARE(stored("Merlin.dbf", Layouts::DetailKey, f).toDouble(), detail[f - 7].toDouble());

        QVERIFY(w->chooseEntry("AFISARE"));
        QCOMPARE(choosable(*w), QStringList{MerlinWindow::Display});
        QTableWidget* tracks = w->resultView()->trackGrid();
        QVERIFY(tracks->isVisible());
        QCOMPARE(tracks->item(0, 3)->text(), QStringLiteral("Timp oprire(sec)"));
        // Row 1 is track 1 with its 15 passes; row 7 is the total of 90.
        QCOMPARE(tracks->item(1, 1)->text(), QStringLiteral("15"));
        QCOMPARE(tracks->item(7, 1)->text(), QStringLiteral("90"));
        QCOMPARE(tracks->item(7, 3)->text(), QString::number(r.stopTime, 'f', 2));
        // Track stop time is stopSteps × 30 ms in seconds with three decimals, e.g. 4 steps give
        // 0.120; the total row uses two.
        QCOMPARE(tracks->item(1, 3)->text(),
                 QString::number(double(w->logic().track(1).stopSteps * 30) / 1000.0, 'f', 3));
        QTableWidget* circles = w->resultView()->circleGrid();
        QCOMPARE(circles->item(2, 0)->text(), QStringLiteral("Nr aprinderi cerc stanga"));
        QCOMPARE(circles->item(2, 1)->text(), QString::number(r.leftLightings));
        QCOMPARE(circles->item(7, 1)->text(), QString::number(r.rightSum, 'f', 2));
        QTableWidget* coefficients = w->resultView()->coefficientGrid();
        QCOMPARE(coefficients->item(3, 0)->text(), QStringLiteral("Coef. de performanta "));
        QCOMPARE(coefficients->item(3, 1)->text(), QString::number(r.b5, 'f', 2));
        QCOMPARE(coefficients->item(3, 2)->text(), QString::number(w->classOf(4)));
        QCOMPARE(coefficients->item(6, 0)->text(), QStringLiteral("Timp reactie util"));
        QCOMPARE(coefficients->item(6, 2)->text(), QString::number(w->classOf(3)));
    }

    // A second FOND replaces the first one's rows: one row per table, with the new values.
    void secondFondReplaces() {
        handOver();
        auto w = makeWindow();
        throughExercise(*w);
        QVERIFY(w->chooseEntry("FOND"));
        run(*w);
        said_.clear();
        QVERIFY(w->chooseEntry("FOND"));
        // This time the subject never answers a circle.
        int n = 0;
        // Like run(), but attend() ignores circles, so every lighting goes unanswered.
        while (clocks_[1]->isActive() && n++ < 2000000) {
            clocks_[0]->advance();
            clocks_[1]->advance();
            attend(*w, false);
        }
        QCOMPARE(said_.texts(), QStringList{FondMessage});
        const CirculatieResults r = w->logic().results();
        QCOMPARE(r.leftAnswers + r.rightAnswers, 0);
        // Two FONDs still leave one row in each table.
        QCOMPARE(rowsOf("Merlin.dbf"), 1);
        QCOMPARE(rowsOf("CoefB4.db"), 1);
        // With no answers the coefficient is stored as 0.
        QCOMPARE(stored("CoefB4.db", Layouts::ClassKey, 11).toDouble(), 0.0);
        QCOMPARE(stored("B4.db", Layouts::ClassKey, 11).toInt(), 0); // no reaction time is not the best class
        // Field 14 is leftAnswers, by the detail order above.
        QCOMPARE(stored("Merlin.dbf", Layouts::DetailKey, 14).toInt(), 0);
        QCOMPARE(stored("CoefC6.db", Layouts::ClassKey, 11).toDouble(), 0.0);
    }

    // Row one hands over and then deletes the detail table; row two skips the hand-over, so the
    // subject table is missing.
    void storeFailures_data() {
        QTest::addColumn<bool>("handOff");
        QTest::addColumn<QString>("message");
        QTest::newRow("detail table broken")
            << true << "Nu s-a putut face stocarea!Probabil baza de date aferenta probei este alterata.";
        QTest::newRow("no SerieSoferi.db") << false << "Nu se poate deschide baza de date personale";
    }
    void storeFailures() {
        QFETCH(bool, handOff);
        QFETCH(QString, message);
        if (handOff) {
            handOver();
            // The removal must succeed, or the row would not reach the failure path.
            QVERIFY(QFile::remove(dir_->filePath("Merlin.dbf")));
        }
        auto w = makeWindow();
        throughExercise(*w);
        QVERIFY(w->chooseEntry("FOND"));
        run(*w);
        // The store failure is reported after the FOND message, not in its place.
        QCOMPARE(said_.texts(), (QStringList{FondMessage, message}));
        // The menus unlock as after a good store even when storing fails.
        QCOMPARE(choosable(*w), (QStringList{MerlinWindow::Fond, MerlinWindow::Display}));
    }
};

QTEST_MAIN(TestMerlin)
#include "tst_merlin.moc"
