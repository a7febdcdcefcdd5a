/*
 * Builds a low frame of small labels from KeyboardPanel::legend: a heading across four grid
 * columns, then the key/meaning pairs set two to a row.
 */
#include "window/PanelLegend.h"

#include "panel/KeyboardPanel.h"

#include <QGridLayout>
#include <QLabel>

PanelLegend::PanelLegend(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("panelLegend"));
    setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(0);
    QFont small = font();
    small.setPointSizeF(7.5);
    auto* heading = new QLabel(QStringLiteral("Panoul de la tastatura (F2 ascunde):"), this);
    heading->setFont(small);
    grid->addWidget(heading, 0, 0, 1, 4);
    int i = 0;
    for (const KeyboardPanel::LegendLine& line : KeyboardPanel::legend()) {
        // The keys are escaped before the bold markup goes around them, so a character such as <
        // in a key name shows as typed.
        auto* keys = new QLabel(QStringLiteral("<b>%1</b>").arg(line.keys.toHtmlEscaped()), this);
        auto* meaning = new QLabel(line.meaning, this);
        keys->setFont(small);
        meaning->setFont(small);
        // Two columns of pairs keep the legend low enough for the bottom line of the window.
        const int row = 1 + i / 2;
        // For example, the fourth line (i = 3) goes on row 2, in columns 2 and 3.
        const int column = (i % 2) * 2;
        grid->addWidget(keys, row, column);
        grid->addWidget(meaning, row, column + 1);
        ++i;
    }
}
