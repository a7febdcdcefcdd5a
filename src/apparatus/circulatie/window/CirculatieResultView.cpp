/*
 * Builds the AFISARE page as three read-only grids: tracks on top, then circles and coefficients
 * side by side. The constructor writes only the headings and row labels; setResults fills the
 * value cells and sums the six track rows into TOTAL. After each fill every grid is resized to
 * exactly its cells. It has no headers, no scroll bars and no stretch in the layout, so a grid
 * left at the wrong size would cut off cells.
 */
#include "CirculatieResultView.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// Headers are hidden, so every label lives in the cells. Editing, selection and both scroll bars
// are off, which means only fit() decides how much of the grid is visible. The parent takes
// ownership of the widget.
QTableWidget* grid(const char* name, int rows, int columns, QWidget* parent) {
    auto* g = new QTableWidget(rows, columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return g;
}

// Each call makes a new item, and setItem deletes any item already in that cell. Calling
// setResults a second time therefore overwrites the values instead of piling them up.
void put(QTableWidget* g, int row, int column, const QString& text) {
    g->setItem(row, column, new QTableWidgetItem(text));
}

// Just the size of its cells.
void fit(QTableWidget* g) {
    g->resizeColumnsToContents();
    g->resizeRowsToContents();
    // Width is the frame on both sides plus every column; for example, a frame of 1 with columns
    // of 80 and 60 gives 142. Height is worked out the same way from the rows.
    int w = 2 * g->frameWidth();
    for (int c = 0; c < g->columnCount(); ++c)
        w += g->columnWidth(c);
    int h = 2 * g->frameWidth();
    for (int r = 0; r < g->rowCount(); ++r)
        h += g->rowHeight(r);
    g->setFixedSize(w, h);
}

// Always prints exactly `decimals` digits after the point; for example, fixed(1.5, 3) gives
// "1.500".
QString fixed(double v, int decimals) {
    return QString::number(v, 'f', decimals);
}
} // namespace

CirculatieResultView::CirculatieResultView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Rezultate"));
    // Row counts: tracks has a heading row, six track rows and TOTAL; circles has a heading row
    // and seven values; coefficients has a heading row and six coefficients, with columns for
    // label, value and class.
    tracks_ = grid("gridPiste", 8, 6, this);
    circles_ = grid("gridCercuri", 8, 2, this);
    coefficients_ = grid("gridCoeficienti", 7, 3, this);
    const QStringList trackHead{QStringLiteral("Numar pista"),      QStringLiteral("Numar treceri"),
                                QStringLiteral("Numar opriri"),     QStringLiteral("Timp oprire(sec)"),
                                QStringLiteral("Numar anticipate"), QStringLiteral("Numar substitutii")};
    for (int c = 0; c < 6; ++c)
        put(tracks_, 0, c, trackHead[c]);
    for (int k = 1; k <= 6; ++k)
        put(tracks_, k, 0, QStringLiteral("Pista %1").arg(k));
    put(tracks_, 7, 0, QStringLiteral("TOTAL"));
    const QStringList circleRows{QStringLiteral("Tip marime"),
                                 QStringLiteral("Erori de succesiune"),
                                 QStringLiteral("Nr aprinderi cerc stanga"),
                                 QStringLiteral("Nr aprinderi cerc dreapta"),
                                 QStringLiteral("Nr apasari cerc stanga"),
                                 QStringLiteral("Nr apasari cerc dreapta"),
                                 QStringLiteral("Timp reactie cerc stanga"),
                                 QStringLiteral("Timp reactie cerc dreapta")};
    for (int r = 0; r < circleRows.size(); ++r)
        put(circles_, r, 0, circleRows[r]);
    put(circles_, 0, 1, QStringLiteral("Total"));
    const QStringList coefficientRows{QStringLiteral("Tip coeficient"),
                                      QStringLiteral("Coef. adaptare"),
                                      QStringLiteral("Coef. efic. perceptiv motorie"),
                                      QStringLiteral("Coef. de performanta "),
                                      QStringLiteral("Coef. presiune timp"),
                                      QStringLiteral("Coef. inspectie camp perceptiv"),
                                      QStringLiteral("Timp reactie util")};
    for (int r = 0; r < coefficientRows.size(); ++r)
        put(coefficients_, r, 0, coefficientRows[r]);
    put(coefficients_, 0, 1, QStringLiteral("Coeficientii probei"));
    put(coefficients_, 0, 2, QStringLiteral("Clasa"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(24);
    column->addWidget(tracks_, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    row->addWidget(circles_, 0, Qt::AlignTop);
    row->addWidget(coefficients_, 0, Qt::AlignTop);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();
    // This first fit sizes the grids to their labels alone. setResults fits them again once wider
    // numbers arrive.
    for (QTableWidget* g : {tracks_, circles_, coefficients_})
        fit(g);
}

void CirculatieResultView::setResults(const std::array<TrackRow, 6>& tracks, const CirculatieResults& r,
                                      const std::array<int, 6>& classes) {
    // Starts at zero and collects the five columns across all six tracks for the TOTAL row. Each
    // track shows its stop time to three decimals, while the total shows two.
    TrackRow total{0, 0, 0, 0, 0};
    for (int k = 1; k <= 6; ++k) {
        const TrackRow& t = tracks[size_t(k - 1)];
        put(tracks_, k, 1, QString::number(t.passes));
        put(tracks_, k, 2, QString::number(t.stops));
        put(tracks_, k, 3, fixed(t.stopTime, 3));
        put(tracks_, k, 4, QString::number(t.early));
        put(tracks_, k, 5, QString::number(t.wrong));
        total.passes += t.passes;
        total.stops += t.stops;
        total.stopTime += t.stopTime;
        total.early += t.early;
        total.wrong += t.wrong;
    }
    put(tracks_, 7, 1, QString::number(total.passes));
    put(tracks_, 7, 2, QString::number(total.stops));
    put(tracks_, 7, 3, fixed(total.stopTime, 2));
    put(tracks_, 7, 4, QString::number(total.early));
    put(tracks_, 7, 5, QString::number(total.wrong));

    // These go into rows 1 to 7 in the same order as circleRows, so the two lists must change
    // together.
    const QStringList circleValues{QString::number(r.outOfOrder),
                                   QString::number(r.leftLightings),
                                   QString::number(r.rightLightings),
                                   QString::number(r.leftAnswers),
                                   QString::number(r.rightAnswers),
                                   fixed(r.leftSum, 2),
                                   fixed(r.rightSum, 2)};
    for (int i = 0; i < circleValues.size(); ++i)
        put(circles_, i + 1, 1, circleValues[i]);

    // The grid's own order: A3, B1, B5, C4, C6, then B4; classes are by slot (A3, B1, B4, B5, C4, C6).
    const std::array<std::pair<double, int>, 6> rows{{{r.a3, classes[0]},
                                                      {r.b1, classes[1]},
                                                      {r.b5, classes[3]},
                                                      {r.c4, classes[4]},
                                                      {r.c6, classes[5]},
                                                      {r.b4, classes[2]}}};
    // Row i+1 gets the value to two decimals and the class as a whole number. For example, i = 2
    // puts B5 with classes[3].
    for (size_t i = 0; i < rows.size(); ++i) {
        put(coefficients_, int(i) + 1, 1, fixed(rows[i].first, 2));
        put(coefficients_, int(i) + 1, 2, QString::number(rows[i].second));
    }
    // The cell widths change with the new numbers, so each grid is resized again.
    for (QTableWidget* g : {tracks_, circles_, coefficients_})
        fit(g);
}
