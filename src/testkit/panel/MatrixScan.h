#pragma once

#include "panel/MatrixKey.h"
#include "panel/PanelProtocol.h"

#include <array>
#include <optional>

class PanelPort;

// Reads the three key rows one step per scan tick, so no tick does more than one read and one write:
// phase 0 selects row 1; 1 reads it and selects row 2; 2 reads it and selects row 3; 3 reads it; 4 rests.
// A full scan takes five ticks.
class MatrixScan {
public:
    using Key = MatrixKey;

    void reset(); // back to phase 0, every row reading no key
    void step(PanelPort& port);
    int phase() const { return phase_; }
    // The masked status last read for row 1, 2 or 3.
    quint8 row(int row) const { return rows_.at(row - 1); }

    // The key that is the only one down in the three rows; none when no key or several keys are down.
    std::optional<Key> singleKey() const { return singleMatrixKey(rows_); }

private:
    int phase_ = 0;
    MatrixRows rows_{PanelProtocol::NoKeyDown, PanelProtocol::NoKeyDown, PanelProtocol::NoKeyDown};
};
