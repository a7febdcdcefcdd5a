#include "OspreyWindow.h"

#include "Rmc1ResultView.h"
#include "Rmc1TestPanel.h"
#include "domain/Clock.h"
#include "panel/PanelProtocol.h"
#include "ui/Messages.h"

#include <QDir>
#include <QKeyEvent>

#include <cmath>
#include <span>

namespace {

const QString AdaptationMenu = QStringLiteral("menuAdaptare");

using Event = Rmc1Logic::Event;
using Phase = Rmc1Logic::Phase;

// The index of a timed phase in the trial record, -1 for the others.
int recordOf(Phase phase) {
    switch (phase) {
    case Phase::Exercise:
        return 0;
    case Phase::Speed1:
        return 1;
    case Phase::Speed2:
        return 2;
    case Phase::Autotempo:
        return 3;
    default:
        return -1;
    }
}

QString stimulusCode(const Rmc1Stimulus& s) {
    QString code = s.vigilance ? QStringLiteral("V") : QString();
    for (int i = 0; i < 4; ++i)
        if ((s.lamps >> i) & 1)
            code += QString::number(i + 1);
    return code;
}

QString controlNames(quint8 answer) {
    static const char* names[4] = {"MS", "PS", "PD", "MD"};
    QStringList pressed;
    for (int i = 0; i < 4; ++i)
        if ((answer >> i) & 1)
            pressed << QString::fromLatin1(names[i]);
    return pressed.join(QLatin1Char('+'));
}

QString classification(const Rmc1Results::Trial& t, const Rmc1Stimulus& s, bool after) {
    using Outcome = Rmc1Results::Outcome;
    const QString disturbed = after ? QStringLiteral(" dupa factorul perturbator") : QString();
    switch (t.outcome) {
    case Outcome::Right:
        return (s.vigilance ? QStringLiteral("vigilenta corecta") : QStringLiteral("corecta")) +
               (t.errors > 0 ? QStringLiteral(" dupa %1 gresite").arg(t.errors) : QString());
    case Outcome::Wrong:
        return QStringLiteral("gresita") + disturbed;
    case Outcome::Substitution:
        return QStringLiteral("eroare de substitutie");
    case Outcome::Identification:
        return QStringLiteral("eroare de identificare");
    case Outcome::Omitted:
        return s.vigilance ? QStringLiteral("vigilenta omisa") : QStringLiteral("omisa") + disturbed;
    case Outcome::None:
        break;
    }
    return QStringLiteral("neterminata");
}

} // namespace

