/*
 * Holds the fixed table of apparatus tests, built once on first use, each giving a program name, a
 * test number, a done-field name, a detail table and ordered coefficient slots. byProgram looks an
 * entry up by its exact program name.
 */
#include "TestSlots.h"

#include "TestColumns.h"

#include <stdexcept>

namespace TestSlots {

const std::vector<ApparatusTestDef>& apparatusTests() {
    using D = ClassScale::Direction;
    constexpr D Up = D::Ascending;
    constexpr D Down = D::Descending;
    // Within each coefficient list the order is the slot order, and Down marks categories where a
    // smaller value is the better one.
    static const std::vector<ApparatusTestDef> tests{
        {"Plover", TestColumns::Tr, "Test5", "Plover.dbf", {{"B2", Down}, {"B5", Up}}},
        {"Kestrel",
         TestColumns::Rne1,
         "Test8",
         "Kestrel.dbf",
         {{"B1", Up}, {"B2", Down}, {"B5", Up}, {"C1", Up}, {"C3", Up}, {"C5", Up}, {"C6", Up}, {"A3", Up}}},
        {"Merlin",
         TestColumns::Circulatie,
         "Test11",
         "Merlin.dbf",
         {{"A3", Up}, {"B1", Up}, {"B4", Down}, {"B5", Up}, {"C4", Up}, {"C6", Up}}},
        {"Osprey",
         TestColumns::Rmc1,
         "Test1",
         "Osprey.dbf",
         {{"A3", Up},
          {"A4", Up},
          {"B1", Up},
          {"B5", Up},
          {"B4", Down},
          {"C1", Up},
          {"C2", Down},
          {"C4", Up},
          {"C6", Up},
          {"B6", Down}}},
    };
    return tests;
}

const ApparatusTestDef& byProgram(const QString& program) {
    for (const ApparatusTestDef& t : apparatusTests())
        if (t.program == program)
            return t;
    // An unknown or differently cased program name throws instead of yielding a default entry.
    throw std::invalid_argument("unknown apparatus program");
}

} // namespace TestSlots
