/*
 * Removes every series from a chart, then removes and deletes each of its axes.
 */
#include "chart/ChartClearing.h"

#include <QAbstractAxis>
#include <QChart>

namespace ChartClearing {

void removeAll(QChart& chart) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
}

} // namespace ChartClearing
