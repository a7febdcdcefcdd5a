#pragma once

#include "core/NormProposal.h"

#include <QString>

class QTextDocument;

// What the printed calibration says under its chart: the coefficient, the period and group, the number of values,
// the thresholds now and proposed, and for each class how many of the period's values would leave it.
struct NormReport {
    QString coefficient; // its label
    QString period;
    QString group;
    int values = 0;
    ClassScale::Thresholds current{};
    ClassScale::Thresholds proposed{};
    NormProposal::Reclassing reclassing;

    // A document of plain tables, for the print service.
    void fill(QTextDocument& document) const;
    QString title() const;
};
