/*
 * The default look() reads all three rows through the backend's own write() and read() under its
 * mutex, then restores the row that was latched before.
 */
#include "panel/PanelPort.h"

#include "panel/PanelProtocol.h"

PanelLook PanelPort::look() {
    using namespace PanelProtocol;
    const std::lock_guard lock(mutex());
    PanelLook l;
    if (!isOpen())
        return l;
    const quint8 selected = read(DataPort);
    const quint8 rows[3] = {Row1, Row2, Row3};
    for (size_t i = 0; i < 3; ++i) {
        write(DataPort, rows[i]);
        l.rows[i] = masked(read(StatusPort));
    }
    write(DataPort, selected);
    return l;
}
