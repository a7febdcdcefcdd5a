#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QChart;
class QGraphicsSimpleTextItem;

// The title of a chart's left axis, drawn by the chart's owner rather than by the axis: the axis cuts a title
// longer than the plot is high ("FRECV. RELATIVA A REAC.."), this one is shown whole, read upwards, on two lines
// (then in a smaller font) when one is not enough. The chart's left margin makes room for it.
class ChartAxisTitle : public QObject {
    Q_OBJECT

public:
    explicit ChartAxisTitle(QChart* chart);

    void setText(const QString& text);
    QString text() const { return text_; }
    // The lines shown, top line of the turned text first; empty for no title.
    QStringList lines() const;

private:
    void place();

    QChart* chart_;
    QString text_;
    std::vector<QGraphicsSimpleTextItem*> items_;
    int marginLeft_ = 0;
    bool placing_ = false;
};
