/*
 * Qt Test checks of TestWindow and of a small reaction-time program built on it. Each test builds
 * a window over a scripted or keyboard panel and passes manual() as its options, so the window's
 * clock is a ManualTestClock that ticks only when the test calls advance or advanceUntil. init and
 * cleanup give every test a fresh data directory, a RecordingMessages sink made current through
 * ScopedMessages, and the shared ManualClock as the current clock. Results are checked through the
 * recorded messages, the window's widgets and menu state, and the tables read back with the
 * KitFixtures helpers.
 */
#include "KitFixtures.h"

#include "chart/ResultChart.h"
#include "clock/ManualTestClock.h"
#include "domain/Clock.h"
#include "panel/KeyboardPanel.h"
#include "panel/PanelProtocol.h"
#include "panel/ScriptedPanel.h"
#include "results/Classing.h"
#include "support/PdfCapture.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"
#include "ui/RichTextView.h"
#include "window/TestWindow.h"

#include <QAction>
#include <QBarSet>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <numeric>

using namespace KitFixtures;
using Kind = Messages::Kind;

namespace {

// Parses the text into a PanelScript and aborts the run with qFatal if it does not parse, so a
// mistyped script in a test stops everything instead of yielding a panel that does nothing.
std::unique_ptr<PanelPort> scripted(const QString& text) {
    QString error;
    auto script = PanelScript::parse(text, &error);
    if (!script)
        qFatal("bad script in test: %s", qPrintable(error));
    return std::make_unique<ScriptedPanel>(*script);
}

// Texts of the actions in bar order, compared word for word (double spaces included) with the
// expected menus.
QStringList captions(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions)
        out << a->text();
    return out;
}

// Same as captions but keeps only enabled actions, still in bar order, so it shows which menu
// entries a phase has opened.
QStringList enabled(const QList<QAction*>& actions) {
    QStringList out;
    for (const QAction* a : actions)
        if (a->isEnabled())
            out << a->text();
    return out;
}

// The widget a click in the middle of the stage lands on.
QWidget* inFront(TestWindow& w) {
    // childAt returns the deepest widget under the centre; climbing to the stage's direct child
    // makes a view count as in front even when the point falls on its viewport or an inner widget.
    // Returns null if nothing covers the centre.
    QWidget* hit = w.stage()->childAt(w.stage()->rect().center());
    while (hit && hit->parentWidget() != w.stage())
        hit = hit->parentWidget();
    return hit;
}

// A three-stimulus reaction test built on the kit the way the programs are: its own test panel, result view and
// print button, acting on its menu entries, keys and clock ticks.
class MiniProgram : public TestWindow {
public:
    std::vector<int> onsets{30, 40, 25}; // the tick of each trial after which the light comes on
    std::vector<int> times;              // reaction ticks, 0 for none
    // The tests read the light's "aprins" property, not its look, to know whether the stimulus is
    // on.
    QLabel* light = new QLabel;
    ResultChart* chart = new ResultChart;
    // Set in the constructor by addPrintButton; the print button is only shown with the chart
    // through showResultView.
    QPushButton* print = nullptr;

    // Always uses the plover profile. The clock comes from the options' factory, so onTick runs
    // once per manual or threaded tick.
    MiniProgram(std::unique_ptr<PanelPort> panel, Options options)
        : TestWindow(TestProfile::plover(), std::move(panel), std::move(options)) {
        light->setObjectName("lumina");
        setTestPanel(light);
        addResultView(chart);
        print = addPrintButton("ButonTipareste");
        connect(print, &QPushButton::clicked, this, [this] { chart->print("HISTOGRAMA TIMPILOR DE REACTIE"); });
        connect(&clock(), &TestClock::tick, this, &MiniProgram::onTick);
    }

