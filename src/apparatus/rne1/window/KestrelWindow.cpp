/*
 * Runs the RNE1 test in its window: menu entries start the static adaptation, stepped with Enter,
 * and the dynamic adaptation and FOND, which the test clock drives through onTick. Each tick
 * decodes the panel's button bits, advances Rne1Logic, mirrors its state onto the scene and,
 * during FOND, feeds the trial log with the moments stimuli were shown and buttons pressed. When
 * FOND ends, finishFond stores the slot values, the detail fields and the trial rows, and only
 * then enables the display entry. phase_ gates Enter, and fondChosen_ lets Escape end the program.
 */
#include "KestrelWindow.h"

#include "Rne1Scene.h"
#include "chart/ResultChart.h"
#include "domain/Clock.h"
#include "panel/PanelProtocol.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Menu entry ids compared in entryChosen and passed to the calls that enable or disable entries.
const QString Adaptation = QStringLiteral("menuAdaptare");
const QString Static = QStringLiteral("menuStatica");
const QString Dynamic = QStringLiteral("menuDinamica");
const QString Fond = QStringLiteral("menuFond");
const QString Display = QStringLiteral("menuAfisare");
// Entry i of ViewEntries, ViewNames and ViewCaptions belongs to view number i + 1, so their order
// must follow the View enum: light times, car times, light beyond limits, car beyond limits.
const std::array<QString, 4> ViewEntries{QStringLiteral("menuHistogramaSemafor"),
                                         QStringLiteral("menuHistogramaMasina"), QStringLiteral("menuLimiteSemafor"),
                                         QStringLiteral("menuLimiteMasina")};
const std::array<QString, 4> ViewNames{QStringLiteral("HistogramaSemafor"), QStringLiteral("HistogramaMasina"),
                                       QStringLiteral("LimiteSemafor"), QStringLiteral("LimiteMasina")};
// The job names of the prints: the views' menu captions.
const std::array<QString, 4> ViewCaptions{QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE  SEMAFOR"),
                                          QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE MASINA"),
                                          QStringLiteral("HISTOGRAMA TIMPILOR INAFARA LIMITELOR SEMAFOR"),
                                          QStringLiteral("HISTOGRAMA TIMPILOR INAFARA LIMITELOR MASINA")};

// Fixed decimals, so an integer mean of 42 shown with 3 decimals reads 42.000.
QString fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}

} // namespace

