/*
 * Draws the TR interval results as two charts stacked in one widget. The upper chart is a stepped
 * histogram of the correct reactions per interval, each interval in its own colour; the lower one
 * shows the three typology shares as bands. setResults clears both charts and rebuilds them from a
 * TrResults, adding each chart's series before setAxes, which attaches axes only to series already
 * present. print() sends both charts to the printer.
 */
#include "TrIntervalView.h"

#include "chart/ChartAxisTitle.h"
#include "chart/ChartClearing.h"
#include "chart/ChartPrinting.h"
#include "chart/ChartTitle.h"
#include "core/TrLogic.h"
#include "domain/StoredColour.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

QChartView* makeView(QWidget* parent, const char* name) {
    auto* view = new QChartView(new QChart, parent);
    view->chart()->setMargins(QMargins(4, 4, 4, 4));
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->chart()->legend()->hide();
    QFont f(QStringLiteral("Arial"), 8, QFont::Bold);
    view->chart()->setTitleFont(f);
    // setAxes finds this title by type among the chart's children and uses it for the left axis
    // title.
    new ChartAxisTitle(view->chart());
    return view;
}

// A flat-topped area from x = from to x = to at height y.
void addStep(QChart* chart, int from, int to, double y, const QColor& colour) {
    auto* area = new QAreaSeries;
    // The area does not own the line it spans: as its child, the line goes with it.
    auto* upper = new QLineSeries(area);
    // One point at each whole x from from to to, all at height y, gives a flat top over that span.
    for (int x = from; x <= to; ++x)
        upper->append(x, y);
    area->setUpperSeries(upper);
    area->setColor(colour);
    area->setBorderColor(colour.darker(140));
    chart->addSeries(area);
}

void setAxes(QChart* chart, const QString& bottom, const QString& left, double xMin, double xMax) {
    // Two charts share the window's height: small axis titles keep them whole.
    const QFont titleFont(QStringLiteral("Arial"), 7, QFont::Bold);
    auto* x = new QValueAxis;
    x->setTitleFont(titleFont);
    x->setTitleText(bottom);
    x->setRange(xMin, xMax);
    x->setLabelFormat(QStringLiteral("%d"));
    auto* y = new QValueAxis;
    // Two charts share the window's height, too little for the axis to show these titles whole.
    chart->findChild<ChartAxisTitle*>()->setText(left);
    y->setRange(0, 100);
    y->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    // Only series already in the chart get these axes, so the steps must be added first.
    for (QAbstractSeries* s : chart->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

} // namespace

TrIntervalView::TrIntervalView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("histogramaIntervale"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    intervals_ = makeView(this, "graficIntervale");
    typology_ = makeView(this, "graficTipologie");
    layout->addWidget(intervals_);
    layout->addWidget(typology_);
}

void TrIntervalView::setResults(const QString& name, const TrResults& r) {
    QChart* upper = intervals_->chart();
    // Clearing first keeps a second call from stacking new series on the old ones.
    ChartClearing::removeAll(*upper);
    upper->setTitle(ChartTitle::html({name, QStringLiteral(" TIMP REACTIE LA APARITIE CULOARE (PE INTERVALE)")}));
    const int m = r.minimum, w = r.intervalWidth;
    // Interval i spans minimum + i * width up to the next bound: with minimum 20 and width 3, the
    // third interval (i = 2) runs from 26 to 29, at its percent of the correct reactions.
    for (int i = 0; i < int(r.intervalPercents.size()); ++i)
        addStep(upper, m + i * w, m + (i + 1) * w, r.intervalPercents[size_t(i)],
                storedColour(TrLogic::intervalColour(i + 1)));
    // With no intervals or a zero width, the max guards still give a range one wide; seven
    // intervals from 20 by 3 give last = 41 and an axis from 19 to 42.
    const int last = m + std::max(1, int(r.intervalPercents.size())) * std::max(w, 1);
    setAxes(upper, QStringLiteral("TIMPI DE REACTIE (ss)"), QStringLiteral("FRECV.  RELATIVA A REACTIILOR CORECTE (%)"),
            std::max(0, m - 1), last + 1);

    QChart* lower = typology_->chart();
    ChartClearing::removeAll(*lower);
    const auto& t = r.typologyPercents;
    lower->setTitle(ChartTitle::html(
        {name, QStringLiteral(" TIPOLOGIA TIMPILOR DE REACTIE LA APARITIE CULOARE"),
         QStringLiteral("anticipativ: %1;  normal: %2;  intarziat: %3").arg(t[0]).arg(t[1]).arg(t[2])}));
    // The bands 1 to 22, 22 to 32 and 32 to 50 match the bounds TrLogic::compute uses to class the
    // times.
    addStep(lower, 1, 22, t[0], Qt::red);
    addStep(lower, 22, 32, t[1], Qt::green);
    addStep(lower, 32, 50, t[2], Qt::yellow);
    setAxes(lower, QStringLiteral("TIMPI DE REACTIE (ss)"), QStringLiteral("PROC.  ANTICIPATIV,NORMAL,INTARZIAT"), 0,
            50);
}

bool TrIntervalView::print() {
    const bool upper =
        ChartPrinting::print(*intervals_, QStringLiteral("TIMP REACTIE LA APARITIE CULOARE (PE INTERVALE)"),
                             ChartPrinting::Layout::PageShaped);
    const bool lower =
        ChartPrinting::print(*typology_, QStringLiteral("TIPOLOGIA TIMPILOR DE REACTIE LA APARITIE CULOARE"),
                             ChartPrinting::Layout::PageShaped);
    // Both charts are printed even if the first fails; the result is true only when both print.
    return upper && lower;
}
