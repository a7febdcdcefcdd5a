#pragma once

#include <array>
#include <cstddef>

// The CIRCULATIE scene in one place. Positions are the panel's pixels: the drawing area starts at (P, T); wagon and
// semaphore lefts share that origin.
namespace CirculatieGeometry {

constexpr int P = 4;    // drawing area's left edge
constexpr int T = 3;    // its top
constexpr int PW = 769; // its width
constexpr int H = 513;  // its height
constexpr int WagonWidth = 50;
constexpr int WagonHeight = 25;
constexpr int SemaphoreWidth = 20;
constexpr int TrackCount = 6;
constexpr int StepMs = 30;
constexpr int PauseMs = 1000;     // before the clocks start in EXERCITIU and FOND
constexpr int ApproachMark = 100; // the approach zone starts this far before the semaphore

struct Track {
    bool leftToRight;
    int speed;         // pixels per step
    int semaphoreLeft; // S
    int startOffset;   // from wagon 1's start; track 1 starts at P + w
    int reentry;
    int thresholdFew;  // may-move threshold with 1 to 5 passes
    int thresholdMany; // with 6 to 16 passes
};

constexpr int w = WagonWidth;
constexpr std::array<Track, TrackCount> Tracks{{
    {true, 2, 5 * w, 0, P - 300, 80, 20},
    {true, 2, 10 * w, 11 * w, P - 500, 150, 20},
    {false, 2, 6 * w, 12 * w, P + PW + 500, 150, 20},
    {false, 2, 2 * w, 15 * w, P + PW + 500, 150, 20},
    {true, 5, 9 * w, -6 * w, P - 800, 80, 10},
    {true, 5, 12 * w, -10 * w, P - 1200, 100, 60},
}};

// Wagon colours by index 1 to 6, as stored (blue-green-red): body and outline.
constexpr std::array<int, TrackCount> WagonBody{255, 65535, 0, 16711680, 16777215, 32768};
constexpr std::array<int, TrackCount> WagonOutline{0, 0, 8421504, 8421504, 0, 0};

constexpr int FirstStart = P + w;
// ADAPTARE CU IMAGINI shows the wagons closer together: offsets from wagon 1.
constexpr std::array<int, TrackCount> AdaptationOffsets{0, 3 * w, 4 * w, 6 * w, 6 * w, 7 * w};

constexpr const Track& track(int k) {
    return Tracks[std::size_t(k - 1)];
}
constexpr int rowHeight() {
    return H / 6 + T;
}
constexpr int wagonTop(int k) {
    return rowHeight() * k - WagonHeight - 27;
}
constexpr int lineY(int k) {
    return rowHeight() * k - 30;
}
// Where the approach zone starts: before the semaphore on left-to-right tracks, after it on the others.
constexpr int approachMarkX(int k) {
    const Track& t = track(k);
    return t.leftToRight ? t.semaphoreLeft - ApproachMark : t.semaphoreLeft + SemaphoreWidth + ApproachMark;
}
// Wholly outside the drawing area, on either side.
constexpr bool outsideArea(int x) {
    return x <= P - w || x >= P + PW;
}

} // namespace CirculatieGeometry
