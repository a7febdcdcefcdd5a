#include "panel/PanelProtocol.h"

#include "panel/PanelPort.h"

namespace PanelProtocol {

Detection detect(PanelPort& port) {
    if (!port.isOpen() && !port.open())
        return Detection::PortNotOpened;
    port.write(PanelPort::DataPort, SignatureSelect);
    return masked(port.read(PanelPort::StatusPort)) == Signature ? Detection::Found : Detection::NoInterface;
}

quint8 readRow(PanelPort& port, quint8 row) {
    port.write(PanelPort::DataPort, row);
    return masked(port.read(PanelPort::StatusPort));
}

} // namespace PanelProtocol