    // Divides the sum of all times by the number of answered trials; unanswered trials are 0, so
    // they add nothing to the sum. Ticks are 10 ms, hence the 100. Example: {3, 0, 12} gives 15 /
    // (2 x 100) = 0.075 s. With no answers it returns 0 and does not divide.
    double meanSeconds() const {
        const int n = int(std::count_if(times.begin(), times.end(), [](int t) { return t > 0; }));
        return n ? std::accumulate(times.begin(), times.end(), 0) / (n * 100.0) : 0;
    }

protected:
    // ADAPTARE shows the panel and waits for Return in keyPressed; FOND resets trial state and
    // starts the clock; the histogram entry fills the chart from the stored class and the times.
    void entryChosen(const QString& id) override {
        if (id == "menuAdaptare") {
            disableEntries({"menuAdaptare"});
            adapting_ = true;
            showTestPanel();
        } else if (id == "menuFond") {
            disableEntries({"menuAdaptare", "menuFond"});
            // Both counters restart so a repeated FOND begins again with trial one.
            stimulus_ = tick_ = 0;
            times.assign(onsets.size(), 0);
            fond_ = true;
            showTestPanel();
            startClock();
        } else if (id == "menuHistograma") {
            HistogramData d;
            d.titleLines = {results().subject()->name, " TIMP REACTIE", QString("in clasa: %1").arg(classOf(1))};
            d.values.assign(times.begin(), times.end());
            // Multiplying by 100 turns seconds back into ticks, the unit of the bars: 0.075 s
            // becomes 7.5.
            d.mean = meanSeconds() * 100;
            d.bottomAxisTitle = "REACTII CORECTE";
            chart->setData(d);
            showResultView(chart, print);
        }
    }
    // Returns true only for a key it handled; Return counts only during adaptation and Escape only
    // during the FOND phase, every other key is left to the window.
    bool keyPressed(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Return && adapting_) {
            adapting_ = false;
            messages().plain("Ati terminat adaptarea statica");
            hideTestPanel();
            enableEntries({"menuFond"});
            return true;
        }
        if (e->key() == Qt::Key_Escape && fond_) {
            endProgram();
            return true;
        }
        return false;
    }

private:
    void onTick() {
        // tickStatus is the panel status read for this tick; bit 0x08 of it is the response
        // button.
        const bool pressed = PanelProtocol::isDown(tickStatus(), 0x08);
        const int onset = onsets[size_t(stimulus_)];
        ++tick_;
        light->setProperty("aprins", tick_ > onset);
        // Leaves early while tick_ is at most onset + 1, so a press before the light or on its
        // first tick is ignored, and also when there is no press and fewer than 200 ticks have
        // passed since the light. Otherwise the trial ends.
        if (tick_ <= onset + 1 || !(pressed || tick_ > onset + 200))
            return;
        // A trial that ran out without a press keeps its 0.
        if (pressed)
            times[size_t(stimulus_)] = tick_ - onset;
        tick_ = 0;
        // Moves to the next trial, with tick_ already reset; only after the last one does the run
        // finish below.
        if (++stimulus_ < int(onsets.size()))
            return;
        stopClocks();
        fond_ = false;
        messages().plain("Ati terminat proba");
        hideTestPanel();
        const double mean = meanSeconds();
        // Stores the mean and its reciprocal, 0 when nothing was answered: 0.075 gives 13.3333,
        // the value the whole-run test reads back. The detail row gets the trial count in field 7
        // and the mean in field 17.
        storeResults({{mean, {}}, {mean > 0 ? 1 / mean : 0, {}}}, [this](Table& d) {
            d.setInteger(7, int(times.size()));
            d.setFloat(17, meanSeconds());
        });
        // Enables AFISARE only now, so the histogram cannot be chosen before results exist.
        enableEntries({"menuAfisare"});
    }

    // adapting_ gates Return and fond_ gates Escape; stimulus_ indexes onsets and times; tick_
    // counts ticks since the current trial began.
    bool adapting_ = false;
    bool fond_ = false;
    int stimulus_ = 0;
    int tick_ = 0;
};

} // namespace

class TestTestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir;
    // Every message the window shows lands here while scope is alive, so tests compare kinds and
    // texts instead of opening boxes.
    RecordingMessages said;
    std::unique_ptr<ScopedMessages> scope;
    ManualClock ms;
    // Points at the ManualTestClock the window's factory built; null until a window asks for its
    // clock, and dangling once that window is gone.
    ManualTestClock* clock = nullptr;

    // The factory hands ownership of the new clock to its caller and keeps only a raw pointer, so
    // tests can drive the window's clock through clock.
    TestWindow::Options manual() {
        return {dir->path(), [this] {
                    auto c = std::make_unique<ManualTestClock>(&ms);
                    clock = c.get();
                    return c;
                }};
    }

private slots:
    // said is cleared before the new scope routes messages to it, so nothing from an earlier test
    // is counted.
    void init() {
        dir = std::make_unique<TestDataDir>();
        said.clear();
        scope = std::make_unique<ScopedMessages>(said);
        setCurrentClock(&ms);
    }
    // Undoes init in reverse order: clock first, then the message scope, then the data directory.
    void cleanup() {
        setCurrentClock(nullptr);
        scope.reset();
        dir.reset();
    }

    // An empty messages list means start-up succeeds; otherwise it is exactly what the window must
    // say before it ends.
    void startUpDetectsThePanel_data() {
        QTest::addColumn<QString>("script"); // empty: a script file that is not there
        QTest::addColumn<QString>("cnp");    // the hand-off's code; empty: no hand-off
        QTest::addColumn<QList<RecordingMessages::Entry>>("messages");
        using E = RecordingMessages::Entry;
        QTest::newRow("panel answers") << "@1r down 1 8"
                                       << "" << QList<E>{};
        QTest::newRow("panel answers, subject handed over") << "@1r down 1 8"
                                                            << "1750612123456" << QList<E>{};
        QTest::newRow("no interface") << "interface absent"
                                      << "" << QList<E>{{Kind::Confirmation, false, "Nu aveti interfata!"}};
        QTest::newRow("port does not open")
            << ""
            << ""
            << QList<E>{{Kind::Plain, false, " Nu s-a deschis portul de comunicatie deci nu veti putea face testul"}};
        // A code that would key the results wrongly: the test is not given.
        const QList<E> bad{{Kind::Error, false, TestSubject::BadCnpText}};
        // A valid code here has 13 digits; one digit more or less, a letter, or a blank each give
        // the bad-code error and no test.
        QTest::newRow("hand-off code too long") << "@1r down 1 8"
                                                << "17506121234567" << bad;
        QTest::newRow("hand-off code too short") << "@1r down 1 8"
                                                 << "175061212345" << bad;
        QTest::newRow("hand-off code not digits") << "@1r down 1 8"
                                                  << "175061212345X" << bad;
        QTest::newRow("hand-off code blank") << "@1r down 1 8"
                                             << " " << bad;
    }
    // On every failure startUp returns false, emits ended once and leaves the panel closed; in no
    // case is the window shown.
    void startUpDetectsThePanel() {
        QFETCH(QString, script);
        QFETCH(QString, cnp);
        QFETCH(QList<RecordingMessages::Entry>, messages);
        if (!cnp.isEmpty()) {
            KitFixtures::handOver(dir->path());
            KitFixtures::setHandOffCnp(dir->path(), cnp);
        }
        // An empty script column means a ScriptedPanel over a file that does not exist, which is
        // how the port fails to open.
        TestWindow w(TestProfile::plover(),
                     script.isEmpty() ? std::make_unique<ScriptedPanel>(dir->filePath("missing.panel"))
                                      : scripted(script),
                     manual());
        QSignalSpy ended(&w, &TestWindow::ended);
        QCOMPARE(w.startUp(), messages.isEmpty());
        QCOMPARE(said.entries(), messages);
        QCOMPARE(ended.count(), messages.isEmpty() ? 0 : 1);
        QCOMPARE(w.panel().isOpen(), messages.isEmpty());
        QVERIFY(!w.isVisible());
    }

    void menusAndStartUpOfEveryProgram_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("menu");
        QTest::addColumn<QString>("title");
        QTest::newRow("Plover") << "Plover" << QStringList{"ADAPTARE  STATICA", "FOND", "AFISARE", "HELP", "TERMINARE"}
                                << "TIMP REACTIE LA APARITIE CULOARE";
        QTest::newRow("Kestrel") << "Kestrel" << QStringList{"ADAPTARE", "FOND", "AFISARE", "HELP", "TERMINARE"}
                                 << "REZISTENTA NERVOASA";
        QTest::newRow("Merlin") << "Merlin" << QStringList{"ADAPTARE", "FOND", "AFISARE", "HELP", "TERMINARE"} << "";
        QTest::newRow("Osprey") << "Osprey"
                                << QStringList{"ADAPTARE", "EXERCITIU", "FOND", "AFISARE", "HELP", "TERMINARE"}
                                << "RCB  AUTO";
    }
    // Before startUp only HELP and TERMINARE are enabled; afterwards the first entry of each
    // program's menu opens too.
    void menusAndStartUpOfEveryProgram() {
        QFETCH(QString, program);
        QFETCH(QStringList, menu);
        QFETCH(QString, title);
        TestWindow w(TestProfile::forProgram(program), scripted("@1r down 1 8"), manual());
        const QList<QAction*> bar = w.menuBar()->actions();
        QCOMPARE(captions(bar), menu);
        QCOMPARE(enabled(bar), (QStringList{"HELP", "TERMINARE"}));
        QVERIFY(w.startUp());
        w.show();
        QCOMPARE(enabled(bar), (QStringList{menu.first(), "HELP", "TERMINARE"}));
        QVERIFY(w.windowFlags() & Qt::FramelessWindowHint);
        auto* titleLabel = w.findChild<QLabel*>("titleLabel");
        QCOMPARE(titleLabel->isVisible(), !title.isEmpty());
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(w.findChild<QLabel*>("hintLabel")->text(),
                 program == "Osprey" ? QString("F1-Activeaza instructajul") : QString("F1- Activeaza instructajul"));
        if (program == "Plover")
            QCOMPARE(w.size(), QSize(800, 558));
        else
            QVERIFY(w.windowState() & Qt::WindowMaximized);
        QVERIFY(said.isEmpty());
        // A positive threshold shows the installation's norms were loaded at start-up.
        QVERIFY(w.coefficients().front().thresholds[3] > 0); // the installation's norms
        if (program == "Kestrel")
            QCOMPARE(captions(w.entry("menuAfisare")->menu()->actions()),
                     (QStringList{"HISTOGRAMA TIMPILOR DE REACTIE  SEMAFOR", "HISTOGRAMA TIMPILOR DE REACTIE MASINA",
                                  "HISTOGRAMA TIMPILOR INAFARA LIMITELOR SEMAFOR",
                                  "HISTOGRAMA TIMPILOR INAFARA LIMITELOR MASINA"}));
    }

    // With EtB5.db removed, start-up still succeeds: one message names the table, its coefficients
    // stay at default thresholds, the other norms load, and the menu opens as usual.
    void aNormTableThatFailsIsNamedAndStartUpGoesOn() {
        QFile::remove(dir->filePath("EtB5.db"));
        TestWindow w(TestProfile::plover(), scripted(""), manual());
        QVERIFY(w.startUp());
        w.show();
        QCOMPARE(said.texts(), QStringList{"Nu s-a putut extrage etalonul din tabelul EtB5.db"});
        QCOMPARE(w.coefficients()[1].thresholds, NormThresholds{});
        QVERIFY(w.coefficients()[0].thresholds[0] > 0);
        QVERIFY(w.entry("menuAdaptare")->isEnabled());
    }

    // Instructions come in front of whatever view was shown and a click puts that view back; a
    // missing file still shows the view, empty, with one error naming the file.
    void helpPutsTheInstructionsInFrontUntilClicked() {
        QFile::remove(dir->filePath("Plover.rtf")); // the installation's own instructions
        QVERIFY(QFile::copy(VARDEN_FIXTURES "/testkit/Plover.rtf", dir->filePath("Plover.rtf")));
        TestWindow w(TestProfile::plover(), scripted(""), manual());
        auto* chart = new QLabel("chart");
        w.addResultView(chart);
        QPushButton* print = w.addPrintButton("ButonTipareste");
        QVERIFY(w.startUp());
        w.show();
        w.showResultView(chart, print);
        QCOMPARE(inFront(w), chart);
        QVERIFY(print->isVisible());

        QVERIFY(w.chooseEntry("HELP"));
        QCOMPARE(inFront(w), w.instructionsView());
        QVERIFY(w.instructionsView()->toPlainText().contains("apasati butonul de raspuns"));
        QCOMPARE(w.instructionsView()->font().family(), QString("Times New Roman"));
        QVERIFY(said.isEmpty());

        QTest::mouseClick(w.instructionsView()->viewport(), Qt::LeftButton);
        QVERIFY(!w.instructionsShown());
        QCOMPARE(inFront(w), chart);

        QFile::remove(dir->filePath("Plover.rtf"));
        QVERIFY(w.chooseEntry("HELP"));
        QVERIFY(w.instructionsShown());
        QVERIFY(w.instructionsView()->toPlainText().isEmpty());
        QCOMPARE(said.count(), 1);
        QCOMPARE(said.last().kind, Kind::Error);
        QVERIFY(said.last().text.contains("Plover.rtf"));
    }

    // The window is held in a unique_ptr so the test can destroy it and then check through a
    // QPointer that the help window went with it.
    void f1OpensTopic10OfTheHelpFile() {
        auto w = std::make_unique<TestWindow>(TestProfile::plover(), scripted(""), manual());
        QVERIFY(w->startUp());
        w->show();
        QFile::remove(dir->filePath("PloverHelp.html"));
        QFile::remove(dir->filePath("PloverHelp.htm"));
        QTest::keyClick(w.get(), Qt::Key_F1);
        QCOMPARE(said.texts(), QStringList{"Fisierul de ajutor PloverHelp nu exista."});

        QVERIFY(QFile::copy(VARDEN_FIXTURES "/testkit/PloverHelp.html", dir->filePath("PloverHelp.html")));
        // Sent to the menu bar, not the window, to show F1 works wherever the keyboard is.
        QTest::keyClick(w->menuBar(), Qt::Key_F1); // wherever the keyboard is in the window
        QVERIFY(w->helpBrowser() && w->helpBrowser()->window()->isVisible());
        const QPointer<QWidget> help = w->helpBrowser()->window();
        QVERIFY(help != w.get()); // a window of its own
        QCOMPARE(w->helpBrowser()->source().fragment(), QString("10"));
        // QTRY polls because the scroll to the anchor is not checked as done when the key click
        // returns.
        QTRY_VERIFY(w->helpBrowser()->verticalScrollBar()->value() > 1000); // at the topic, not the top

        // The help window goes with the program's window, shown or not.
        w->endProgram();
        w.reset();
        QVERIFY(help.isNull());
    }

    // A fixed-size program window opens in the middle of the screen; its help opens beside it or over it, never over
    // its menu.
    void windowCentredAndHelpClearOfTheMenu() {
        QFile::remove(dir->filePath("PloverHelp.html"));
        QVERIFY(QFile::copy(VARDEN_FIXTURES "/testkit/PloverHelp.html", dir->filePath("PloverHelp.html")));
        TestWindow w(TestProfile::plover(), scripted(""), manual());
        QVERIFY(w.startUp());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect screen = w.screen()->availableGeometry();
        const QPoint offset = w.frameGeometry().center() - screen.center();
        // One pixel of slack allows for rounding when the free space is an odd number of pixels.
        QVERIFY2(qAbs(offset.x()) <= 1 && qAbs(offset.y()) <= 1,
                 qPrintable(QString("window at %1,%2").arg(w.x()).arg(w.y())));

        QTest::keyClick(&w, Qt::Key_F1);
        QWidget* help = w.helpBrowser()->window();
        QVERIFY(QTest::qWaitForWindowExposed(help));
        // The menu bar's rectangle in screen coordinates, to compare with the help window's frame.
        const QRect menu(w.menuBar()->mapToGlobal(QPoint(0, 0)), w.menuBar()->size());
        QVERIFY2(!help->frameGeometry().intersects(menu),
                 qPrintable(QString("help at %1,%2 over the menu").arg(help->x()).arg(help->y())));
        QVERIFY(screen.contains(help->frameGeometry()));
    }

    // FOND is enabled directly to skip adaptation; TERMINARE in the middle of a run must stop the
    // clock, close the panel, end once, mark the series N and write no detail rows.
    void terminareStopsEverythingAndStoresNothing() {
        handOver(dir->path());
        MiniProgram w(scripted(""), manual());
        QSignalSpy ended(&w, &TestWindow::ended);
        QVERIFY(w.startUp());
        w.show();
        w.setEntryEnabled("menuFond", true);
        QVERIFY(w.chooseEntry("FOND"));
        QVERIFY(clock->isActive());
        clock->advance(10);
        QVERIFY(w.chooseEntry("TERMINARE"));
        QVERIFY(!clock->isActive());
        QVERIFY(!w.panel().isOpen());
        QCOMPARE(ended.count(), 1);
        QCOMPARE(serieField(dir->path(), "Test5"), QString("N"));
        QCOMPARE(stored(dir->path(), "Plover.dbf", Layouts::DetailKey, Subject(), 0).rows, 0);
    }

    // A program from start to the printed chart, tick by tick: the manual clock drives the phase and the
    // scripted panel presses at given status reads.
    void aWholeRunOnTheKit() {
        const Subject s;
        handOver(dir->path(), s);
        // Trial 1 from read 1: answered 3 ticks after its light. Trial 2 from read 34: no answer, over 200 ticks
        // after its light. Trial 3 from read 275: a press long before its light, then the answer 12 ticks after it.
        MiniProgram w(scripted("@33r down 1 8\n+1r up 1 8\n@279r down 1 8\n+2r up 1 8\n@311r down 1 8\n"), manual());
        QVERIFY(w.startUp());
        w.show();

        QVERIFY(w.chooseEntry("ADAPTARE  STATICA"));
        QVERIFY(w.light->isVisible());
        QVERIFY(!w.entry("menuFond")->isEnabled());
        QTest::keyClick(&w, Qt::Key_Return);
        QCOMPARE(said.texts(), QStringList{"Ati terminat adaptarea statica"});
        QVERIFY(!w.light->isVisible());

        QVERIFY(w.chooseEntry("FOND"));
        QVERIFY(!w.entry("menuAdaptare")->isEnabled() && !w.entry("menuFond")->isEnabled());
        QCOMPARE(clock->periodMs(), 10);
        const qint64 startMs = ms.milliseconds();
        // After 30 ticks tick_ equals the onset, so the light is still off; the 31st tick turns it
        // on.
        clock->advance(30);
        QVERIFY(!w.light->property("aprins").toBool());
        clock->advance(1);
        QVERIFY(w.light->property("aprins").toBool());
        // 311 ticks at 10 ms each move the millisecond clock by 3110 ms.
        const int ticks = 31 + clock->advanceUntil([&] { return !clock->isActive(); });
        QCOMPARE(ticks, 311);
        QCOMPARE(ms.milliseconds() - startMs, 3110); // the millisecond clock kept pace with the ticks
        QCOMPARE(w.times, (std::vector<int>{3, 0, 12}));
        QCOMPARE(said.texts().last(), QString("Ati terminat proba"));
        QVERIFY(w.entry("menuAfisare")->isEnabled());

        // Stored: a mean of 0.075 s, classed on the installation's norms.
        const int b2 = Classing::classify(w.coefficients()[0], 0.075);
        QCOMPARE(w.classOf(1), b2);
        QCOMPARE(stored(dir->path(), "B2.db", Layouts::ClassKey, s, 6).value.toInt(), b2);
        QCOMPARE(stored(dir->path(), "CoefB2.db", Layouts::ClassKey, s, 6).value.toDouble(), 0.075);
        // 13.3333 is 1 / 0.075 as the table keeps it.
        QCOMPARE(stored(dir->path(), "CoefB5.db", Layouts::ClassKey, s, 6).value.toDouble(), 13.3333);
        QCOMPARE(stored(dir->path(), "Plover.dbf", Layouts::DetailKey, s, 7).value.toInt(), 3);
        QCOMPARE(serieField(dir->path(), "Test5"), QString("D"));

        QVERIFY(w.chooseEntry("AFISARE > HISTOGRAMA TIMPILOR DE REACTIE"));
        QCOMPARE(inFront(w), w.chart);
        QCOMPARE(w.chart->titleLines(), (QStringList{s.name, " TIMP REACTIE", QString("in clasa: %1").arg(b2)}));
        QCOMPARE(w.chart->bars()->at(2), 12.0);

        // Created before the click so that the chart's print goes to a file the test can find.
        PdfCapture pdf;
        QVERIFY(w.print->isVisible());
        QTest::mouseClick(w.print, Qt::LeftButton);
        QVERIFY(QFileInfo::exists(pdf.lastFile()));
    }

    void aScriptChoosesMenusAndPressesKeys() {
        handOver(dir->path());
        MiniProgram w(scripted("+0ms menu ADAPTARE  STATICA\n+0ms key Enter\n"
                               "+0ms menu AFISARE > HISTOGRAMA TIMPILOR DE REACTIE\n"
                               "+0ms menu FOND\n+5r key Escape\n"),
                      manual());
        QSignalSpy ended(&w, &TestWindow::ended);
        QVERIFY(w.startUp());
        w.show();
        QTest::ignoreMessage(QtWarningMsg,
                             "panel script, line 3: no enabled menu entry 'AFISARE > HISTOGRAMA TIMPILOR DE REACTIE'");
        QTRY_VERIFY(clock && clock->isActive());
        QCOMPARE(said.texts(), QStringList{"Ati terminat adaptarea statica"});
        // Five ticks give the five reads that bring on the Escape, which ends the run without
        // storing, so the series stays N.
        clock->advance(5);
        QTRY_COMPARE(ended.count(), 1);
        QCOMPARE(serieField(dir->path(), "Test5"), QString("N"));
    }

    // A wait holds the script until its entry can be chosen, however long the program takes to get there.
    void aScriptWaitsForAnEntry() {
        // The wait keeps TERMINARE from being chosen during the 100 ms the FOND entry stays
        // disabled.
        MiniProgram w(scripted("+0ms wait FOND\n+0ms menu TERMINARE\n"), manual());
        QSignalSpy ended(&w, &TestWindow::ended);
        QVERIFY(w.startUp());
        w.show();
        QTest::qWait(100);
        QCOMPARE(ended.count(), 0);
        w.setEntryEnabled("menuFond", true);
        QTRY_COMPARE(ended.count(), 1);
    }

    // Only a keyboard panel adds the legend, and F2 hides it; a scripted panel never creates one.
    void keyboardPanelShowsItsLegend() {
        TestWindow w(TestProfile::plover(), std::make_unique<KeyboardPanel>(), manual());
        QVERIFY(w.startUp());
        w.show();
        auto* legend = w.findChild<QWidget*>("panelLegend");
        QVERIFY(legend && legend->isVisible());
        QTest::keyClick(&w, Qt::Key_F2);
        QVERIFY(!legend->isVisible());
        TestWindow other(TestProfile::plover(), scripted(""), manual());
        QVERIFY(!other.findChild<QWidget*>("panelLegend"));
    }
};

// Runs TestTestWindow's slots, init and cleanup around each test, in a QApplication.
QTEST_MAIN(TestTestWindow)
#include "tst_TestWindow.moc"
