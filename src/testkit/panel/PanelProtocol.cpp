/*
 * Implements the signature check, a locked single-row read and the status byte that emulated
 * panels give.
 */
#include "panel/PanelProtocol.h"

#include "panel/PanelPort.h"

namespace PanelProtocol {

Detection detect(PanelPort& port) {
    const std::lock_guard lock(port.mutex());
    // The lock spans the open, the write and the read, so a look() on the clock thread cannot
    // reselect a row in between.
    if (!port.isOpen() && !port.open())
        return Detection::PortNotOpened;
    port.write(PanelPort::DataPort, SignatureSelect);
    return masked(port.read(PanelPort::StatusPort)) == Signature ? Detection::Found : Detection::NoInterface;
}

quint8 readRow(PanelPort& port, quint8 row) {
    const std::lock_guard lock(port.mutex());
    port.write(PanelPort::DataPort, row);
    return masked(port.read(PanelPort::StatusPort));
}

quint8 emulatedStatus(quint8 latchedRow, bool answersSignature, const std::vector<std::pair<int, int>>& heldKeys) {
    constexpr quint8 IdleBits = 0x07;
    if (latchedRow == SignatureSelect)
        return (answersSignature ? Signature : NoKeyDown) | IdleBits;
    quint8 status = NoKeyDown;
    for (const auto& [row, bit] : heldKeys)
        if (latchedRow & row)
            status &= quint8(~bit);
    return status | IdleBits;
}

} // namespace PanelProtocol
