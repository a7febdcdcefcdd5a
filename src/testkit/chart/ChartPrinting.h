#pragma once

#include <QString>

class QChartView;

namespace ChartPrinting {

// Prints the chart as it is shown, filling the page inside margins of 5 percent on each side, through the print
// service (the print dialog in the programs). False when the user cancelled or nothing was printed.
bool print(QChartView& view, const QString& title);

} // namespace ChartPrinting
