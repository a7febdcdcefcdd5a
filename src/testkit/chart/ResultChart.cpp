/*
 * Draws a paged reaction-time histogram with Qt Charts. rebuild() clears the chart and recreates,
 * for the current page, the bars, an invisible scatter series that carries the value labels, three
 * horizontal level lines and both axes. The stimulus numbers and the bottom title are free text
 * items; placeBottomTexts positions them whenever the plot area changes, and placeValueLabels
 * hides value labels that would collide. setData returns to page 0. setPage, nextPage and a left
 * click change the page and emit pageChanged. showEvent rebuilds again when the last build was
 * made while hidden.
 */
#include "chart/ResultChart.h"

#include "chart/ChartClearing.h"
#include "chart/ChartPrinting.h"
#include "chart/ChartTitle.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {

// Keeps the legend to the three level lines by hiding the markers of the bars and the label
// carrier.
void hideFromLegend(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

} // namespace

namespace {

constexpr qreal Gap = 3; // between the plot area, the numbers and the title

// Works on a copy of the font, so the caller's font keeps its size.
QFont smallFont(QFont font, qreal points) {
    font.setPointSizeF(points);
    return font;
}

} // namespace

// The bottom title item is created once here; each rebuild only changes its text and visibility.
// Connecting plotAreaChanged makes every resize or relayout move the free text items again.
ResultChart::ResultChart(QWidget* parent) : QChartView(new QChart, parent) {
    setRenderHint(QPainter::Antialiasing);
    QFont titleFont = chart()->titleFont();
    titleFont.setPointSizeF(8.5);
    titleFont.setBold(true);
    chart()->setTitleFont(titleFont);
    chart()->legend()->setAlignment(Qt::AlignRight);
    chart()->setMargins(QMargins(4, 4, 4, 4));
    bottomTitle_ = new QGraphicsSimpleTextItem(chart());
    QFont titleItemFont = smallFont(chart()->titleFont(), 7.5);
    bottomTitle_->setFont(titleItemFont);
    connect(chart(), &QChart::plotAreaChanged, this, &ResultChart::placeBottomTexts);
}

int ResultChart::pageCount() const {
    // Ceiling division with a floor of 1: 0 values give 1 page, 50 give 1, and 51 give 2.
    return std::max<int>(1, int((data_.values.size() + BarsPerPage - 1) / BarsPerPage));
}

void ResultChart::setData(const HistogramData& data) {
    data_ = data;
    page_ = 0;
    rebuild();
}

void ResultChart::setPage(int page) {
    // An out-of-range page is pulled to the first or last page; pageChanged is emitted even when
    // the page does not change.
    page_ = std::clamp(page, 0, pageCount() - 1);
    rebuild();
    emit pageChanged(page_);
}

void ResultChart::nextPage() {
    // Wraps around: with 3 pages, next from index 2 goes back to 0.
    setPage((page_ + 1) % pageCount());
}

void ResultChart::showEvent(QShowEvent* event) {
    QChartView::showEvent(event);
    // Titles laid out while the chart had no size stay cut short; lay them out again at the size shown.
    if (builtHidden_)
        rebuild();
}

void ResultChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        nextPage();
    // The base handler still runs after the page change.
    QChartView::mousePressEvent(event);
}

// Finds the level lines by MeanName, UpperName or LowerName; returns null for other names and
// before the first rebuild.
QLineSeries* ResultChart::line(const QString& name) const {
    for (QLineSeries* l : lines_)
        if (l->name() == name)
            return l;
    return nullptr;
}

QStringList ResultChart::categories() const {
    QStringList out;
    for (const QGraphicsSimpleTextItem* n : numbers_)
        out << n->text();
    return out;
}

QString ResultChart::bottomTitle() const {
    return bottomTitle_->text();
}

