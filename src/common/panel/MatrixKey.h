#pragma once

#include <QtGlobal>

#include <array>
#include <optional>

// A key of the response panel's matrix as a three-row scan reads it: row 1 to 3 (the third row is the one selected
// by writing 4) and its status bit. Kept here, free of the port, so a test's logic core and the test kit's scan
// apply the same rule.
struct MatrixKey {
    int row; // 1, 2 or 3
    quint8 bit;
    bool operator==(const MatrixKey&) const = default;
};

// The masked statuses of rows 1 to 3; a key that is down reads as a 0 bit.
using MatrixRows = std::array<quint8, 3>;

// The key that is the only one down in the three rows; none when no key or several keys are down.
std::optional<MatrixKey> singleMatrixKey(const MatrixRows& rows);
