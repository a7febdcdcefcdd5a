#pragma once

#include "core/Rmc1Results.h"

#include <QWidget>

#include <array>

class QTableWidget;

// AFISARE's result panel: the grids "STIMULI", "VIGILENTA " and "COEFICIENTII PROBEI", filled from the results and
// the classes the store step gave.
class Rmc1ResultView : public QWidget {
    Q_OBJECT

public:
    explicit Rmc1ResultView(QWidget* parent = nullptr);

    // classes: slot 1 first, 0 for a slot not classed.
    void setResults(const Rmc1Results& r, const std::array<int, Rmc1Results::Slots>& classes);

    QTableWidget* stimuli() const { return stimuli_; }
    QTableWidget* vigilance() const { return vigilance_; }
    QTableWidget* coefficients() const { return coefficients_; }
    // The text of a cell, empty for an empty one.
    static QString cell(const QTableWidget* grid, int row, int column);

private:
    QTableWidget* stimuli_ = nullptr;
    QTableWidget* vigilance_ = nullptr;
    QTableWidget* coefficients_ = nullptr;
};
