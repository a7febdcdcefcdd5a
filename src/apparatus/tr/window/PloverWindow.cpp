/*
 * Runs the TR test in a window: a road picture with two lamps as the stimulus, a static adaptation
 * step, FOND paced by the test clock, the store step, and a histogram and interval charts for the
 * results. Menu entries arrive in entryChosen, Enter and Escape in keyPressed, and mouse presses
 * in eventFilter, each acting only in its phase. On every clock tick onTick reads the panel, hands
 * the button to TrLogic and turns the returned event into the lamps' state, a failure message or
 * finishFond. Per-trial millisecond timings are kept beside the logic and joined to its trials in
 * trialRows.
 */
#include "PloverWindow.h"

#include "TrIntervalView.h"
#include "chart/ResultChart.h"
#include "domain/Clock.h"
#include "panel/PanelProtocol.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// Ids of the menu entries, matched in entryChosen and passed to the calls that enable and disable
// entries.
const QString Adaptation = QStringLiteral("menuAdaptare");
const QString Fond = QStringLiteral("menuFond");
const QString Display = QStringLiteral("menuAfisare");
const QString Histogram = QStringLiteral("menuHistograma");
const QString Intervals = QStringLiteral("menuHistogramaIntervale");

// The road picture, stretched over the panel, with the two lamps standing on its verges.
class RoadPicture : public QWidget {
public:
    explicit RoadPicture(const QPixmap& road, QWidget* parent) : QWidget(parent), road_(road) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // Without the road bitmap, the panel shows a plain green fill.
        if (road_.isNull())
            p.fillRect(rect(), QColor(0x5A, 0x78, 0x3C));
        else
            p.drawPixmap(rect(), road_);
    }

private:
    QPixmap road_;
};

} // namespace

// logic_ takes the window's current random source for its foreperiods; the base class is built
// before the members, so that source already exists.
PloverWindow::PloverWindow(std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : TestWindow(TestProfile::plover(), std::move(panel), std::move(options), parent), logic_(currentRandom()) {
    buildTestPanel();

    histogram_ = new ResultChart;
    histogram_->setObjectName(QStringLiteral("histograma"));
    addResultView(histogram_);
    intervalView_ = new TrIntervalView;
    addResultView(intervalView_);
    print_ = addPrintButton(QStringLiteral("ButonTipareste"));
    connect(print_, &QPushButton::clicked, this, [this] {
        if (viewShown_ == 1)
            histogram_->print(QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE"));
        else if (viewShown_ == 2)
            intervalView_->print();
    });

    // FOND opens only when adaptation ends, and Display only once FOND's results are stored.
    setEntryEnabled(Fond, false);
    setEntryEnabled(Display, false);
    // The window filters its own events, so a click on it, like one on the road or a lamp, reaches
    // eventFilter.
    installEventFilter(this);
    connect(&clock(), &TestClock::tick, this, &PloverWindow::onTick);
}

void PloverWindow::buildTestPanel() {
    const QDir data(dataDir());
    road_ = new RoadPicture(QPixmap(data.filePath(QStringLiteral("Tr_sosea.bmp"))), nullptr);
    road_->setObjectName(QStringLiteral("Sosea"));
    road_->installEventFilter(this);
    auto* grid = new QGridLayout(road_);
    grid->setContentsMargins(40, 40, 40, 40);
    const char* offFiles[2] = {"Tr_stins_st.bmp", "Tr_stins_dr.bmp"};
    const char* onFiles[2] = {"Tr_aprins_st.bmp", "Tr_aprins_dr.bmp"};
    for (int i = 0; i < 2; ++i) {
        off_[i].load(data.filePath(QString::fromLatin1(offFiles[i])));
        on_[i].load(data.filePath(QString::fromLatin1(onFiles[i])));
        lamps_[i] = new QLabel(road_);
        lamps_[i]->setObjectName(i == 0 ? QStringLiteral("LuminaStanga") : QStringLiteral("LuminaDreapta"));
        lamps_[i]->setFixedSize(120, 160);
        lamps_[i]->setScaledContents(true);
        lamps_[i]->installEventFilter(this);
        // The lamps go in row 1, columns 0 and 2, and the stretching middle column pushes them out
        // to the verges.
        grid->addWidget(lamps_[i], 1, i == 0 ? 0 : 2, Qt::AlignCenter);
    }
    // The lamps stand on the verges, below the horizon.
    grid->setRowStretch(0, 3);
    // Row 0 has three times the stretch of row 2, so there is three times more free height above
    // the lamps than below them.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    setTestPanel(road_);
    setLights(false);
}

void PloverWindow::setLights(bool on) {
    lightsOn_ = on;
    // Both lamps change together.
    for (int i = 0; i < 2; ++i) {
        const QPixmap& p = on ? on_[i] : off_[i];
        // A missing bitmap is drawn instead as a rounded block of colour, lit or dark.
        if (p.isNull())
            lamps_[i]->setStyleSheet(QStringLiteral("background: %1; border-radius: 50px;")
                                         .arg(on ? QStringLiteral("#ff3020") : QStringLiteral("#402020")));
        else
            lamps_[i]->setPixmap(p);
    }
}

void PloverWindow::entryChosen(const QString& id) {
    if (id == Adaptation) {
        hideInstructions();
        hideResultViews();
        // Both entries stay locked during adaptation; keyPressed opens Fond when adaptation ends.
        disableEntries({Adaptation, Fond});
        phase_ = Phase::Adaptation;
        // keyPressed counts the Enters from here: the first lights the lamps and the second ends
        // adaptation.
        adaptationEnters_ = 0;
        setLights(false);
        showTestPanel();
    } else if (id == Fond) {
        hideInstructions();
        hideResultViews();
        disableEntries({Adaptation, Fond});
        phase_ = Phase::Fond;
        fondChosen_ = true;
        // The logic, the timings and the last click are all cleared before the clock starts, so
        // nothing from an earlier FOND is counted or used as a time.
        logic_.start();
        stimulusMs_.fill(std::nullopt);
        responseMs_.fill(std::nullopt);
        clickMs_.reset();
        setLights(false);
        showTestPanel();
        startClock();
    } else if (id == Histogram) {
        showHistogram();
    } else if (id == Intervals) {
        showIntervals();
    }
}

bool PloverWindow::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && phase_ == Phase::Adaptation) {
        // An Enter outside adaptation falls through and is not taken.
        if (++adaptationEnters_ == 1) {
            setLights(true);
        } else {
            phase_ = Phase::Idle;
            messages().plain(QStringLiteral("Ati terminat adaptarea statica"));
            hideTestPanel();
            setEntryEnabled(Fond, true);
        }
        return true;
    }
    // Once FOND has been chosen, Escape ends the program, whether or not FOND has finished.
    if (key == Qt::Key_Escape && fondChosen_) {
        // Nothing is stored unless FOND came to its end.
        endProgram();
        return true;
    }
    return false;
}