// The logic is seeded from currentRandom(); the scene becomes the test panel and the four charts
// the result views, named after ViewNames.
KestrelWindow::KestrelWindow(std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : TestWindow(TestProfile::kestrel(), std::move(panel), std::move(options), parent), logic_(currentRandom()) {
    scene_ = new Rne1Scene(dataDir());
    setTestPanel(scene_);

    for (std::size_t i = 0; i < views_.size(); ++i) {
        views_[i] = new ResultChart;
        views_[i]->setObjectName(ViewNames[i]);
        addResultView(views_[i]);
    }
    printLight_ = addPrintButton(QStringLiteral("ButonTiparesteSemafor"));
    printCar_ = addPrintButton(QStringLiteral("ButonTiparesteMasina"));
    // Both print buttons print whichever view is shown; viewShown_ is 0 until showView runs, so a
    // press before that prints nothing, and view 3 prints under the caption at index 2.
    const auto printShown = [this] {
        if (viewShown_ >= 1)
            view(viewShown_)->print(ViewCaptions[std::size_t(viewShown_ - 1)]);
    };
    connect(printLight_, &QPushButton::clicked, this, printShown);
    connect(printCar_, &QPushButton::clicked, this, printShown);

    // FOND stays unavailable until the dynamic adaptation ends, and the display until FOND ends.
    disableEntries({Fond, Display});
    connect(&clock(), &TestClock::tick, this, &KestrelWindow::onTick);
}

void KestrelWindow::shown() {
    // The panel's rows are read with 1 on the data port.
    panel().write(PanelPort::DataPort, PanelProtocol::Row1);
}

// View entries map to view numbers 1 to 4 by their position; any other id matches nothing here and
// does nothing.
void KestrelWindow::entryChosen(const QString& id) {
    if (id == Static) {
        startStatic();
    } else if (id == Dynamic) {
        startDynamic();
    } else if (id == Fond) {
        startFond();
    } else {
        for (std::size_t i = 0; i < ViewEntries.size(); ++i)
            if (id == ViewEntries[i])
                showView(int(i) + 1);
    }
}

void KestrelWindow::startStatic() {
    hideInstructions();
    hideResultViews();
    // Once per program run.
    disableEntries({Static, Fond});
    phase_ = Phase::Static;
    staticStep_ = 0;
    // The first static picture is the light on, with no car and no error; each Enter then takes
    // one step in stepStatic.
    scene_->setLight(true);
    scene_->setCar(Rne1Logic::CarSide::None);
    scene_->setError(false);
    showTestPanel();
}

void KestrelWindow::stepStatic() {
    // staticStep_ counts Enter presses: 1 puts the light out, 2 lights it with the left car, 3
    // moves the car right, 4 ends the adaptation and sets phase_ to Idle, so later Enters step no
    // more.
    switch (++staticStep_) {
    case 1:
        scene_->setLight(false);
        break;
    case 2:
        scene_->setLight(true);
        scene_->setCar(Rne1Logic::CarSide::Left);
        break;
    case 3:
        scene_->setCar(Rne1Logic::CarSide::Right);
        break;
    default:
        phase_ = Phase::Idle;
        messages().plain(QStringLiteral("Ati terminat adaptarea statica"));
        endStatic();
        break;
    }
}

// Shared by the last static step and by startDynamic when it cuts the static adaptation short.
void KestrelWindow::endStatic() {
    scene_->setCar(Rne1Logic::CarSide::None);
    scene_->setLight(false);
    hideTestPanel();
}

void KestrelWindow::startDynamic() {
    // Left running, the static adaptation would go on stepping with Enter over the dynamic one and hide the panel
    // while the clock runs.
    if (phase_ == Phase::Static)
        endStatic();
    hideInstructions();
    hideResultViews();
    // Adaptation and FOND stay disabled while the clock runs and come back together on
    // AdaptationEnded.
    disableEntries({Adaptation, Fond});
    phase_ = Phase::Dynamic;
    logic_.startAdaptation();
    showLogic();
    showTestPanel();
    startClock();
}

void KestrelWindow::startFond() {
    hideInstructions();
    hideResultViews();
    disableEntries({Adaptation, Fond});
    phase_ = Phase::Fond;
    // From here on Escape ends the program, during FOND and after it.
    fondChosen_ = true;
    logic_.startFond();
    // Log and last click start empty, so nothing seen during an adaptation reaches FOND's trial
    // rows.
    trialLog_.clear();
    clickMs_.reset();
    showLogic();
    showTestPanel();
    startClock();
}

// Returning true tells the kit the key was used; any other key, or Enter outside the static
// adaptation, goes back with false.
bool KestrelWindow::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && phase_ == Phase::Static) {
        stepStatic();
        return true;
    }
    if (key == Qt::Key_Escape && fondChosen_) {
        // Nothing is stored unless FOND came to its end, which stored it already.
        endProgram();
        return true;
    }
    return false;
}

bool KestrelWindow::eventFilter(QObject* watched, QEvent* event) {
    // A left press on the window, the test panel or the road is one press of the main button. The kit filters every
    // event of the application here; the scene takes its presses, so none reaches the window a second time.
    if (event->type() == QEvent::MouseButtonPress && (watched == this || watched == scene_) &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The moment is kept so a FOND tick that finds the main bit up can still time the press
        // from the click.
        clickMs_ = clickSeen();
        logic_.click();
    }
    return TestWindow::eventFilter(watched, event);
}

// Copies the logic's light, car and error state onto the scene; setLight and setCar skip the
// repaint when nothing changed.
void KestrelWindow::showLogic() {
    scene_->setLight(logic_.lightOn());
    scene_->setCar(logic_.carShown());
    scene_->setError(logic_.errorShown());
}

