/*
 * Tracks presses on a 3 by 4 grid of panel keys from successive row samples. observe() turns each
 * change from up to down into a timed press tagged with a deadline, merges bounces into the press
 * they belong to, and keeps only the latest KeptPresses presses per key. firstSeen() returns the
 * time of the newest press whose deadline does not exceed the one asked for.
 */
#include "clock/KeyPressLog.h"

#include "panel/PanelProtocol.h"

#include <algorithm>

void KeyPressLog::clear() {
    *this = {};
}

// Maps a single key bit to its column from 0 to 3; any other value, including a combination of
// bits, gives -1.
int KeyPressLog::bitIndex(quint8 bit) {
    switch (bit) {
    case 0x08:
        return 0;
    case 0x10:
        return 1;
    case 0x20:
        return 2;
    case 0x40:
        return 3;
    default:
        return -1;
    }
}

void KeyPressLog::observe(const std::array<quint8, 3>& rows, double ms, qint64 deadline,
                          const std::array<std::array<double, 4>, 3>* downAtMs) {
    constexpr quint8 Bits[4] = {0x08, 0x10, 0x20, 0x40};
    for (size_t r = 0; r < 3; ++r)
        for (size_t b = 0; b < 4; ++b) {
            Key& k = keys_[r][b];
            const bool down = PanelProtocol::isDown(rows[r], Bits[b]);
            if (down == k.down)
                continue;
            k.down = down;
            if (!down) {
                k.upSince = ms;
                continue;
            }
            // A down within BounceMs of the last release is treated as the same press. A key's
            // first press is always recorded.
            if (!k.presses.empty() && ms - k.upSince < BounceMs)
                continue; // a bounce: the press goes on from its first moment
            double at = ms;
            // A positive per-key down time replaces the sample time, clamped between the previous
            // sample and this one. With lastMs_ at 100, ms at 120 and a down time of 90, the press
            // is logged at 100.
            if (downAtMs && (*downAtMs)[r][b] > 0)
                at = std::clamp((*downAtMs)[r][b], any_ ? lastMs_ : 0.0, ms);
            k.presses.push_back({at, deadline});
            if (k.presses.size() > KeptPresses)
                k.presses.pop_front();
        }
    lastMs_ = ms;
    any_ = true;
}

std::optional<double> KeyPressLog::firstSeen(int row, quint8 bit, qint64 deadline) const {
    const int b = bitIndex(bit);
    // Rows are 1-based here but 0-based inside keys_.
    if (row < 1 || row > 3 || b < 0)
        return {};
    const std::deque<Press>& presses = keys_[size_t(row - 1)][size_t(b)].presses;
    // Searches newest first, so the latest press within the deadline wins.
    for (auto it = presses.rbegin(); it != presses.rend(); ++it)
        if (it->deadline <= deadline)
            return it->ms;
    return {};
}