bool PloverWindow::eventFilter(QObject* watched, QEvent* event) {
    // A click on the window or the road is one press of the response button.
    if (event->type() == QEvent::MouseButtonPress && phase_ == Phase::Fond &&
        (watched == this || watched == road_ || watched == lamps_[0] || watched == lamps_[1])) {
        // The click's time is taken before the press is counted, so onTick can use it when the
        // next tick counts that press; the base filter still gets the event.
        clickMs_ = clickSeen();
        logic_.click();
    }
    return TestWindow::eventFilter(watched, event);
}

void PloverWindow::onTick() {
    const quint8 status = tickStatus();
    const bool down = PanelProtocol::isDown(status, ResponseBit);
    // A press counted on this tick, correct or late, is the trial's response: timed when the looks first saw the
    // button down, or when the click came.
    const int q = logic_.stimulus();
    // q is read before the tick because the decision point inside tick() moves on to the next
    // stimulus; a responseTick that changes on this tick belongs to trial q.
    const int responseBefore = q > 0 ? logic_.trials()[size_t(q - 1)].responseTick : 0;
    const TrLogic::Event event = logic_.tick(down);
    // When the button is down on this read, pressSeen gives when the panel reads first saw it;
    // otherwise the last click's time is used.
    if (q > 0 && logic_.trials()[size_t(q - 1)].responseTick != responseBefore)
        responseMs_[size_t(q - 1)] = down ? pressSeen(1, ResponseBit) : clickMs_;
    switch (event) {
    case TrLogic::Event::LightsOff:
        setLights(false);
        break;
    case TrLogic::Event::LightsOn:
        setLights(true);
        // stimulus() is at least 1 here, since the decision point raised q_ before the lights came
        // on.
        stimulusMs_[size_t(logic_.stimulus() - 1)] = stimulusShown(road_);
        break;
    case TrLogic::Event::EquipmentFailure:
        // FOND stops here and nothing is stored.
        stopClocks();
        phase_ = Phase::Done;
        messages().error(QStringLiteral("Aveti probleme cu echipamentul deci nu veti putea face testul"));
        break;
    case TrLogic::Event::Finished:
        finishFond();
        break;
    case TrLogic::Event::None:
        break;
    }
}