void KestrelWindow::onTick() {
    // The panel status is read once per tick and each button decoded from its own bit, so the
    // logic and the press timing below see the same state.
    const quint8 status = tickStatus();
    Rne1Logic::Keys keys;
    keys.main = PanelProtocol::isDown(status, Rne1Logic::MainBit);
    keys.a = PanelProtocol::isDown(status, Rne1Logic::ButtonABit);
    keys.b = PanelProtocol::isDown(status, Rne1Logic::ButtonBBit);
    // Read before tick(), so the tick on which FOND ends, when the logic's phase may move on, is
    // still logged.
    const bool fond = logic_.phase() == Rne1Logic::Phase::Fond;
    const Rne1Logic::Event event = logic_.tick(keys);
    // The scene is updated only when the tick reports an event.
    if (event != Rne1Logic::Event::None)
        showLogic();
    if (fond) {
        // A stimulus is timed once the scene shows it; a press the tick counted, when the looks first saw its button
        // down on this tick (a click for the main button: when it came).
        Rne1TrialLog::Moments moments;
        // Only a trial's start, which may show a car, and the light going out put up a new
        // stimulus, so only then is its display moment measured.
        if (event == Rne1Logic::Event::TrialStarted || event == Rne1Logic::Event::LightOut)
            moments.shown = stimulusShown(scene_);
        // Per bit: the moment the button was seen down when this tick's status has it down; for
        // the main button with its bit up, the last click's moment; otherwise none.
        moments.press = [this, status](quint8 bit) -> std::optional<double> {
            if (PanelProtocol::isDown(status, bit))
                return pressSeen(1, bit);
            return bit == Rne1Logic::MainBit ? clickMs_ : std::nullopt;
        };
        trialLog_.afterTick(logic_, event, moments);
    }

    switch (event) {
    // The adaptation can be taken again: Adaptation and FOND come back together.
    case Rne1Logic::Event::AdaptationEnded:
        stopClocks();
        phase_ = Phase::Idle;
        messages().plain(QStringLiteral("Adaptarea s-a terminat. Reluati adaptarea daca mai aveti nelamuriri"));
        hideTestPanel();
        enableEntries({Adaptation, Fond});
        break;
    // Done, with Adaptation and FOND left disabled as the phase that started the clock left them.
    case Rne1Logic::Event::EquipmentFailure:
        stopClocks();
        phase_ = Phase::Done;
        messages().error(QStringLiteral("Aveti probleme cu echipamentul, deci nu veti putea face testul"));
        break;
    case Rne1Logic::Event::FondEnded:
        finishFond();
        break;
    default:
        break;
    }
}

void KestrelWindow::finishFond() {
    stopClocks();
    phase_ = Phase::Done;
    messages().plain(QStringLiteral("Ati terminat proba"));
    hideTestPanel();
    // Each of the eight slots goes to the store with its value and classed flag; B2 is unclassed
    // without a correct light reaction.
    const Rne1Results& r = logic_.results();
    std::vector<ResultStore::SlotValue> values;
    const auto slotList = r.slotValues();
    for (std::size_t i = 0; i < slotList.size(); ++i) {
        ResultStore::SlotValue v{slotList[i].value, {}, slotList[i].classed};
        // A coefficient whose class override is Rne1 also gets the two car counts, car omissions
        // then car errors.
        if (coefficients().at(i).classOverride == ClassOverride::Rne1) {
            const auto counts = r.c1OverrideCounts();
            v.overrideCounts.assign(counts.begin(), counts.end());
        }
        values.push_back(v);
    }
    // The detail lambda writes fields 7 to 36 as integers and 49 to 57 as floats; fields 37 to 48
    // are not written.
    storeResults(
        values,
        [&r](Table& d) {
            const auto integers = r.detailIntegers();
            for (std::size_t i = 0; i < integers.size(); ++i)
                d.setInteger(Rne1Results::FirstIntegerField + int(i), integers[i]);
            const auto numbers = r.detailNumbers();
            for (std::size_t i = 0; i < numbers.size(); ++i)
                d.setFloat(Rne1Results::FirstNumberField + int(i), numbers[i]);
        },
        trialLog_.rows());
    // The charts read logic_.results(), so the display opens only once FOND has produced them.
    setEntryEnabled(Display, true);
}

QString KestrelWindow::subjectName() const {
    return results().subject() ? results().subject()->name : QString();
}

