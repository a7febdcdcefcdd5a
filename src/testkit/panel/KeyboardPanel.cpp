/*
 * Emulates the panel from PC keys: while the port is open, an application-wide event filter
 * records each mapped key held down and swallows its key events. Each key is stored by physical
 * key with the steady-clock moment it went down. read() and look() turn that held set into status
 * bytes through PanelProtocol::emulatedStatus, and look() also gives the earliest down time per
 * panel key. The held set, the latched data byte and the open flag are all guarded by the port's
 * recursive mutex, because the clock thread reads while the window thread delivers key events.
 */
#include "panel/KeyboardPanel.h"

#include "panel/PanelProtocol.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <chrono>

namespace {

// A linear search of keyMap() where the first match wins; several Qt keys map to the same row and
// bit.
const KeyboardPanel::Mapping* find(int qtKey) {
    for (const KeyboardPanel::Mapping& m : KeyboardPanel::keyMap())
        if (m.qtKey == qtKey)
            return &m;
    return nullptr;
}

// Bit 40 keeps key-code identities apart from any 32-bit scan code, so both kinds can share one
// map.
quint64 physicalKey(const QKeyEvent* e) {
    // Offscreen and synthetic events carry no scan code; the key code is then the only identity there is.
    return e->nativeScanCode() != 0 ? quint64(e->nativeScanCode()) : (quint64(1) << 40) | quint64(quint32(e->key()));
}

} // namespace

KeyboardPanel::KeyboardPanel(QObject* parent) : QObject(parent) {}

// Closing removes the event filter before the object goes away.
KeyboardPanel::~KeyboardPanel() {
    close();
}

const std::vector<KeyboardPanel::Mapping>& KeyboardPanel::keyMap() {
    static const std::vector<Mapping> map{
        // Row 1: the response buttons.
        {Qt::Key_Space, 1, 0x08},
        {Qt::Key_Left, 1, 0x20},
        {Qt::Key_A, 1, 0x20},
        {Qt::Key_Right, 1, 0x40},
        {Qt::Key_B, 1, 0x40},
        {Qt::Key_Down, 1, 0x10},
        {Qt::Key_V, 1, 0x10},
        // Rows 2 and 4: the colour keys, by colour number.
        {Qt::Key_1, 2, 0x10},
        {Qt::Key_2, 2, 0x40},
        {Qt::Key_3, 4, 0x08},
        {Qt::Key_4, 4, 0x10},
        {Qt::Key_5, 2, 0x20},
        {Qt::Key_6, 2, 0x08},
    };
    return map;
}

const std::vector<KeyboardPanel::LegendLine>& KeyboardPanel::legend() {
    static const std::vector<LegendLine> lines{
        {QStringLiteral("Spatiu"), QStringLiteral("buton raspuns / buton principal / control 1")},
        {QStringLiteral("A  sau  \u2190"), QStringLiteral("buton A / cerc stanga / control 2")},
        {QStringLiteral("B  sau  \u2192"), QStringLiteral("buton B / cerc dreapta / control 3")},
        {QStringLiteral("V  sau  \u2193"), QStringLiteral("control 4 si vigilenta")},
        {QStringLiteral("1 ... 6"), QStringLiteral("tastele de culoare 1 ... 6")},
    };
    return lines;
}

bool KeyboardPanel::open() {
    const std::lock_guard lock(mutex());
    if (!open_) {
        // Without an application object there is nothing to filter, so opening fails and the port
        // stays closed.
        if (!QCoreApplication::instance())
            return false;
        QCoreApplication::instance()->installEventFilter(this);
        open_ = true;
    }
    return true;
}

void KeyboardPanel::close() {
    const std::lock_guard lock(mutex());
    if (!open_)
        return;
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(this);
    // Held keys are dropped so a reopened port starts with every key up.
    held_.clear();
    open_ = false;
}

void KeyboardPanel::write(int port, quint8 value) {
    const std::lock_guard lock(mutex());
    if (open_ && port == DataPort)
        data_ = value;
}

quint8 KeyboardPanel::read(int port) {
    const std::lock_guard lock(mutex());
    if (!open_ || port != StatusPort)
        return open_ && port == DataPort ? data_ : 0;
    std::vector<std::pair<int, int>> keys;
    for (const auto& [key, h] : held_)
        keys.emplace_back(h.key.row, h.key.bit);
    // Passing true makes the keyboard answer the signature, so detect() reports Found.
    return PanelProtocol::emulatedStatus(data_, true, keys);
}

PanelLook KeyboardPanel::look() {
    const std::lock_guard lock(mutex());
    PanelLook l;
    if (!open_)
        return l;
    std::vector<std::pair<int, int>> keys;
    for (const auto& [key, h] : held_)
        keys.emplace_back(h.key.row, h.key.bit);
    const quint8 rows[3] = {PanelProtocol::Row1, PanelProtocol::Row2, PanelProtocol::Row3};
    for (size_t i = 0; i < 3; ++i) {
        l.rows[i] = PanelProtocol::masked(PanelProtocol::emulatedStatus(rows[i], true, keys));
        for (const auto& [key, h] : held_) {
            // Maps bit 0x08, 0x10 and 0x20 to index 0, 1 and 2, and anything else to 3, which is
            // the bit order of downAtNs.
            const int b = h.key.bit == 0x08 ? 0 : h.key.bit == 0x10 ? 1 : h.key.bit == 0x20 ? 2 : 3;
            qint64& at = l.downAtNs[i][size_t(b)];
            if ((h.key.row & rows[i]) && (at == 0 || h.sinceNs < at))
                at = h.sinceNs; // two PC keys for one panel key: the first one down
        }
    }
    return l;
}

bool KeyboardPanel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        const std::lock_guard lock(mutex());
        const Mapping* m = find(e->key());
        if (!m) {
            // A release may come with another key code when a modifier changed meanwhile.
            if (event->type() == QEvent::KeyRelease && !e->isAutoRepeat())
                held_.erase(physicalKey(e));
            return QObject::eventFilter(watched, event);
        }
        // Auto-repeats are swallowed without touching the held set, so a held key keeps its first
        // down time.
        if (!e->isAutoRepeat()) {
            if (event->type() == QEvent::KeyPress) {
                const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch())
                                       .count();
                const auto [it, fresh] = held_.try_emplace(physicalKey(e), Held{*m, now});
                if (!fresh)
                    it->second.key = *m; // held already: the press goes on from its first moment
            } else
                held_.erase(physicalKey(e));
        }
        return true; // a panel key must not also click a focused button or move a cursor
    }
    case QEvent::ApplicationDeactivate:
        // Releases made while another application is active never arrive, so every key is
        // forgotten here. The event still passes on.
        releaseAll();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