void ResultChart::placeBottomTexts() {
    const QRectF plot = chart()->plotArea();
    // Positions come from mapping through the labels series, so nothing is placed before the first
    // rebuild or while the plot area is empty.
    if (numbers_.empty() || !labels_ || plot.isEmpty())
        return;
    placeValueLabels();
    const QFontMetricsF metrics(numbers_.front()->font());
    const qreal height = metrics.height();
    qreal longest = 0;
    for (const QGraphicsSimpleTextItem* n : numbers_)
        longest = std::max(longest, n->boundingRect().width());
    // Where the bars stand too close for every number, every second (third...) one is shown.
    const qreal spacing = numbers_.size() > 1 ? chart()->mapToPosition(QPointF(1, 0), labels_).x() -
                                                    chart()->mapToPosition(QPointF(0, 0), labels_).x()
                                              : plot.width();
    // With a text height of 10 and 4 pixels between bars, ceil(2.5) = 3, so only every third
    // number is shown. A non-positive spacing shows them all.
    const int step = spacing > 0 ? std::max(1, int(std::ceil(height / spacing))) : 1;
    for (size_t i = 0; i < numbers_.size(); ++i) {
        QGraphicsSimpleTextItem* n = numbers_[i];
        const qreal x = chart()->mapToPosition(QPointF(qreal(i), 0), labels_).x();
        const qreal width = n->boundingRect().width();
        // Turned 90 degrees, read upwards, ending just under the axis.
        n->setPos(x - height / 2, plot.bottom() + Gap + width);
        n->setVisible(i % size_t(step) == 0);
    }
    const QRectF title = bottomTitle_->boundingRect();
    // Centred under the plot, one Gap below the longest number.
    bottomTitle_->setPos(plot.center().x() - title.width() / 2, plot.bottom() + 2 * Gap + longest);
}

// A value is written above its bar only where it clears every value already written: on a dense page neighbours
// of equal height would otherwise run together ("2727"). Left to right, so the first bar always has its value.
void ResultChart::placeValueLabels() {
    // Each box is the label's advance plus 2 pixels wide and one line high, standing just above
    // its point. Hidden labels are not recorded, so they never push out later ones.
    const QFontMetricsF metrics(labels_->pointLabelsFont());
    std::vector<QRectF> written;
    const QList<QPointF> points = labels_->points();
    for (int i = 0; i < points.size(); ++i) {
        bool show = points[i].y() != 0; // a stimulus without a reaction: a bar of 0, no label
        if (show) {
            const QPointF at = chart()->mapToPosition(points[i], labels_);
            const QString text = QString::number(points[i].y());
            const qreal width = metrics.horizontalAdvance(text) + 2;
            const QRectF box(at.x() - width / 2, at.y() - metrics.height(), width, metrics.height());
            show = std::none_of(written.begin(), written.end(), [&box](const QRectF& r) { return r.intersects(box); });
            if (show)
                written.push_back(box);
        }
        // Visibility is set for every point on every layout, so a label hidden at one size comes
        // back when there is room again.
        labels_->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, show);
    }
}

bool ResultChart::print(const QString& jobTitle) {
    return ChartPrinting::print(*this, jobTitle);
}