OspreyWindow::OspreyWindow(std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : TestWindow(TestProfile::osprey(), std::move(panel), std::move(options), parent), logic_(currentClock()) {
    panel_ = new Rmc1TestPanel(QPixmap(QDir(dataDir()).filePath(QStringLiteral("Osprey_sosea.bmp"))));
    setTestPanel(panel_);
    // A lamp pressed with the mouse counts only while the clock runs: not in the static steps, nor while a message
    // waits between the parts of FOND.
    connect(panel_, &Rmc1TestPanel::lampPressed, this, [this](Rmc1Logic::Lamp lamp) {
        if (clock().isActive()) {
            // The click's control joins the answer of the stimulus current now, at the click's moment.
            static constexpr std::array<size_t, 5> control{0, 1, 2, 3, 3}; // the answer bit of each lamp's control
            const int record = recordOf(logic_.phase());
            if (record >= 0 && logic_.stimulus() > 0)
                moments_[size_t(record)][size_t(logic_.stimulus() - 1)].controls[control[size_t(lamp)]] = clickSeen();
            logic_.pressLamp(lamp);
        }
    });
    resultView_ = new Rmc1ResultView;
    addResultView(resultView_);
    disableEntries({Exercise, Fond, Display});
    connect(&clock(), &TestClock::tick, this, &OspreyWindow::onTick);
}

void OspreyWindow::entryChosen(const QString& id) {
    if (id == Static)
        startStatic();
    else if (id == Dynamic || id == Exercise || id == Fond)
        startTimedPhase(id);
    else if (id == Display)
        showResults();
}

void OspreyWindow::startStatic() {
    staticRun_ = true;
    setEntryEnabled(Static, false);
    setEntryEnabled(AdaptationMenu, entry(Dynamic)->isEnabled());
    hideInstructions();
    hideResultViews();
    staticStep_ = 1;
    panel_->setLook({0x0F, false, false});
    showTestPanel();
}

void OspreyWindow::stepStatic() {
    switch (staticStep_++) {
    case 1:
        panel_->setLook({0x07, true, false});
        break;
    case 2:
        panel_->setLook({0x0F, false, true});
        break;
    default:
        staticStep_ = 0;
        panel_->setLook({});
        hideTestPanel();
        messages().plain(QStringLiteral("Ati terminat adaptarea statica"));
        break;
    }
}

void OspreyWindow::startTimedPhase(const QString& id) {
    // Another phase ends the static steps; none of them may be chosen again while this one runs.
    staticStep_ = 0;
    hideInstructions();
    hideResultViews();
    disableEntries({AdaptationMenu, Static, Dynamic, Exercise, Fond});
    if (id == Dynamic) {
        dynamicRun_ = true;
        logic_.startDynamicAdaptation();
    } else if (id == Exercise) {
        exerciseDone_ = false;
        onsets_[0] = {};
        moments_[0] = {};
        logic_.startExercise();
    } else {
        for (size_t i = 1; i < onsets_.size(); ++i) {
            onsets_[i] = {};
            moments_[i] = {};
        }
        logic_.startFond();
    }
    lastStatus_ = PanelProtocol::NoKeyDown;
    refreshLamps();
    showTestPanel();
    startClock();
}

void OspreyWindow::reopenEntries(bool fond) {
    setEntryEnabled(Exercise, true);
    setEntryEnabled(Fond, fond);
    setEntryEnabled(Static, !staticRun_);
    setEntryEnabled(Dynamic, !dynamicRun_);
    setEntryEnabled(AdaptationMenu, !staticRun_ || !dynamicRun_);
}

bool OspreyWindow::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && staticStep_ > 0) {
        stepStatic();
        return true;
    }
    if (key != Qt::Key_Escape)
        return false;
    if (staticStep_ > 0) {
        stopClocks();
        staticStep_ = 0;
        panel_->setLook({});
        hideTestPanel();
        return true;
    }
    switch (logic_.phase()) {
    case Phase::DynamicAdaptation:
    case Phase::Exercise:
        // Stopped where it stands; an exercise left this way gives FOND no adaptation result.
        stopClocks();
        logic_.stop();
        refreshLamps();
        hideTestPanel();
        reopenEntries(false);
        return true;
    case Phase::Speed1:
    case Phase::Speed2:
    case Phase::Autotempo:
        return true; // FOND runs to its end
    case Phase::Idle:
        break;
    }
    return false;
}

void OspreyWindow::refreshLamps() {
    panel_->setLook({logic_.litLamps(), logic_.vigilanceSignalling(), logic_.errorShown()});
}

void OspreyWindow::onTick() {
    const quint8 status = tickStatus();
    // The tick adds the controls down on its reading to the answer of the stimulus current when it began: a control
    // that went down since the tick before is timed there, when the clock's looks first saw it (one held down since
    // before the stimulus, when it was pressed).
    const int recordBefore = recordOf(logic_.phase());
    if (recordBefore >= 0 && logic_.stimulus() > 0) {
        Moments& m = moments_[size_t(recordBefore)][size_t(logic_.stimulus() - 1)];
        for (size_t i = 0; i < Rmc1Logic::ControlBits.size(); ++i) {
            const quint8 bit = Rmc1Logic::ControlBits[i];
            if (PanelProtocol::isDown(status, bit) && (!PanelProtocol::isDown(lastStatus_, bit) || !m.controls[i]))
                m.controls[i] = pressSeen(1, bit);
        }
    }
    lastStatus_ = status;
    const bool litBefore = logic_.litLamps() || logic_.vigilanceSignalling();
    const Event event = logic_.tick(status);
    const int record = recordOf(logic_.phase());
    // A stimulus comes on when lamps light that were dark: in autotempo a right answer moves the count on to the
    // next stimulus while the answered one is still lit, and the next one comes on after the blank.
    bool shown = false;
    if (record >= 0 && logic_.stimulus() > 0 && !litBefore && (logic_.litLamps() || logic_.vigilanceSignalling())) {
        qint64& onset = onsets_[size_t(record)][size_t(logic_.stimulus() - 1)];
        if (onset == 0) {
            onset = clock().ticks();
            shown = true;
        }
    }
    refreshLamps();
    if (shown)
        moments_[size_t(record)][size_t(logic_.stimulus() - 1)].shown = stimulusShown(panel_);
    switch (event) {
    case Event::None:
        break;
    case Event::AdaptationEnd:
        stopClocks();
        messages().plain(Rmc1Logic::message(event));
        hideTestPanel();
        reopenEntries(false);
        break;
    case Event::ExercisePassed:
    case Event::ExerciseEnd:
        stopClocks();
        exerciseDone_ = true;
        messages().plain(Rmc1Logic::message(event));
        hideTestPanel();
        reopenEntries(true);
        break;
    case Event::Speed1End:
    case Event::Speed2End:
        // The message waits with the clock stopped; the next part starts when it is closed.
        stopClocks();
        messages().plain(Rmc1Logic::message(event));
        if (hasEnded())
            break; // closed while the message was up
        logic_.continueFond();
        refreshLamps();
        startClock();
        break;
    case Event::FondEnd:
    case Event::ForcedExit:
        finishFond(event);
        break;
    case Event::EquipmentFailure:
        stopClocks();
        messages().error(Rmc1Logic::message(event));
        hideTestPanel();
        break;
    }
}

