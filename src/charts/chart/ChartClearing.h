#pragma once

class QChart;

// Empties a chart for drawing again: every series and every axis removed and deleted. The chart only lets go of
// an axis it removes, so an axis not deleted here would stay behind at each redraw.
namespace ChartClearing {
void removeAll(QChart& chart);
}