void PloverWindow::finishFond() {
    stopClocks();
    phase_ = Phase::Done;
    messages().plain(QStringLiteral("Ati terminat proba"));
    hideTestPanel();
    const TrResults& r = logic_.results();
    // Without a correct reaction there is no mean to class (B2 = 0 would be the best class of a descending slot),
    // and the performance, built on that mean, is no result either.
    const bool measured = r.correct > 0;
    // Two measures go to the class step, the mean in seconds and the performance, both marked
    // unmeasured without a correct reaction; the lambda fills fields 7 to 18 of the record, and
    // trialRows adds one row per trial.
    storeResults(
        {{r.meanSeconds, {}, measured}, {r.performance, {}, measured}},
        [&r](Table& d) {
            d.setInteger(7, TrLogic::Stimuli);
            d.setInteger(8, r.correct);
            d.setInteger(9, r.anticipated);
            d.setInteger(10, r.late);
            d.setInteger(11, r.omitted);
            d.setInteger(12, r.integerMean);
            d.setInteger(13, r.typologyPercents[0]);
            d.setInteger(14, r.typologyPercents[1]);
            d.setInteger(15, r.typologyPercents[2]);
            d.setFloat(16, r.deviation);
            d.setFloat(17, r.meanSeconds);
            d.setFloat(18, r.performance);
        },
        trialRows());
    // Only now can the results be displayed.
    setEntryEnabled(Display, true);
}

std::vector<TrialFile::Row> PloverWindow::trialRows() const {
    std::vector<TrialFile::Row> rows;
    // Every one of the fifty stimuli gets a row, omitted ones included.
    for (int q = 1; q <= TrLogic::Stimuli; ++q) {
        const TrLogic::Trial& t = logic_.trials()[size_t(q - 1)];
        TrialFile::Row r;
        r.trial = q;
        r.phase = QStringLiteral("FOND");
        r.stimulus = QStringLiteral("luminile");
        r.onsetTick = t.lightsTick;
        QStringList kinds;
        if (t.anticipated)
            kinds << QStringLiteral("anticipata");
        if (t.correct)
            kinds << QStringLiteral("corecta");
        if (t.late)
            kinds << QStringLiteral("intarziata");
        if (t.omitted)
            kinds << QStringLiteral("omisa");
        // A trial can carry two classes: a press in the foreperiod and another after the lights
        // give "anticipata+corecta".
        r.classification = kinds.join(QLatin1Char('+'));
        // responseTick is above 0 only for a counted correct or late press, since fondTick_ counts
        // from 1.
        if (t.responseTick > 0) {
            r.response = QStringLiteral("buton");
            r.responseTick = t.responseTick;
        }
        if (t.correct) {
            // Counted, as the test counts it, from the tick before the lights show.
            r.reactionTicks = logic_.reactionTime(q);
            // Ticks times 10 ms: 25 ticks give 250 ms.
            r.reactionMs = logic_.reactionTime(q) * double(TrLogic::PeriodMs);
        }
        r.stimulusMs = stimulusMs_[size_t(q - 1)];
        r.responseMs = responseMs_[size_t(q - 1)];
        rows.push_back(r);
    }
    return rows;
}

QString PloverWindow::subjectName() const {
    // Empty when no subject is set.
    return results().subject() ? results().subject()->name : QString();
}

void PloverWindow::showHistogram() {
    const TrResults& r = logic_.results();
    HistogramData d;
    d.titleLines = {subjectName(),
                    QStringLiteral(" TIMP REACTIE LA APARITIE CULOARE"),
                    QStringLiteral("corecte: %1").arg(r.correct),
                    QStringLiteral("anticipate: %1").arg(r.anticipated),
                    QStringLiteral("intarziate: %1").arg(r.late),
                    QStringLiteral("omisiuni: %1").arg(r.omitted),
                    QStringLiteral("media timpilor de reactie (msec.): %1  in clasa: %2")
                        .arg(r.exactMean, 0, 'f', 3)
                        .arg(classOf(1)),
                    QStringLiteral("coef de performanta: %1").arg(r.performance, 0, 'f', 3),
                    QStringLiteral("abaterea medie patratica: %1").arg(r.deviation, 0, 'f', 2)};
    // All fifty times go to the chart, including the zeros of trials without a correct reaction.
    for (int t : logic_.reactionTimes())
        d.values.push_back(t);
    d.mean = r.integerMean;
    d.deviation = r.deviation;
    d.bottomAxisTitle = QStringLiteral("REACTII CORECTE");
    histogram_->setData(d);
    // viewShown_ tells the print button which view to print.
    viewShown_ = 1;
    showResultView(histogram_, print_);
}

void PloverWindow::showIntervals() {
    intervalView_->setResults(subjectName(), logic_.results());
    viewShown_ = 2;
    showResultView(intervalView_, print_);
}
