/*
 * The main window of a test program, built from a TestProfile: it owns the panel port, the clocks,
 * the result store and a menu built from the profile. A title sits above a stage whose stacked
 * layout shows all its widgets at once, so instructions, the test panel, result views and print
 * buttons overlap and raise() decides which is on top. Start-up runs in order: the constructor
 * disables the phase entries, startUp checks the panel and the subject's code, and the first show
 * loads the norms and enables the first phase entry. An application-wide filter takes F1 and F2
 * and passes other keys to keyPressed. A scripted panel drives the menu through the same
 * availability rules a person meets.
 */
#include "window/TestWindow.h"

#include "clock/ThreadedTestClock.h"
#include "clock/VirtualTestClock.h"
#include "clock/VirtualTime.h"
#include "domain/DateValue.h"
#include "panel/KeyboardPanel.h"
#include "panel/PanelPort.h"
#include "panel/PanelProtocol.h"
#include "panel/ScriptedPanel.h"
#include "results/NormLoader.h"
#include "tables/TableFiles.h"
#include "ui/Messages.h"
#include "ui/RichTextView.h"
#include "ui/WindowPlacement.h"
#include "window/PanelLegend.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// Joins captions into the keys of entriesByPath_, as in "A > B".
const QString PathSeparator = QStringLiteral(" > ");

