/*
 * A reaction-time example window built on TestWindow, with a round light and a histogram chart.
 * The adaptation entry is driven by the Enter key alone. The FOND entry starts ReactionCore and
 * the clock, and each tick passes the panel status to the core, whose event switches the light or
 * ends the test. On the end, the core's figures are stored into fixed table columns and can be
 * shown as a histogram.
 */
#include "ExampleWindow.h"

#include "chart/ResultChart.h"
#include "tables/Table.h"
#include "ui/Messages.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The plover profile with only its title replaced.
TestProfile exampleProfile() {
    TestProfile p = TestProfile::plover();
    p.title = QStringLiteral("EXEMPLU: TIMP DE REACTIE LA APRINDEREA UNEI LUMINI");
    return p;
}

} // namespace

// onTick is connected once for the window's life; it only runs while startClock has the clock
// going.
ExampleWindow::ExampleWindow(std::unique_ptr<PanelPort> panel, Options options, QWidget* parent)
    : TestWindow(exampleProfile(), std::move(panel), std::move(options), parent) {
    auto* testPanel = new QWidget;
    testPanel->setObjectName(QStringLiteral("PanelTest"));
    auto* layout = new QVBoxLayout(testPanel);
    light_ = new QLabel(testPanel);
    light_->setObjectName(QStringLiteral("lumina"));
    light_->setFixedSize(160, 160);
    layout->addWidget(light_, 0, Qt::AlignCenter);
    setTestPanel(testPanel);
    setLight(false);

    chart_ = new ResultChart;
    chart_->setObjectName(QStringLiteral("histograma"));
    addResultView(chart_);
    print_ = addPrintButton(QStringLiteral("ButonTipareste"));
    connect(print_, &QPushButton::clicked, this,
            [this] { chart_->print(QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE")); });

    setEntryEnabled(QStringLiteral("menuHistogramaIntervale"), false); // the example has one view only
    connect(&clock(), &TestClock::tick, this, &ExampleWindow::onTick);
}

// A 160 px label with an 80 px radius draws as a circle; the "aprins" property exposes the light's
// state without reading the style sheet.
void ExampleWindow::setLight(bool on) {
    light_->setStyleSheet(QStringLiteral("background-color: %1; border: 3px solid #333; border-radius: 80px;")
                              .arg(on ? QStringLiteral("#e02020") : QStringLiteral("#777")));
    light_->setProperty("aprins", on);
}

void ExampleWindow::entryChosen(const QString& id) {
    if (id == QLatin1String("menuAdaptare")) {
        // Both phase entries are disabled so neither phase can be started again while one runs.
        disableEntries({QStringLiteral("menuAdaptare"), QStringLiteral("menuFond")});
        hideResultViews();
        hideInstructions();
        setLight(false);
        showTestPanel();
        phase_ = Phase::Adaptation;
        adaptationSteps_ = 0;
    } else if (id == QLatin1String("menuFond")) {
        disableEntries({QStringLiteral("menuAdaptare"), QStringLiteral("menuFond")});
        hideResultViews();
        hideInstructions();
        setLight(false);
        // The core is started before startClock, so the first tick reaches a started core.
        core_.start();
        phase_ = Phase::Fond;
        showTestPanel();
        startClock();
    } else if (id == QLatin1String("menuHistograma")) {
        showHistogram();
    }
}

bool ExampleWindow::keyPressed(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && phase_ == Phase::Adaptation) {
        // The first Enter lights the lamp (steps 0 → 1); the second (1 → 2) ends adaptation and
        // enables FOND. Later Enters fall through because phase_ is then Idle.
        if (++adaptationSteps_ == 1) {
            setLight(true);
        } else {
            phase_ = Phase::Idle;
            messages().plain(QStringLiteral("Ati terminat adaptarea statica"));
            hideTestPanel();
            setEntryEnabled(QStringLiteral("menuFond"), true);
        }
        return true;
    }
    if (key == Qt::Key_Escape && phase_ == Phase::Fond) {
        endProgram(); // nothing is stored before FOND ends
        return true;
    }
    return false;
}

void ExampleWindow::onTick() {
    // Each tick yields at most one event from the core.
    switch (core_.tick(tickStatus())) {
    case ReactionCore::Event::LightOn:
        setLight(true);
        break;
    case ReactionCore::Event::LightOff:
        setLight(false);
        break;
    case ReactionCore::Event::Finished:
        finishFond();
        break;
    case ReactionCore::Event::None:
        break;
    }
}

void ExampleWindow::finishFond() {
    // The clocks stop first, so no tick reaches onTick while the message box waits.
    stopClocks();
    setLight(false);
    phase_ = Phase::Done;
    messages().plain(QStringLiteral("Ati terminat proba"));
    hideTestPanel();
    const ReactionCore& c = core_;
    // The mean in seconds and the performance are the stored results; the lambda fills the fixed
    // table columns, with column 10 always 0.
    storeResults({{c.meanSeconds(), {}}, {c.performance(), {}}}, [&c](Table& d) {
        d.setInteger(7, ReactionCore::Stimuli);
        d.setInteger(8, c.correct());
        d.setInteger(9, c.anticipated());
        d.setInteger(10, 0);
        d.setInteger(11, c.omitted());
        d.setInteger(12, std::lround(c.meanTicks()));
        d.setFloat(16, c.deviation());
        d.setFloat(17, c.meanSeconds());
        d.setFloat(18, c.performance());
    });
    // Display is enabled only once the results are stored.
    setEntryEnabled(QStringLiteral("menuAfisare"), true);
}

void ExampleWindow::showHistogram() {
    const ReactionCore& c = core_;
    HistogramData d;
    // The name line is empty when no subject is set. The mean and the performance are printed to
    // three decimals, each beside its class.
    d.titleLines = {
        results().subject() ? results().subject()->name : QString(),
        QStringLiteral(" EXEMPLU: TIMP DE REACTIE"),
        QStringLiteral("corecte: %1").arg(c.correct()),
        QStringLiteral("anticipate: %1").arg(c.anticipated()),
        QStringLiteral("omisiuni: %1").arg(c.omitted()),
        QStringLiteral("media timpilor de reactie (ss): %1  in clasa: %2")
            .arg(c.meanTicks(), 0, 'f', 3)
            .arg(classOf(1)),
        QStringLiteral("coef de performanta: %1  in clasa: %2").arg(c.performance(), 0, 'f', 3).arg(classOf(2))};
    for (int t : c.reactionTimes())
        d.values.push_back(t);
    // The chart's mean is rounded to whole ticks, e.g. 12.5 → 13.
    d.mean = std::round(c.meanTicks());
    d.deviation = c.deviation();
    d.bottomAxisTitle = QStringLiteral("REACTII CORECTE");
    chart_->setData(d);
    showResultView(chart_, print_);
}
