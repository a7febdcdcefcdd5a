#pragma once

#include <QtGlobal>

#include <utility>
#include <vector>

class PanelPort;

// The byte-level rules every program shares: the status mask, the single-key values and the signature check.
namespace PanelProtocol {

constexpr quint8 StatusMask = 0x78; // the four key bits; every other status bit is ignored
constexpr quint8 NoKeyDown = 0x78;  // masked status with no key of the row down
constexpr quint8 SignatureSelect = 16;
constexpr quint8 Signature = 0x58; // masked status with SignatureSelect written

constexpr quint8 Row1 = 1;
constexpr quint8 Row2 = 2;
constexpr quint8 Row3 = 4; // the third row is selected by writing 4

constexpr quint8 masked(quint8 status) {
    return status & StatusMask;
}
// True when the key on `bit` reads down (0) in a status byte.
constexpr bool isDown(quint8 status, quint8 bit) {
    return (status & bit) == 0;
}
// A row and bit that name a panel key: row 1, 2 or 4; bit 0x08, 0x10, 0x20 or 0x40.
constexpr bool isValidRow(int row) {
    return row == Row1 || row == Row2 || row == Row3;
}
constexpr bool isValidBit(int bit) {
    return bit == 0x08 || bit == 0x10 || bit == 0x20 || bit == 0x40;
}

// The status byte a panel that is not hardware (the keyboard, a script) gives, as the hardware gives it: with the
// signature row latched, the signature (or, for a panel that must fail the check, no key down); otherwise the bits
// of the keys held down in the latched rows pulled low. The bits outside the mask read 1, as on the real port.
quint8 emulatedStatus(quint8 latchedRow, bool answersSignature, const std::vector<std::pair<int, int>>& heldKeys);

enum class Detection {
    Found,         // the signature answered
    NoInterface,   // the port opened but something else answered
    PortNotOpened, // the driver did not open
};

// Opens the port if it is not open, writes 16 to the data port and checks the masked status against 0x58.
Detection detect(PanelPort& port);

// The single-row exchange: selects `row` and reads the status once, masked.
quint8 readRow(PanelPort& port, quint8 row);

} // namespace PanelProtocol
