#pragma once

// A test's number t (1 to 50) selects the same column in every norm, class and coefficient table.
namespace TestColumns {
constexpr int normColumn(int test) { return test - 1; }
constexpr int classColumn(int test) { return test + 1; }

// The tests of this system's programs.
constexpr int Rmc1 = 1;       // Osprey
constexpr int Tr = 5;         // Plover
constexpr int Rne1 = 7;       // Kestrel
constexpr int Circulatie = 10; // Merlin
constexpr int PaperPencilFirst = 21; // Heron's tests 1 to 6 are 21 to 26
} // namespace TestColumns
