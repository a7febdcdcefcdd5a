#pragma once

#include "core/CirculatieResults.h"

#include <QWidget>

#include <array>

class QTableWidget;

// AFISARE: the track grid, the circle grid and the coefficient grid with their classes.
class CirculatieResultView : public QWidget {
    Q_OBJECT

public:
    struct TrackRow {
        int passes; // less the one the track starts with
        int stops;
        double stopTime;
        int early;
        int wrong;
    };

    explicit CirculatieResultView(QWidget* parent = nullptr);

    // classes by slot: A3, B1, B4, B5, C4, C6.
    void setResults(const std::array<TrackRow, 6>& tracks, const CirculatieResults& r,
                    const std::array<int, 6>& classes);

    QTableWidget* trackGrid() const { return tracks_; }
    QTableWidget* circleGrid() const { return circles_; }
    QTableWidget* coefficientGrid() const { return coefficients_; }

private:
    QTableWidget* tracks_;
    QTableWidget* circles_;
    QTableWidget* coefficients_;
};
