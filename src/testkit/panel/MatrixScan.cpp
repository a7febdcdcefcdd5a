#include "panel/MatrixScan.h"

#include "panel/PanelPort.h"

void MatrixScan::reset() {
    phase_ = 0;
    rows_.fill(PanelProtocol::NoKeyDown);
}

void MatrixScan::step(PanelPort& port) {
    using namespace PanelProtocol;
    switch (phase_) {
    case 0:
        port.write(PanelPort::DataPort, Row1);
        break;
    case 1:
        rows_[0] = masked(port.read(PanelPort::StatusPort));
        port.write(PanelPort::DataPort, Row2);
        break;
    case 2:
        rows_[1] = masked(port.read(PanelPort::StatusPort));
        port.write(PanelPort::DataPort, Row3);
        break;
    case 3:
        rows_[2] = masked(port.read(PanelPort::StatusPort));
        break;
    default:
        break;
    }
    phase_ = (phase_ + 1) % 5;
}

std::optional<MatrixScan::Key> MatrixScan::singleKey() const {
    std::optional<Key> found;
    for (int r = 0; r < 3; ++r) {
        for (quint8 bit : {quint8(0x08), quint8(0x10), quint8(0x20), quint8(0x40)}) {
            if (!PanelProtocol::isDown(rows_[r], bit))
                continue;
            if (found)
                return std::nullopt;
            found = Key{r + 1, bit};
        }
    }
    return found;
}
