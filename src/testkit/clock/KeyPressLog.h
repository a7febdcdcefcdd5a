#pragma once

#include "panel/PanelPort.h"

#include <QtGlobal>

#include <array>
#include <deque>
#include <optional>

// The presses of the panel's keys as the millisecond sampling between ticks saw them: for each key, the moment each
// press was first seen down. The ticks keep counting the test as they always did; this only tells, for a press a
// tick counted, when within that tick it really began.
//
// A key that reads up for less than BounceMs between two readings down is still the same press (a contact that
// bounces, or a hand that eases off for an instant): the press keeps the moment it was first seen. A key held
// down over many readings is one press.
class KeyPressLog {
public:
    static constexpr double BounceMs = 5.0;
    static constexpr size_t KeptPresses = 256; // per key; a phase looks back a few seconds at most

    void clear();

    // One reading of every row, taken `ms` after the phase started, after the tick of deadline `deadline` read the
    // panel (0 before the first). A key the backend says went down earlier than this (downAtMs, from key events) is
    // dated then, never earlier than the reading before it.
    void observe(const std::array<quint8, 3>& rows, double ms, qint64 deadline,
                 const std::array<std::array<double, 4>, 3>* downAtMs = nullptr);

    // When the press of the key (row 1..3, bit 0x08..0x40) that the tick of `deadline` saw down was first seen: the
    // latest press seen no later than that tick's reading. Nothing when no press of the key was seen by then.
    std::optional<double> firstSeen(int row, quint8 bit, qint64 deadline) const;

    static int bitIndex(quint8 bit); // 0..3, -1 for a bit that is no key

private:
    struct Press {
        double ms = 0;
        qint64 deadline = 0; // the last deadline read before it was first seen
    };
    struct Key {
        bool down = false;
        double upSince = 0;
        std::deque<Press> presses;
    };
    std::array<std::array<Key, 4>, 3> keys_{};
    double lastMs_ = 0;
    bool any_ = false;
};
