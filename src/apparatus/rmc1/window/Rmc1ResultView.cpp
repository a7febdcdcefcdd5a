/*
 * Builds three result grids, each under a bold caption in one column, and fills them from an
 * Rmc1Results and a class per slot. The constructor creates the grids once with fixed row and
 * column counts. setResults clears their contents, writes every row as text, then shrinks each
 * grid to exactly its cells. The anonymous helpers set up a caption and grid, write cells and
 * format numbers, while cell reads a cell back as text.
 */
#include "Rmc1ResultView.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Adds the caption and then the grid to the column, so each grid sits under its title in the order
// of the calls. With hidden headers and no editing, selection or focus, it is a read-only table of
// text cells.
QTableWidget* grid(QVBoxLayout* column, const QString& title, const QString& objectName, int rows, int columns) {
    auto* caption = new QLabel(title);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    column->addWidget(caption);
    auto* g = new QTableWidget(rows, columns);
    g->setObjectName(objectName);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Columns fit their contents but are never narrower than 110 pixels.
    g->horizontalHeader()->setMinimumSectionSize(110);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(g);
    return g;
}

// Each call gives the grid a new item, which replaces any item already at that cell.
void set(QTableWidget* g, int row, int column, const QString& text) {
    g->setItem(row, column, new QTableWidgetItem(text));
}

// Fills one cell per text from column 0 on; cells past the last text keep what they had, which
// after clearContents is nothing.
void setRow(QTableWidget* g, int row, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c)
        set(g, row, c, texts[c]);
}

QString n(int v) {
    return QString::number(v);
}

// Fixed-point text with two decimals unless told otherwise: 1.23456 gives "1.23", and with four
// decimals it gives "1.2346".
QString fixed(double v, int decimals = 2) {
    return QString::number(v, 'f', decimals);
}

// Just the size of its cells, so the grid never scrolls and no empty band runs beside it.
void fitSize(QTableWidget* g) {
    g->resizeColumnsToContents();
    // The frame is counted on both sides, so w and h start at twice its width. The headers are
    // hidden, so only cells add to the size: a frame of 1 with columns of 110 and 120 gives a
    // width of 232.
    int w = 2 * g->frameWidth(), h = w;
    for (int c = 0; c < g->columnCount(); ++c)
        w += g->columnWidth(c);
    for (int r = 0; r < g->rowCount(); ++r)
        h += g->rowHeight(r);
    g->setFixedSize(w, h);
}

} // namespace

Rmc1ResultView::Rmc1ResultView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanelRezultate"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 12);
    stimuli_ = grid(column, QStringLiteral("STIMULI"), QStringLiteral("GridStimuli"), 7, 4);
    vigilance_ = grid(column, QStringLiteral("VIGILENTA "), QStringLiteral("GridVigilenta"), 7, 5);
    coefficients_ = grid(column, QStringLiteral("COEFICIENTII PROBEI"), QStringLiteral("GridCoeficienti"), 12, 3);
    column->addStretch(1);
}

QString Rmc1ResultView::cell(const QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    // item() gives null for a cell that was never set or was cleared, and also for one outside the
    // grid.
    return item ? item->text() : QString();
}

void Rmc1ResultView::setResults(const Rmc1Results& r, const std::array<int, Rmc1Results::Slots>& classes) {
    // clearContents drops the items but keeps the rows and columns, so a second call shows nothing
    // left over from the first.
    for (QTableWidget* g : {stimuli_, vigilance_, coefficients_})
        g->clearContents();

    const Rmc1Results::Exercise& e = r.exercise;
    // Rows 2 and 5 are header rows inside the grid, because the exercise, the two speeds and
    // autotempo report different columns.
    setRow(stimuli_, 0, {"Tip proba", "NrStimuli ef.", "Eronate", "Timp lucru (sec.)"});
    setRow(stimuli_, 1, {"Exercitiu", n(e.stimuli), n(e.wrong), fixed(e.workingTime)});
    setRow(stimuli_, 2, {QString(), "Corecte", "Eronate", "Omise"});
    setRow(stimuli_, 3, {"Viteza 1", n(r.speed1.rightLamp), n(r.speed1.wrong), n(r.speed1.omitted)});
    setRow(stimuli_, 4, {"Viteza 2", n(r.speed2.rightLamp), n(r.speed2.wrong), n(r.speed2.omitted)});
    setRow(stimuli_, 5, {QString(), "Corecte", "Eronate", "Timp lucru (sec.)"});
    setRow(stimuli_, 6, {"Autotempo", n(r.autotempo.rightLamp), n(r.autotempo.wrong), fixed(r.autotempo.total)});

    setRow(vigilance_, 0, {"Tip proba", "Viteza1", "Viteza 2", "Autotempo", "Total"});
    // Rows follow from row 1 in the order vigilanceRows gives them. A row without an autotempo
    // value leaves that cell empty.
    int row = 1;
    for (const Rmc1Results::VigilanceRow& v : r.vigilanceRows()) {
        setRow(vigilance_, row++,
               {v.label, n(v.speed1), n(v.speed2), v.autotempo ? n(*v.autotempo) : QString(), n(v.total)});
    }

    setRow(coefficients_, 0, {"Tip coeficient", QString(), "Clasa"});
    // Slot s goes to row s + 1, with its class from classes[s]. B4 is shown with four decimals and
    // every other slot with two.
    for (int s = 0; s < Rmc1Results::B6; ++s) {
        const auto slot = Rmc1Results::Slot(s);
        setRow(coefficients_, s + 1,
               {Rmc1Results::slotLabel(slot), fixed(r.coefficients[size_t(s)].value, slot == Rmc1Results::B4 ? 4 : 2),
                n(classes[size_t(s)])});
    }
    setRow(coefficients_, 10, {"Abaterea std.", fixed(r.deviation), QString()});
    // B6 comes last, after the deviation row. Its value is the autotempo total, not an entry of
    // coefficients.
    setRow(coefficients_, 11,
           {Rmc1Results::slotLabel(Rmc1Results::B6), fixed(r.autotempo.total), n(classes[Rmc1Results::B6])});

    // Sizing comes after filling because fitSize measures the columns from their contents.
    for (QTableWidget* g : {stimuli_, vigilance_, coefficients_})
        fitSize(g);
}
