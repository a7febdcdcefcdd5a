#include "chart/ChartAxisTitle.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsSimpleTextItem>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal LargestPoints = 7.5;
constexpr qreal SmallestPoints = 5.5;
constexpr qreal Gap = 2;

// The text on two lines, broken at a blank or after a comma where the longer line comes out shortest; the text
// itself when it has no such place.
QStringList twoLines(const QString& text, const QFontMetricsF& metrics) {
    const QString simple = text.trimmed();
    QStringList best{simple};
    qreal bestWidth = metrics.horizontalAdvance(simple);
    for (int i = 1; i < simple.size(); ++i) {
        const bool blank = simple[i] == QLatin1Char(' ');
        if (!blank && simple[i - 1] != QLatin1Char(','))
            continue;
        const QStringList lines{simple.left(i).trimmed(), simple.mid(blank ? i + 1 : i).trimmed()};
        if (lines[0].isEmpty() || lines[1].isEmpty())
            continue;
        const qreal width = std::max(metrics.horizontalAdvance(lines[0]), metrics.horizontalAdvance(lines[1]));
        if (width < bestWidth) {
            best = lines;
            bestWidth = width;
        }
    }
    return best;
}

} // namespace

ChartAxisTitle::ChartAxisTitle(QChart* chart) : QObject(chart), chart_(chart) {
    marginLeft_ = chart->margins().left();
    connect(chart, &QChart::plotAreaChanged, this, &ChartAxisTitle::place);
}

void ChartAxisTitle::setText(const QString& text) {
    text_ = text;
    place();
}

QStringList ChartAxisTitle::lines() const {
    QStringList out;
    for (const QGraphicsSimpleTextItem* item : items_)
        out << item->text();
    return out;
}

void ChartAxisTitle::place() {
    if (placing_)
        return;
    placing_ = true;
    for (QGraphicsSimpleTextItem* item : items_)
        delete item;
    items_.clear();
    QMargins margins = chart_->margins();
    const QRectF plot = chart_->plotArea();
    if (text_.isEmpty()) {
        margins.setLeft(marginLeft_);
        chart_->setMargins(margins);
        placing_ = false;
        return;
    }
    // Before the first layout the plot has no height: lay the title out for the whole chart, then again.
    const qreal room = plot.height() > 0 ? plot.height() : chart_->size().height();
    QFont font(QStringLiteral("Arial"), 7, QFont::Bold);
    QStringList chosen{text_.trimmed()};
    for (qreal points = LargestPoints; points >= SmallestPoints; points -= 0.5) {
        font.setPointSizeF(points);
        const QFontMetricsF metrics(font);
        const auto fits = [&](const QStringList& lines) {
            for (const QString& l : lines)
                if (metrics.horizontalAdvance(l) > room)
                    return false;
            return true;
        };
        if (fits({text_.trimmed()})) {
            chosen = {text_.trimmed()};
            break;
        }
        chosen = twoLines(text_, metrics);
        if (fits(chosen))
            break;
    }
    const qreal lineHeight = QFontMetricsF(font).height();
    qreal x = marginLeft_;
    for (const QString& line : chosen) {
        auto* item = new QGraphicsSimpleTextItem(line, chart_);
        item->setFont(font);
        item->setRotation(-90); // read upwards, as an axis title is
        const qreal width = item->boundingRect().width();
        // Centred on the plot; a title longer than the plot is high still stays inside the chart.
        const qreal bottom = std::clamp(plot.center().y() + width / 2, width, chart_->size().height());
        item->setPos(x, bottom);
        items_.push_back(item);
        x += lineHeight;
    }
    margins.setLeft(int(std::ceil(marginLeft_ + chosen.size() * lineHeight + Gap)));
    const bool relayout = margins != chart_->margins();
    chart_->setMargins(margins);
    placing_ = false;
    if (relayout && plot.height() <= 0)
        place();
}