void OspreyWindow::finishFond(Rmc1Logic::Event event) {
    stopClocks();
    refreshLamps();
    messages().plain(Rmc1Logic::message(event));
    const Rmc1Results& r = logic_.results();
    std::vector<ResultStore::SlotValue> values;
    for (size_t s = 0; s < r.coefficients.size(); ++s) {
        const Rmc1Results::Coefficient& c = r.coefficients[s];
        values.push_back({c.value, s == Rmc1Results::C1 ? r.overrideCounts() : std::vector<int>{}, !c.unclassed});
    }
    storeResults(
        values, [&r](Table& d) { r.writeDetail(d); }, trialRows());
    hideTestPanel();
    setEntryEnabled(Display, true);
}

std::vector<TrialFile::Row> OspreyWindow::trialRows() const {
    const Rmc1Results& r = logic_.results();
    struct Part {
        const char* name;
        std::span<const Rmc1Stimulus> stimuli;
        const Rmc1Results::Trial* trials;
        bool timed;
    };
    const std::array<Part, 4> parts{{
        {"EXERCITIU", Rmc1Stimulus::exercise(), r.exercise.trials.data(), false},
        {"VITEZA 1", Rmc1Stimulus::fond(), r.speed1.trials.data(), true},
        {"VITEZA 2", Rmc1Stimulus::fond(), r.speed2.trials.data(), true},
        {"AUTOTEMPO", Rmc1Stimulus::fond(), r.autotempo.trials.data(), true},
    }};
    std::vector<TrialFile::Row> rows;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Part& part = parts[p];
        for (size_t k = 0; k < part.stimuli.size(); ++k) {
            // Only the stimuli the subject saw: an exercise ends early, a forced exit leaves autotempo's rest.
            if (onsets_[p][k] == 0)
                continue;
            const Rmc1Results::Trial& t = part.trials[k];
            const Rmc1Stimulus& s = part.stimuli[k];
            TrialFile::Row row;
            row.trial = int(k) + 1;
            row.phase = QString::fromLatin1(part.name);
            row.stimulus = stimulusCode(s);
            row.onsetTick = onsets_[p][k];
            row.response = controlNames(t.answer);
            if (part.timed && t.seconds > 0)
                row.reactionMs = std::round(t.seconds * 1000.0);
            row.stimulusMs = moments_[p][k].shown;
            row.responseMs = answerMoment(moments_[p][k], t.answer);
            row.classification = classification(t, s, p > 0 && Rmc1Stimulus::afterDisturbance(int(k) + 1));
            rows.push_back(row);
        }
    }
    return rows;
}

std::optional<double> OspreyWindow::answerMoment(const Moments& m, quint8 answer) {
    std::optional<double> last;
    for (size_t i = 0; i < m.controls.size(); ++i) {
        if (!(answer & (1u << i)))
            continue;
        if (!m.controls[i])
            return {};
        last = std::max(last.value_or(*m.controls[i]), *m.controls[i]);
    }
    return last;
}

void OspreyWindow::showResults() {
    std::array<int, Rmc1Results::Slots> classes{};
    for (size_t s = 0; s < classes.size(); ++s)
        classes[s] = classOf(int(s) + 1);
    resultView_->setResults(logic_.results(), classes);
    showResultView(resultView_);
}