// Slot numbers given to classOf count from 1 in slotValues order: 1 B1, 2 B2, 3 B5, 4 C1, 5 C3, 6
// C5, 7 C6, 8 A3, which is why the mean line asks for class 2.
QStringList KestrelWindow::titleLines(int number) const {
    const Rne1Results& r = logic_.results();
    // Views 1 and 3 describe the light series, views 2 and 4 the car series.
    const bool light = number == LightTimes || number == LightBeyondLimits;
    const Rne1Results::Series& s = light ? r.light : r.car;
    const auto in = [this](int slot) { return QStringLiteral(" in clasa: %1").arg(classOf(slot)); };
    const std::array<QString, 3> nth{QStringLiteral("primul interval"), QStringLiteral("al doilea interval"),
                                     QStringLiteral("al treilea interval")};
    QStringList lines{subjectName()};
    // Both reaction-time views end with the three interval means and the three interval omission
    // counts; only the light one lists the coefficients.
    if (number == LightTimes || number == CarTimes) {
        if (light) {
            lines << QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie semafor")
                  << QStringLiteral("media totala a timpilor de reactie (msec): ") + fixed(s.integerMean, 3) + in(2)
                  << QStringLiteral("coef. efic. perceptiv motorie: ") + fixed(r.b1, 2) + in(1)
                  << QStringLiteral("coef. adaptare: ") + fixed(r.a3, 2) + in(8)
                  << QStringLiteral("coef. performanta: ") + fixed(r.b5, 2) + in(3)
                  << QStringLiteral("coef. rezist. la factor perturbator: ") + fixed(r.c1, 2) + in(4)
                  << QStringLiteral("coef. vigilenta: ") + fixed(r.c3, 2) + in(5)
                  << QStringLiteral("coef. rezist. la oboseala: ") + fixed(r.c5, 2) + in(6)
                  << QStringLiteral("coef. inspectie camp perceptiv: ") + fixed(r.c6, 2) + in(7)
                  << QStringLiteral("abaterea medie patratica: ") + fixed(s.deviation, 2);
        } else {
            lines << QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie masina")
                  << QStringLiteral("media totala a timpilor de reactie: %1").arg(s.integerMean)
                  << QStringLiteral("abaterea medie patratica: ") + fixed(s.deviation, 2);
        }
        for (std::size_t i = 0; i < 3; ++i)
            lines << QStringLiteral("media  timpilor de reactie %1: %2").arg(nth[i]).arg(s.intervals[i].integerMean);
        for (std::size_t i = 0; i < 3; ++i)
            lines << QStringLiteral("omisiuni %1: %2").arg(nth[i]).arg(s.intervals[i].omitted);
        return lines;
    }
    // The beyond-limits views list, per interval, the counts and then the sums of times above the
    // upper limit and below the lower one.
    lines << (light ? QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie inafara limitelor semafor")
                    : QStringLiteral(" REZISTENTA NERVOASA- Histograma timpilor de reactie inafara limitelor masina"))
          << QStringLiteral("media totala a timpilor de reactie: %1").arg(s.integerMean)
          << QStringLiteral("abaterea medie patratica: ") + fixed(s.deviation, 2);
    // "al doilea interval " carries a blank before its colon in the "sub" lines, as the program has always shown.
    const std::array<QString, 3> under{QStringLiteral("primul interval"), QStringLiteral("al doilea interval "),
                                       QStringLiteral("al treilea interval")};
    for (std::size_t i = 0; i < 3; ++i)
        lines << QStringLiteral("%1:nr depasiri peste : %2").arg(nth[i]).arg(s.intervals[i].aboveCount);
    for (std::size_t i = 0; i < 3; ++i)
        lines << QStringLiteral("%1:nr depasiri sub : %2").arg(under[i]).arg(s.intervals[i].belowCount);
    for (std::size_t i = 0; i < 3; ++i)
        lines << QStringLiteral("%1:suma depasiri peste : %2").arg(nth[i]).arg(s.intervals[i].aboveSum);
    for (std::size_t i = 0; i < 3; ++i)
        lines << QStringLiteral("%1:suma depasiri sub : %2").arg(under[i]).arg(s.intervals[i].belowSum);
    return lines;
}

// The chart gets every per-trial time of the chosen series, zeros included, or its beyond-limits
// times, which are zero where a time stayed within the limits.
void KestrelWindow::showView(int number) {
    const Rne1Results& r = logic_.results();
    const bool light = number == LightTimes || number == LightBeyondLimits;
    const bool beyond = number == LightBeyondLimits || number == CarBeyondLimits;
    const Rne1Results::Series& s = light ? r.light : r.car;
    HistogramData d;
    d.titleLines = titleLines(number);
    for (int t : beyond ? s.beyondLimits : s.times)
        d.values.push_back(t);
    // The lines stand at the series' own mean and deviation.
    d.mean = s.integerMean;
    d.deviation = s.deviation;
    d.bottomAxisTitle =
        beyond ? (light ? QStringLiteral("REACTII INAFARA LIMITELOR SEMAFOR")
                        : QStringLiteral("REACTII INAFARA LIMITELOR  MASINA"))
               : (light ? QStringLiteral("REACTII CORECTE SEMAFOR") : QStringLiteral("REACTII CORECTE MASINA"));
    ResultChart* chart = view(number);
    chart->setData(d);
    // Recorded so the print buttons print this view; the light views use printLight_, the car
    // views printCar_.
    viewShown_ = number;
    showResultView(chart, light ? printLight_ : printCar_);
}
