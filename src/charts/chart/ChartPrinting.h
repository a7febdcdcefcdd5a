#pragma once

#include <QString>

class QChartView;
class QTextDocument;

namespace ChartPrinting {

enum class Layout {
    AsShown,    // the chart as it is on the screen, scaled to the page
    PageShaped, // laid out anew in the page's proportions: for charts that share a window and are short there
};

// Prints the chart, filling the page inside margins of 5 percent on each side, through the print service (the
// print dialog in the programs). False when the user cancelled or nothing was printed.
bool print(QChartView& view, const QString& title, Layout layout = Layout::AsShown);

// Prints, in one landscape job, the chart (as shown, or laid out in the page's shape) filling the first page and then
// the document (tables, figures that go with the chart) on the pages after it. False when the user cancelled or nothing
// was printed.
bool printWithDocument(QChartView& view, const QString& title, const QTextDocument& document,
                       Layout layout = Layout::AsShown);

} // namespace ChartPrinting
