#pragma once

#include "domain/ClassScale.h"

#include <QString>

// Four ascending thresholds of one coefficient for one test, all 0 until loaded from the norm table.
using NormThresholds = ClassScale::Thresholds;

// Classing rules that replace the ascending class of one slot.
enum class ClassOverride {
    None,
    Rne1, // counts: car omissions, car errors
    Rmc1, // counts: errors and omissions after the disturbing factor, at speed 1 and at speed 2
};

// One coefficient a test classes and stores: its category code names the class table ("B2.db"), the
// coefficient table ("CoefB2.db") and the norm table ("EtB2.db").
struct CoefficientSlot {
    int number = 0; // from 1, in the profile's order
    QString code;
    ClassScale::Direction direction = ClassScale::Direction::Ascending;
    ClassOverride classOverride = ClassOverride::None;
    NormThresholds thresholds{};

    QString classTable() const;
    QString coefficientTable() const;
    QString normTable() const;
};