// Returns the first name in list order that resolves, or an empty string when none does.
QString existingFile(const QString& dir, const QStringList& names) {
    for (const QString& name : names) {
        const QString path = TableFiles::resolve(dir, name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

} // namespace

// results_ receives the data directory after the fallback to the current directory.
TestWindow::TestWindow(TestProfile profile, std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : QMainWindow(parent), profile_(std::move(profile)), coefficients_(profile_.coefficients), panel_(std::move(panel)),
      dataDir_(options.dataDir.isEmpty() ? QDir::currentPath() : options.dataDir), results_(dataDir_, profile_) {
    setObjectName(QStringLiteral("T%1Forma").arg(profile_.program));
    setWindowTitle(profile_.program);
    setWindowFlag(Qt::FramelessWindowHint);
    // MaximisedOnShow needs nothing here; showEvent maximises both non-fixed modes.
    switch (profile_.windowMode) {
    case TestProfile::WindowMode::FixedSize:
        setFixedSize(profile_.fixedSize);
        break;
    case TestProfile::WindowMode::MaximisedOnCreateAndShow:
        setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case TestProfile::WindowMode::MaximisedOnShow:
        break;
    }

    // The clocks exist from the start, stopped; a phase starts them. Simulated time is for tests and
    // demonstrations only, and only when the environment asks for it.
    const bool virtualTime = !options.clocks && VirtualTime::enableFromEnvironment();
    // One clock per period in the profile; a clock factory in the options wins over the
    // environment's simulated time.
    for (size_t i = 0; i < profile_.clockPeriodsMs.size(); ++i) {
        if (options.clocks)
            clocks_.push_back(options.clocks());
        else if (virtualTime)
            clocks_.push_back(std::make_unique<VirtualTestClock>());
        else
            clocks_.push_back(std::make_unique<ThreadedTestClock>());
    }
    // The first clock, the one the trial timing asks, looks at the whole panel between its ticks (see KeyPressLog);
    // a second clock (Merlin's) would only look at the same keys again.
    if (!clocks_.empty())
        clocks_.front()->setLook([port = panel_.get()] { return port->look(); });
    // The first clock makes the single-row exchange at each deadline; a program that scans the panel otherwise
    // (the matrix scan) sets its own.
    if (!clocks_.empty())
        setSampler(0, [port = panel_.get()] {
            // Only row 0 of the sample is filled, from the Row1 exchange.
            PanelSample s;
            s.rows[0] = PanelProtocol::readRow(*port, PanelProtocol::Row1);
            return s;
        });

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    title_ = new QLabel(profile_.title, central);
    title_->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = title_->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(11);
    title_->setFont(titleFont);
    title_->setContentsMargins(8, 2, 8, 2);
    title_->setVisible(!profile_.title.isEmpty());
    column->addWidget(title_);

    stage_ = new QWidget(central);
    stage_->setObjectName(QStringLiteral("stage"));
    auto* stack = new QStackedLayout(stage_);
    // StackAll keeps every page visible together, which is why each show below is paired with a
    // raise.
    stack->setStackingMode(QStackedLayout::StackAll);
    column->addWidget(stage_, 1);

    instructions_ = new RichTextView(stage_);
    instructions_->setObjectName(QStringLiteral("instructionsView"));
    QFont instructionsFont(QStringLiteral("Times New Roman"), 16);
    instructions_->setFont(instructionsFont);
    instructions_->document()->setDefaultFont(instructionsFont);
    // The filter sees clicks on the viewport, so a click hides the instructions (see eventFilter).
    instructions_->viewport()->installEventFilter(this);
    stack->addWidget(instructions_);
    // Hidden until HELP is chosen.
    instructions_->hide();

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(8, 2, 8, 2);
    hint_ = new QLabel(profile_.hint, central);
    hint_->setObjectName(QStringLiteral("hintLabel"));
    bottom->addWidget(hint_);
    bottom->addStretch(1);
    column->addLayout(bottom);
    // The legend exists only when the keyboard plays the panel; F2 toggles it then.
    if (dynamic_cast<KeyboardPanel*>(panel_.get())) {
        legend_ = new PanelLegend(central);
        bottom->addWidget(legend_);
    }
    setCentralWidget(central);

    buildMenu();
    // Every phase entry waits for start-up to end; HELP and TERMINARE are always there.
    for (const MenuEntry& e : profile_.menu)
        if (e.id != TestProfile::MenuHelp && e.id != TestProfile::MenuEnd)
            setEntryEnabled(e.id, false);

    // The script checks entries with choosable, so it can reach only what a person could. Its menu
    // and key events come back through runScriptAction.
    if (auto* scripted = dynamic_cast<ScriptedPanel*>(panel_.get())) {
        scripted->setEntryCheck([this](const QString& captionPath) { return choosable(captionPath) != nullptr; });
        scripted->setActionHandler([this](const PanelScript::Event& e) {
            runScriptAction(e.action == PanelScript::Action::Menu ? QStringLiteral("menu") : QStringLiteral("key"),
                            e.text, e.line);
        });
    }
    // Installed on the application so that key presses sent to any child reach eventFilter; the
    // destructor removes it first.
    qApp->installEventFilter(this);
}

TestWindow::~TestWindow() {
    qApp->removeEventFilter(this);
    stopClocks();
    panel_->close();
    delete helpWindow_;
}

bool TestWindow::startUp() {
    using PanelProtocol::Detection;
    // Detection must succeed and the subject's code must not be malformed. A subject that is
    // missing altogether is let through here; storeResults reports it later.
    const Detection found = PanelProtocol::detect(*panel_);
    if (found == Detection::Found) {
        // A subject whose code is missing or malformed would key every stored row wrongly: the test is not given.
        if (TestSubject::read(dataDir_, nullptr) != TestSubject::Read::BadCnp)
            return true;
        stopClocks();
        messages().error(QString::fromLatin1(TestSubject::BadCnpText));
        endProgram();
        return false;
    }
    // Every detection failure stops the clocks, shows its message and ends the program.
    stopClocks();
    if (found == Detection::NoInterface) {
        messages().show(Messages::Kind::Confirmation, QStringLiteral("Nu aveti interfata!"));
    } else {
        if (!panel_->errorString().isEmpty())
            qWarning("%s", qPrintable(panel_->errorString()));
        messages().plain(QStringLiteral(" Nu s-a deschis portul de comunicatie deci nu veti putea face testul"));
    }
    endProgram();
    return false;
}

void TestWindow::setSampler(int index, TestClock::Sampler sampler) {
    clock(index).setSampler(std::move(sampler));
}

// Empty when clock 0 does not time in milliseconds; otherwise the phase time taken right after the
// repaint.
std::optional<double> TestWindow::stimulusShown(QWidget* shown) {
    if (!clock(0).timesMilliseconds())
        return {};
    // Painted now, not at the next pass of the event loop, so the moment taken is when it is on the screen.
    if (shown && shown->isVisible())
        shown->repaint();
    return clock(0).phaseMs();
}

void TestWindow::startClock(int index) {
    // at() throws for an index past the profile's periods.
    clock(index).start(profile_.clockPeriodsMs.at(size_t(index)));
}

void TestWindow::stopClocks() {
    for (const auto& c : clocks_)
        c->stop();
}

void TestWindow::buildMenu() {
    for (const MenuEntry& e : profile_.menu)
        addEntry(menuBar(), e, QString());
}

void TestWindow::addEntry(QWidget* parentMenu, const MenuEntry& e, const QString& parentPath) {
    // Builds the caption path, so a sub-entry B under A gets "A > B".
    const QString path = parentPath.isEmpty() ? e.text : parentPath + PathSeparator + e.text;
    QAction* action = nullptr;
    // Leaf entries trigger onEntry with their id captured by value; entries with children become
    // submenus and recurse.
    if (e.children.empty()) {
        action = new QAction(e.text, this);
        const QString id = e.id;
        connect(action, &QAction::triggered, this, [this, id] { onEntry(id); });
    } else {
        auto* menu = new QMenu(e.text, this);
        menu->setObjectName(e.id + QStringLiteral("Menu"));
        action = menu->menuAction();
        for (const MenuEntry& child : e.children)
            addEntry(menu, child, path);
    }
    action->setObjectName(e.id);
    parentMenu->addAction(action);
    // Both maps point at the action; a repeated id or path replaces the earlier one.
    entries_[e.id] = action;
    entriesByPath_[path] = action;
}

QAction* TestWindow::entry(const QString& id) const {
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second;
}

// An unknown id only logs a warning and changes nothing.
void TestWindow::setEntryEnabled(const QString& id, bool enabled) {
    if (QAction* a = entry(id))
        a->setEnabled(enabled);
    else
        qWarning("no menu entry '%s'", qPrintable(id));
}

void TestWindow::setEntries(const QStringList& ids, bool enabled) {
    for (const QString& id : ids)
        setEntryEnabled(id, enabled);
}

QAction* TestWindow::choosable(const QString& captionPath) const {
    QAction* action = nullptr;
    const auto exact = entriesByPath_.find(captionPath);
    // An exact caption path is tried first.
    if (exact != entriesByPath_.end()) {
        action = exact->second;
    } else {
        // A sub-entry may be named by its own caption when that is unique.
        for (const auto& [path, a] : entriesByPath_)
            if (path.endsWith(PathSeparator + captionPath))
                action = action ? nullptr : a;
    }
    // Submenus themselves cannot be chosen, only leaf entries.
    if (!action || action->menu())
        return nullptr;
    // A person can neither open a disabled menu nor choose a disabled entry.
    for (const auto& [path, a] : entriesByPath_)
        if (a->menu() && a->menu()->actions().contains(action) && !a->isEnabled())
            return nullptr;
    if (!action->isEnabled())
        return nullptr;
    return action;
}

bool TestWindow::chooseEntry(const QString& captionPath) {
    QAction* action = choosable(captionPath);
    if (!action)
        return false;
    action->trigger();
    return true;
}

// HELP shows the instructions page; F1 opens the help file instead.
void TestWindow::onEntry(const QString& id) {
    if (id == TestProfile::MenuHelp)
        showInstructions();
    else if (id == TestProfile::MenuEnd)
        endProgram();
    else
        entryChosen(id);
}

void TestWindow::runScriptAction(const QString& action, const QString& text, int line) {
    if (action == QLatin1String("menu")) {
        // Nobody reaches the menu past a message box waiting for its OK.
        if (QApplication::activeModalWidget() || !chooseEntry(text))
            qWarning("panel script, line %d: no enabled menu entry '%s'", line, qPrintable(text));
        return;
    }
    // Any text other than Enter or Escape is sent as F1.
    const int key = text == QLatin1String("Enter")    ? Qt::Key_Return
                    : text == QLatin1String("Escape") ? Qt::Key_Escape
                                                      : Qt::Key_F1;
    // A message box waiting for its OK takes the key, as it would from a person.
    QWidget* target = QApplication::activeModalWidget();
    if (!target)
        target = this;
    // The key goes to the focused widget of the target, as a real key press would.
    if (QWidget* focus = target->focusWidget())
        target = focus;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// The panel is reparented into the stage and hidden; raising the instructions keeps them above it
// while they are shown.
void TestWindow::setTestPanel(QWidget* panel) {
    testPanel_ = panel;
    panel->setParent(stage_);
    static_cast<QStackedLayout*>(stage_->layout())->addWidget(panel);
    panel->hide();
    instructions_->raise();
}

// Visible instructions stay on top of the panel.
void TestWindow::showTestPanel() {
    if (!testPanel_)
        return;
    testPanel_->show();
    if (instructions_->isVisible())
        instructions_->raise();
    else
        testPanel_->raise();
}

void TestWindow::hideTestPanel() {
    if (testPanel_)
        testPanel_->hide();
}

void TestWindow::addResultView(QWidget* view) {
    view->setParent(stage_);
    static_cast<QStackedLayout*>(stage_->layout())->addWidget(view);
    view->hide();
    resultViews_.push_back(view);
}

// Clocks stop and every other page and print button is hidden before this view and its button are
// shown.
void TestWindow::showResultView(QWidget* view, QWidget* printButton) {
    stopClocks();
    hideTestPanel();
    hideInstructions();
    hideResultViews();
    view->show();
    view->raise();
    if (printButton) {
        printButton->show();
        printButton->raise();
    }
}

void TestWindow::hideResultViews() {
    for (QWidget* v : resultViews_)
        v->hide();
    hideOverlayButtons();
}

void TestWindow::hideOverlayButtons() {
    for (QPushButton* b : printButtons_)
        b->hide();
}

// Placed at the stage's top-left and hidden until showResultView shows it.
QPushButton* TestWindow::addPrintButton(const QString& objectName) {
    auto* button = new QPushButton(QStringLiteral("Tipareste"), stage_);
    button->setObjectName(objectName);
    button->move(8, 8);
    button->adjustSize();
    button->hide();
    printButtons_.push_back(button);
    return button;
}

// When the name does not resolve, the plain path in the data directory is tried, so the error
// names the file that was expected.
void TestWindow::showInstructions() {
    instructions_->show();
    instructions_->raise();
    instructions_->clear();
    const QString name = profile_.instructionsFile;
    const QString path = existingFile(dataDir_, {name});
    if (!instructions_->loadFile(path.isEmpty() ? QDir(dataDir_).filePath(name) : path))
        messages().error(instructions_->errorString());
}

void TestWindow::hideInstructions() {
    instructions_->hide();
}

bool TestWindow::instructionsShown() const {
    return instructions_->isVisible();
}

void TestWindow::showHelp() {
    const QString base = profile_.helpFile;
    // Tries .html before .htm.
    const QString path = existingFile(dataDir_, {base + QStringLiteral(".html"), base + QStringLiteral(".htm")});
    if (path.isEmpty()) {
        messages().error(QStringLiteral("Fisierul de ajutor %1 nu exista.").arg(base));
        return;
    }
    // Created on first use and reused after that.
    if (!helpWindow_) {
        // A window of its own, owned by the test window: it goes when the program does.
        helpWindow_ = new QWidget(this, Qt::Window);
        helpWindow_->setObjectName(QStringLiteral("helpWindow"));
        helpWindow_->setWindowTitle(base);
        helpWindow_->resize(640, 480);
        auto* layout = new QVBoxLayout(helpWindow_);
        layout->setContentsMargins(0, 0, 0, 0);
        helpBrowser_ = new QTextBrowser(helpWindow_);
        helpBrowser_->setObjectName(QStringLiteral("helpBrowser"));
        layout->addWidget(helpBrowser_);
    }
    QUrl url = QUrl::fromLocalFile(path);
    url.setFragment(QStringLiteral("10")); // the topic the programs open
    helpBrowser_->setSource(url);
    // Placed beside the window only when not already visible, so an open help window stays where
    // it is.
    if (!helpWindow_->isVisible())
        WindowPlacement::placeBeside(helpWindow_, this);
    helpWindow_->show();
    helpWindow_->raise();
}

// ended_ makes this run once, whether it is reached from TERMINARE, start-up, a close or the
// phases, so ended() is emitted once.
void TestWindow::endProgram() {
    if (ended_)
        return;
    ended_ = true;
    stopClocks();
    panel_->close();
    if (helpWindow_)
        helpWindow_->close();
    hide();
    emit ended();
}

// The trial file is written only when there are rows.
bool TestWindow::storeResults(const std::vector<ResultStore::SlotValue>& values,
                              const ResultStore::DetailWriter& detail, const std::vector<TrialFile::Row>& trials) {
    // The trial file goes in before the done mark: a store cut short is run again whole.
    return results_.storeResults(coefficients_, values, detail, [&] {
        if (!trials.empty())
            storeTrials(trials);
    });
}

bool TestWindow::storeTrials(const std::vector<TrialFile::Row>& rows) {
    const std::optional<TestSubject>& subject = results_.subject();
    if (!subject)
        return false;
    QString error;
    // A failed trial file only warns; the results and the mark are unaffected.
    if (TrialFile::write(dataDir_, subject->cnp, DateValue::toDate(subject->examDate), profile_.program, rows, &error))
        return true;
    messages().warning(QStringLiteral("Nu s-a putut scrie fisierul cu probele testului (rezultatele sunt stocate):\n") +
                       error);
    return false;
}

void TestWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The geometry is set on every show, not only the first.
    if (profile_.windowMode != TestProfile::WindowMode::FixedSize) {
        // Maximised takes a window manager; without one (a kiosk session, a bare X server) the frameless window
        // still covers the screen.
        if (QScreen* s = screen())
            setGeometry(s->availableGeometry());
        if (!(windowState() & Qt::WindowMaximized))
            setWindowState(windowState() | Qt::WindowMaximized);
    }
    // What follows runs only on the first show.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // A fixed-size window opens in the middle of the screen, clear of the console's menu, unless placed already.
    if (profile_.windowMode == TestProfile::WindowMode::FixedSize && !testAttribute(Qt::WA_Moved))
        WindowPlacement::centreOnScreen(this);
    // Norms are loaded into the window's copy of the coefficients before the shown() hook runs.
    NormLoader::loadAll(dataDir_, coefficients_, profile_.normColumn());
    shown();
    // The first phase is enabled only when the panel port is open.
    if (!profile_.firstPhaseEntry.isEmpty() && panel_->isOpen())
        setEntryEnabled(profile_.firstPhaseEntry, true);
}

void TestWindow::closeEvent(QCloseEvent* event) {
    // Only TERMINARE and the phases' Esc end a test; a window manager's close ends it the same way.
    endProgram();
    event->accept();
}

bool TestWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click on the instructions hides them, and the click is consumed.
    if (watched == instructions_->viewport() && event->type() == QEvent::MouseButtonPress) {
        hideInstructions();
        return true;
    }
    // Once the program has ended, no key is handled.
    if (event->type() != QEvent::KeyPress || ended_)
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys sent to widgets outside this window, including the separate help window, pass on
    // unfiltered.
    if (!widget || (widget != this && !isAncestorOf(widget)))
        return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F1) {
        showHelp();
        return true;
    }
    if (key->key() == Qt::Key_F2 && legend_) {
        legend_->setVisible(!legend_->isVisible());
        return true;
    }
    // keyPressed decides whether the key is consumed.
    return keyPressed(key);
}