void ResultChart::rebuild() {
    // Recorded so showEvent knows the layout was done at no real size.
    builtHidden_ = !isVisible();
    QChart* c = chart();
    ChartClearing::removeAll(*c);
    lines_.clear();
    // Each rebuild creates new number items, so the old ones are deleted here rather than left on
    // the chart.
    for (QGraphicsSimpleTextItem* n : numbers_)
        delete n;
    numbers_.clear();
    c->setTitle(ChartTitle::html(data_.titleLines));

    const int first = page_ * BarsPerPage;
    // With 120 values, page 2 starts at 100 and holds 20 bars. With no values, count is 0.
    const int count = std::min<int>(BarsPerPage, int(data_.values.size()) - first);

    auto* barSeries = new QBarSeries;
    bars_ = new QBarSet(QString());
    bars_->setColor(QColor(200, 40, 40));
    bars_->setBorderColor(QColor(120, 0, 0));
    labels_ = new QScatterSeries;
    labels_->setMarkerSize(1);
    labels_->setColor(Qt::transparent);
    labels_->setBorderColor(Qt::transparent);
    labels_->setPointLabelsFormat(QStringLiteral("@yPoint"));
    labels_->setPointLabelsClipping(false);
    QFont labelFont = labels_->pointLabelsFont();
    labelFont.setPointSizeF(7);
    labels_->setPointLabelsFont(labelFont);

    QStringList categories;
    // The y range starts by covering 0, at least 1, and both deviation lines, then widens to every
    // bar. With mean 30 and deviation 10 it starts at 0 to 35.
    double top = std::max(1.0, data_.mean + data_.deviation / 2);
    double bottom = std::min(0.0, data_.mean - data_.deviation / 2);
    for (int i = 0; i < count; ++i) {
        const double v = data_.values[size_t(first + i)];
        *bars_ << v;
        // The scatter x equals the bar's category index, so each label sits on top of its bar.
        labels_->append(i, v);
        categories << QString::number(first + i + 1);
        top = std::max(top, v);
        bottom = std::min(bottom, v);
    }
    barSeries->append(bars_);
    barSeries->setBarWidth(0.6);
    c->addSeries(barSeries);
    c->addSeries(labels_);
    labels_->setPointLabelsVisible(true);
    // Zero bars lose their label at once; placeValueLabels applies the same rule again when the
    // plot is laid out.
    for (int i = 0; i < count; ++i)
        if (data_.values[size_t(first + i)] == 0) // a stimulus without a reaction: a bar of 0, no label
            labels_->setPointConfiguration(i, QXYSeries::PointConfiguration::LabelVisibility, false);

    const struct {
        const QString& name;
        double y;
        QColor color;
    } levels[] = {{MeanName, data_.mean, QColor(0, 90, 200)},
                  {UpperName, data_.mean + data_.deviation / 2, QColor(0, 150, 60)},
                  {LowerName, data_.mean - data_.deviation / 2, QColor(200, 120, 0)}};
    for (const auto& level : levels) {
        auto* l = new QLineSeries;
        l->setName(level.name);
        QPen pen(level.color);
        pen.setWidth(2);
        l->setPen(pen);
        // Without bars the lines get no points but still appear in the legend.
        if (count > 0) {
            // Each line spans from the centre of the first bar to the centre of the last bar on
            // the page.
            l->append(0, level.y);
            l->append(count - 1, level.y);
        }
        c->addSeries(l);
        lines_.push_back(l);
    }

    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setLabelsVisible(false);
    auto* y = new QValueAxis;
    // The extra 10 percent leaves room above the tallest bar for its value; applyNiceNumbers may
    // widen the range further.
    y->setRange(bottom, top * 1.1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(data_.leftAxisTitle);
    QFont axisFont = x->labelsFont();
    axisFont.setPointSizeF(7);
    x->setLabelsFont(axisFont);
    y->setLabelsFont(axisFont);
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);
    // All series, the label carrier included, use both axes, so scatter x = i maps to the same
    // category position as bar i.
    for (QAbstractSeries* s : c->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    hideFromLegend(c, barSeries);
    hideFromLegend(c, labels_);

    const QFont numberFont = smallFont(x->labelsFont(), 7);
    qreal longest = 0;
    for (const QString& number : categories) {
        auto* n = new QGraphicsSimpleTextItem(number, c);
        n->setFont(numberFont);
        n->setRotation(-90);
        numbers_.push_back(n);
        longest = std::max(longest, n->boundingRect().width());
    }
    bottomTitle_->setText(data_.bottomAxisTitle);
    bottomTitle_->setVisible(!data_.bottomAxisTitle.isEmpty());
    // Reserves the bottom margin for three gaps, the longest turned number and the title. With Gap
    // 3, a longest number of 15 and a title 12 high, the margin is 36.
    const qreal below =
        3 * Gap + longest + (data_.bottomAxisTitle.isEmpty() ? 0 : bottomTitle_->boundingRect().height());
    c->setMargins(QMargins(4, 4, 4, int(std::ceil(below))));
    placeBottomTexts();
}
