#pragma once

// The TOULOUSE-PIERRON position table: a total of signs equal to entry i (1 to 375) gives i possible correct
// answers.
namespace PositionTable {

constexpr int Size = 375;
// Entry 312 was never settled on the answer key; it lies between 825 and 833, and 829 is their middle.
constexpr int Entry312 = 829;

// The index (1 to 375) of `total`, 0 when the total is not an entry.
int indexOf(int total);
// Entry i, 1 to 375.
int entry(int index);

} // namespace PositionTable
