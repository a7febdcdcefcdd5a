/*
 * Advances a five-phase row scan by one step per call. Each row's masked status stays until the
 * next scan overwrites it, and phase 4 only moves the counter on.
 */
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
