#pragma once

#include "clock/TestClock.h"
#include "panel/PanelPort.h"
#include "profile/TestProfile.h"
#include "results/ResultStore.h"
#include "trials/TrialFile.h"

#include <QMainWindow>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

class PanelLegend;
class QAction;
class QKeyEvent;
class QLabel;
class QPushButton;
class QTextBrowser;
class RichTextView;

// The window every apparatus test program is built on: frameless, with the main menu of its profile, the title
// at the top left and the hint at the bottom left, the response panel, the test clocks, the norms of its slots,
// the instructions (HELP), the help topic (F1), the result views and the store step. A program derives from it,
// puts its test panel and result views in, and acts on its menu entries, keys and clock ticks.
//
// Start-up is in two steps, as the programs do it: startUp() opens the port and checks the panel (the program
// ends when that fails), then showing the window loads the norms and enables the first phase entry.
class TestWindow : public QMainWindow {
    Q_OBJECT

public:
    struct Options {
        QString dataDir;         // empty: the working directory
        TestClockFactory clocks; // empty: threaded clocks
    };

    TestWindow(TestProfile profile, std::unique_ptr<PanelPort> panel, Options options = {}, QWidget* parent = nullptr);
    ~TestWindow() override;

    // Opens the port and detects the panel. On failure the message is shown, ended() is emitted and false returned:
    // the program must end without showing the window.
    bool startUp();

    const TestProfile& profile() const { return profile_; }
    std::vector<CoefficientSlot>& coefficients() { return coefficients_; }
    const QString& dataDir() const { return dataDir_; }

    PanelPort& panel() { return *panel_; }
    // The masked row-1 status the clock read at the deadline of the tick being handled (the single-row exchange).
    quint8 tickStatus(int clockIndex = 0) const { return clocks_.at(size_t(clockIndex))->sample().row(1); }
    // How clock `index` reads the panel at its deadlines; clock 0 makes the single-row exchange unless told
    // otherwise, the others read nothing. Only while the clock is stopped.
    void setSampler(int index, TestClock::Sampler sampler);
    // The profile's clocks, in order (Merlin: 0 the scan clock, 1 the test clock).
    TestClock& clock(int index = 0) { return *clocks_.at(size_t(index)); }
    // The millisecond timing of a trial (the trial file's ms_ columns), in milliseconds since clock 0's phase
    // started; nothing when that clock does not time in milliseconds (the unit tests' manual clock). A stimulus:
    // paints `shown` at once (the lamps, a picture) and gives the moment it was on the screen.
    std::optional<double> stimulusShown(QWidget* shown);
    // A press the tick being handled counted on key (row, bit): when clock 0's looks first saw it down.
    std::optional<double> pressSeen(int row, quint8 bit) const { return clocks_.front()->pressSeenMs(row, bit); }
    // A press that came as a mouse click, asked as the click reaches the window: its moment.
    std::optional<double> clickSeen() const { return clocks_.front()->phaseMs(); }
    // Starts clock `index` with its profile period.
    void startClock(int index = 0);
    void stopClocks();

    // Menu entries by id (the object name of their action).
    QAction* entry(const QString& id) const;
    void setEntryEnabled(const QString& id, bool enabled);
    void enableEntries(const QStringList& ids) { setEntries(ids, true); }
    void disableEntries(const QStringList& ids) { setEntries(ids, false); }
    // Chooses an entry by its caption, "AFISARE > HISTOGRAMA TIMPILOR DE REACTIE" for a sub-entry, as a person
    // would: false when there is none or it is disabled.
    bool chooseEntry(const QString& captionPath);

    // The area under the menu where the test panel and the result views fill the window, one in front.
    QWidget* stage() const { return stage_; }
    void setTestPanel(QWidget* panel);
    QWidget* testPanel() const { return testPanel_; }
    void showTestPanel();
    void hideTestPanel();
    void addResultView(QWidget* view);
    // Stops the clocks, hides the test panel, the instructions and the other views and their print buttons, and
    // shows `view` with its print button in front.
    void showResultView(QWidget* view, QWidget* printButton = nullptr);
    void hideResultViews();
    // A "Tipareste" button in the top left corner, hidden until a view shows it.
    QPushButton* addPrintButton(const QString& objectName);

    // HELP: the instructions file in front of everything; a mouse press on it hides it.
    void showInstructions();
    void hideInstructions();
    bool instructionsShown() const;
    RichTextView* instructionsView() const { return instructions_; }
    // F1: topic 10 of the help file.
    void showHelp();
    QTextBrowser* helpBrowser() const { return helpBrowser_; }

    // TERMINARE: stops every clock, closes the port and ends the program. Nothing is stored.
    void endProgram();
    bool hasEnded() const { return ended_; }

    // The store step (see ResultStore); values in slot order, and the trial file of the subject's examination (see
    // TrialFile) written with the results, before the done mark. A trial file that cannot be written is shown and
    // changes nothing stored.
    bool storeResults(const std::vector<ResultStore::SlotValue>& values, const ResultStore::DetailWriter& detail,
                      const std::vector<TrialFile::Row>& trials = {});
    const ResultStore& results() const { return results_; }
    // The class of slot `number` (from 1), 0 while not classed.
    int classOf(int number) const { return results_.classOf(number); }

signals:
    void ended();

protected:
    // A menu entry other than HELP and TERMINARE was chosen.
    virtual void entryChosen(const QString& id) { Q_UNUSED(id); }
    // A key pressed anywhere in the window, before any control sees it (Enter, Esc). True when taken.
    virtual bool keyPressed(QKeyEvent* event) {
        Q_UNUSED(event);
        return false;
    }
    // The window is shown for the first time and the norms are loaded: seed, set the test's parameters.
    virtual void shown() {}

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The trial file of the stored subject's examination; a failure is shown.
    bool storeTrials(const std::vector<TrialFile::Row>& rows);
    // The entry of a caption path when a person could choose it now; nullptr otherwise.
    QAction* choosable(const QString& captionPath) const;
    void buildMenu();
    void addEntry(QWidget* menu, const MenuEntry& e, const QString& path);
    void setEntries(const QStringList& ids, bool enabled);
    void onEntry(const QString& id);
    void runScriptAction(const QString& action, const QString& text, int line);
    void hideOverlayButtons();

    TestProfile profile_;
    std::vector<CoefficientSlot> coefficients_;
    std::unique_ptr<PanelPort> panel_;
    std::vector<std::unique_ptr<TestClock>> clocks_;
    QString dataDir_;
    ResultStore results_;

    std::map<QString, QAction*> entries_;       // by id
    std::map<QString, QAction*> entriesByPath_; // by caption path
    QLabel* title_ = nullptr;
    QLabel* hint_ = nullptr;
    QWidget* stage_ = nullptr;
    QWidget* testPanel_ = nullptr;
    std::vector<QWidget*> resultViews_;
    std::vector<QPushButton*> printButtons_;
    RichTextView* instructions_ = nullptr;
    QPointer<QWidget> helpWindow_;
    QTextBrowser* helpBrowser_ = nullptr;
    PanelLegend* legend_ = nullptr;
    bool shownOnce_ = false;
    bool ended_ = false;
};
