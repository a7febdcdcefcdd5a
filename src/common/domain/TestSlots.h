#pragma once

#include "ClassScale.h"

#include <QString>
#include <vector>

// The coefficients each apparatus program classes, in slot order: category code and classing direction. The test
// column comes from the program's test number.
struct CoefficientSlotDef {
    QString code;
    ClassScale::Direction direction;
};

struct ApparatusTestDef {
    QString program;     // Plover, Kestrel, Osprey, Merlin
    int test;            // test number: its column in every norm, class and coefficient table
    QString doneField;   // its field in SerieSoferi.db
    QString detailTable; // its detail table file
    std::vector<CoefficientSlotDef> coefficients;
};

namespace TestSlots {
const std::vector<ApparatusTestDef>& apparatusTests();
const ApparatusTestDef& byProgram(const QString& program);
} // namespace TestSlots
