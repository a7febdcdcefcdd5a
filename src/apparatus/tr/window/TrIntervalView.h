#pragma once

#include "core/TrResults.h"

#include <QWidget>

class QChartView;

// The TR test's second result view: the reaction times by interval (upper chart) and their typology (lower chart),
// both as step-shaped areas.
class TrIntervalView : public QWidget {
    Q_OBJECT

public:
    explicit TrIntervalView(QWidget* parent = nullptr);
    void setResults(const QString& subjectName, const TrResults& results);

    QChartView* intervals() const { return intervals_; }
    QChartView* typology() const { return typology_; }
    // Upper chart, then lower chart, as two print jobs.
    bool print();

private:
    QChartView* intervals_;
    QChartView* typology_;
};
