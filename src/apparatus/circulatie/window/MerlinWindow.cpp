#include "MerlinWindow.h"

#include "CirculatieScene.h"
#include "domain/Clock.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <mutex>

using Phase = CirculatieLogic::Phase;
using Event = CirculatieLogic::Event;
using Circle = CirculatieLogic::Circle;

namespace {
QString id(const char* name) {
    return QString::fromLatin1(name);
}
} // namespace

MerlinWindow::MerlinWindow(std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : TestWindow(TestProfile::merlin(), std::move(panel), std::move(options), parent), logic_(currentClock()) {
    scene_ = new CirculatieScene(dataDir());
    setTestPanel(scene_);
    resultView_ = new CirculatieResultView;
    addResultView(resultView_);
    disableEntries({id(Fond), id(Display)});

    // One phase of the matrix scan per deadline, on the clock's own thread; the window thread keeps the rows it
    // left in the tick's sample.
    setSampler(0, [this, port = &this->panel()] {
        std::lock_guard lock(port->mutex());
        scan_.step(*port);
        PanelSample s;
        s.rows = {scan_.row(1), scan_.row(2), scan_.row(3)};
        return s;
    });
    connect(&clock(0), &TestClock::tick, this, &MerlinWindow::onScanTick);
    connect(&clock(1), &TestClock::tick, this, &MerlinWindow::onTestTick);
}

void MerlinWindow::showEvent(QShowEvent* event) {
    TestWindow::showEvent(event);
    // Maximised; where no window manager carries that out, the frameless window takes the screen itself.
    QTimer::singleShot(250, this, [this] {
        const QScreen* s = screen();
        if (s && isVisible() && geometry() != s->availableGeometry())
            setGeometry(s->availableGeometry());
    });
}

void MerlinWindow::entryChosen(const QString& entry) {
    if (entry == id(Pictures))
        showAdaptation();
    else if (entry == id(Exercise))
        startRun(Phase::Exercise);
    else if (entry == id(Fond))
        startRun(Phase::Fond);
    else if (entry == id(Display))
        showResults();
}

void MerlinWindow::showAdaptation() {
    picturesUsed_ = true;
    setEntryEnabled(id(Pictures), false);
    restoreAdaptationMenu();
    hideInstructions();
    hideResultViews();
    stopClocks();
    logic_.showAdaptation();
    scene_->showState(logic_);
    showTestPanel();
    picturesShown_ = true;
}

void MerlinWindow::restoreAdaptationMenu() {
    setEntryEnabled(id(AdaptationMenu), entry(id(Pictures))->isEnabled() || entry(id(Exercise))->isEnabled());
}

void MerlinWindow::startRun(Phase phase) {
    picturesShown_ = false;
    hideInstructions();
    hideResultViews();
    if (phase == Phase::Exercise) {
        // ADAPTARE CU IMAGINI chosen mid-exercise would stop it with EXERCITIU spent: closed while it runs.
        disableEntries({id(Exercise), id(Pictures)});
    } else {
        // AFISARE mid-run would stop the FOND for good beside partial counts: closed while it runs.
        disableEntries({id(AdaptationMenu), id(Pictures), id(Exercise), id(Fond), id(Display)});
        lightings_.clear();
        seenLightings_ = {};
        seenAnswers_ = {};
        answerMs_ = {};
        seenSums_ = {};
    }
    restoreAdaptationMenu();
    stopClocks();
    {
        std::lock_guard lock(panel().mutex());
        scan_.reset();
    }
    rows_ = CirculatieLogic::NoKeys;
    // The pause does not block: the clocks run and the scene shows the start positions, but the first step is due
    // only 30 ms after the pause.
    logic_.start(phase, currentClock().milliseconds() + CirculatieGeometry::PauseMs);
    shownStep_ = -1;
    scene_->showState(logic_);
    showTestPanel();
    startClock(0);
    startClock(1);
}

void MerlinWindow::onScanTick() {
    rows_ = clock(0).sample().rows;
}

void MerlinWindow::onTestTick() {
    const std::array<int, 2> answered{logic_.circle(Circle::Left).answers, logic_.circle(Circle::Right).answers};
    const Event event = logic_.tick(rows_);
    // An answer counted on this tick: its key is down in the scan's reading, and the looks tell since when.
    for (Circle c : {Circle::Left, Circle::Right})
        if (logic_.circle(c).answers > answered[size_t(c)])
            answerMs_[size_t(c)] = pressSeen(CirculatieLogic::circleKey(c).row, CirculatieLogic::circleKey(c).bit);
    if (logic_.steps() != shownStep_) {
        shownStep_ = logic_.steps();
        scene_->showState(logic_);
        if (logic_.phase() == Phase::Fond)
            noteCircles();
    }
    if (event == Event::ExerciseEnd)
        finishExercise();
    else if (event == Event::FondEnd)
        finishFond();
}

// The lightings and answers of the FOND, for the trial file. Their ticks are taken from the times the logic dated
// them at, the same clock as the reaction times, so a row's ticks and its milliseconds always agree.
void MerlinWindow::noteCircles() {
    // The test clock started PauseMs before the logic's first step was counted from.
    const auto tickAt = [this](qint64 ms) {
        return (ms - logic_.startMs() + CirculatieGeometry::PauseMs) / std::max(1, clock(1).periodMs());
    };
    for (Circle c : {Circle::Left, Circle::Right}) {
        const size_t i = size_t(c);
        const CirculatieLogic::CircleState& s = logic_.circle(c);
        if (s.lightings > seenLightings_[i]) {
            seenLightings_[i] = s.lightings;
            lightings_.push_back({c, tickAt(s.litAt)});
            lightings_.back().stimulusMs = stimulusShown(scene_);
        }
        if (s.answers > seenAnswers_[i]) {
            seenAnswers_[i] = s.answers;
            for (auto it = lightings_.rbegin(); it != lightings_.rend(); ++it) {
                if (it->circle == c) {
                    it->responseTick = tickAt(s.answeredAt);
                    it->seconds = s.sum - seenSums_[i];
                    it->responseMs = answerMs_[i];
                    break;
                }
            }
            seenSums_[i] = s.sum;
        }
    }
}

void MerlinWindow::finishExercise() {
    stopClocks();
    messages().plain(CirculatieLogic::message(Event::ExerciseEnd));
    hideTestPanel();
    setEntryEnabled(id(Fond), true);
    setEntryEnabled(id(Pictures), !picturesUsed_);
    restoreAdaptationMenu();
}

void MerlinWindow::finishFond() {
    stopClocks();
    messages().plain(CirculatieLogic::message(Event::FondEnd));
    hideTestPanel();
    const CirculatieResults r = logic_.results();
    const std::vector<ResultStore::SlotValue> values{
        {r.a3, {}, true}, {r.b1, {}, true}, {r.b4, {}, r.b4Classed()},
        {r.b5, {}, true}, {r.c4, {}, true}, {r.c6, {}, true},
    };
    storeResults(
        values,
        [&r](Table& d) {
            d.setInteger(7, r.totalPasses);
            d.setInteger(8, r.stops);
            d.setFloat(9, r.stopTime);
            d.setInteger(10, r.early);
            d.setInteger(11, r.wrong);
            d.setInteger(12, r.outOfOrder);
            d.setInteger(13, r.leftLightings);
            d.setInteger(14, r.leftAnswers);
            d.setInteger(15, r.rightAnswers);
            d.setFloat(16, r.leftSum);
            d.setFloat(17, r.rightSum);
            d.setInteger(18, r.rightLightings);
            d.setFloat(19, r.spread);
            const std::array<double, 6> coefficients{r.a3, r.b1, r.b4, r.c4, r.c6, r.b5};
            for (size_t i = 0; i < coefficients.size(); ++i)
                d.setFloat(20 + int(i), coefficients[i]);
        },
        trialRows());
    setEntryEnabled(id(Fond), true);
    setEntryEnabled(id(Display), true);
}

std::vector<TrialFile::Row> MerlinWindow::trialRows() const {
    std::vector<TrialFile::Row> rows;
    int n = 0;
    for (const Lighting& l : lightings_) {
        TrialFile::Row row;
        row.trial = ++n;
        row.phase = QStringLiteral("FOND");
        const bool left = l.circle == Circle::Left;
        row.stimulus = left ? QStringLiteral("cerc stanga") : QStringLiteral("cerc dreapta");
        row.onsetTick = l.onsetTick;
        row.stimulusMs = l.stimulusMs;
        if (l.seconds >= 0) {
            row.response = left ? QStringLiteral("tasta cerc stanga") : QStringLiteral("tasta cerc dreapta");
            row.responseTick = l.responseTick;
            row.reactionMs = std::round(l.seconds * 1000.0);
            row.classification = QStringLiteral("raspuns");
            row.responseMs = l.responseMs;
        } else {
            row.classification = QStringLiteral("fara raspuns");
        }
        rows.push_back(row);
    }
    return rows;
}

void MerlinWindow::showResults() {
    setEntryEnabled(id(Fond), false);
    std::array<CirculatieResultView::TrackRow, 6> tracks{};
    for (int k = 1; k <= CirculatieGeometry::TrackCount; ++k) {
        const CirculatieLogic::Track& t = logic_.track(k);
        tracks[size_t(k - 1)] = {t.passes - 1, t.stops, double(t.stopSteps * CirculatieGeometry::StepMs) / 1000.0,
                                 t.early, t.wrong};
    }
    std::array<int, 6> classes{};
    for (size_t s = 0; s < classes.size(); ++s)
        classes[s] = classOf(int(s) + 1);
    resultView_->setResults(tracks, logic_.results(), classes);
    showResultView(resultView_);
}

bool MerlinWindow::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (picturesShown_) {
            picturesShown_ = false;
            hideTestPanel();
        }
        return true;
    }
    return key == Qt::Key_Escape; // Esc does nothing here
}
