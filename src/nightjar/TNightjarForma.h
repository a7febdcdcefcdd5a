#pragma once

#include "core/CoefficientSample.h"
#include "core/NormCoefficient.h"
#include "core/NormProposal.h"

#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QChartView;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

// Nightjar's window: a coefficient, a period and a group chosen; AFISEAZA shows the distribution of the values stored
// for them with the thresholds in force and the proposed ones, and how many values each class would gain or lose;
// APLICA writes the proposed thresholds into the norm table (after a question, its previous state kept in a dated
// copy); REVENIRE puts back the most recent copy; TIPARIRE prints the chart and the tables.
class TNightjarForma : public QWidget {
    Q_OBJECT

public:
    explicit TNightjarForma(const QString& dataDir, QWidget* parent = nullptr);

    void afiseaza();
    void aplica();
    void revenire();
    void tiparire();

private:
    const NormCoefficient& chosen() const;
    SampleFilter filter() const;
    QString periodText() const;
    QString groupText() const;
    void forgetShown();
    void drawChart();
    void fillTables();
    // Reads the thresholds in force again after the norm table changed.
    void reloadCurrent();

    QString dataDir_;
    QComboBox* coefficient_;
    QCheckBox* allTime_;
    QDateEdit* from_;
    QDateEdit* to_;
    QComboBox* group_;
    QPushButton* afiseaza_;
    QPushButton* aplica_;
    QPushButton* revenire_;
    QPushButton* tiparire_;
    QLabel* sample_;
    QChartView* chart_;
    QTableWidget* thresholds_;
    QTableWidget* classes_;

    // What AFISEAZA showed: APLICA and TIPARIRE act on it, never on choices made since.
    struct Shown {
        NormCoefficient coefficient;
        QString period;
        QString group;
        std::vector<double> values;
        ClassScale::Thresholds current{};
        std::optional<ClassScale::Thresholds> proposed;
    };
    std::optional<Shown> shown_;
};
