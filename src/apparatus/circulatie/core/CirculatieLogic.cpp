/*
 * Simulates the CIRCULATIE scene one step at a time: six wagons cross their tracks, halt at a
 * closed semaphore until the key of their colour opens it, and two circles switch on certain
 * passes of tracks 1 and 2 and are answered with the circle keys. showAdaptation sets up a still
 * picture, while start places the wagons and arms the run. Each tick with the current key rows
 * runs at most one step once StepMs is due. A step reads the keys, settles semaphores, moves every
 * wagon and counts faults on the shared Track and circle counters, which results() sums into the
 * scores.
 */
#include "CirculatieLogic.h"

#include "domain/Clock.h"

#include <algorithm>
#include <cmath>

using namespace CirculatieGeometry;

namespace {
constexpr int ExercisePasses = 4;
constexpr int FondPasses = 16;

// Called only after track 1 or 2 has just finished a pass, with its new pass count. In the
// exercise, passes 1 and 2 toggle; in FOND, only the listed counts do.
bool togglesCircles(CirculatieLogic::Phase phase, int passes) {
    if (phase == CirculatieLogic::Phase::Exercise)
        return passes == 1 || passes == 2;
    constexpr std::array<int, 10> fond{1, 3, 4, 6, 7, 8, 10, 12, 14, 15};
    return std::find(fond.begin(), fond.end(), passes) != fond.end();
}

// Steps a wagon still needs to reach its semaphore.
double stepsToSemaphore(int k, int x) {
    // The gap from the wagon's leading edge to the semaphore's near side, in steps. For example,
    // track 1 at x 100 gives (250 - 100 - 50) / 2 = 50 steps. The value turns negative once the
    // wagon is past.
    const auto& t = track(k);
    return t.leftToRight ? double(t.semaphoreLeft - x - w) / t.speed
                         : double(x - t.semaphoreLeft - SemaphoreWidth) / t.speed;
}

// A wagon in the area (or about to enter it) still on its way to the semaphore.
bool onWayToSemaphore(int k, int x) {
    const auto& t = track(k);
    return t.leftToRight ? x >= P - w && x <= P + t.semaphoreLeft - w
                         : x >= P + t.semaphoreLeft + SemaphoreWidth && x <= P + PW;
}

// start uses this to begin the pass count at 1 for a wagon that has not yet reached its semaphore.
bool beforeSemaphore(int k, int x) {
    const auto& t = track(k);
    return t.leftToRight ? x < t.semaphoreLeft : x > t.semaphoreLeft;
}
} // namespace

CirculatieLogic::CirculatieLogic(const Clock& clock, Timing timing) : clock_(clock), timing_(timing) {}

// A held key is a cleared bit: each key clears its bit from NoKeys in its 1-based row.
CirculatieLogic::Rows CirculatieLogic::rowsWith(std::initializer_list<Key> keys) {
    Rows rows = NoKeys;
    for (const Key& k : keys)
        rows[size_t(k.row - 1)] &= quint8(~k.bit);
    return rows;
}

void CirculatieLogic::resetCounts() {
    for (Track& t : tracks_)
        t = Track{};
    circles_ = {};
    circleAnswered_ = false;
    togglePending_ = false;
    outOfOrder_ = outOfOrder12_ = outOfOrder56_ = 0;
    steps_ = 0;
    for (int k = 1; k <= TrackCount; ++k)
        track(k).colour = k;
}

void CirculatieLogic::showAdaptation() {
    running_ = false;
    phase_ = Phase::Adaptation;
    resetCounts();
    // running_ stays false, so tick does nothing and the wagons stay where they are placed here.
    for (int k = 1; k <= TrackCount; ++k)
        track(k).x = FirstStart + AdaptationOffsets[size_t(k - 1)];
    circles_[size_t(Circle::Left)].state = 1;
    circles_[size_t(Circle::Left)].lit = true;
}

void CirculatieLogic::start(Phase phase, qint64 startMs) {
    phase_ = phase;
    resetCounts();
    for (int k = 1; k <= TrackCount; ++k) {
        Track& t = track(k);
        t.x = FirstStart + CirculatieGeometry::track(k).startOffset;
        // With the geometry's offsets, track 2 starts at x 604, past its semaphore at 500, so it
        // begins at 0 passes. The five other tracks begin at 1.
        t.passes = beforeSemaphore(k, t.x) ? 1 : 0;
    }
    circles_[size_t(Circle::Left)].state = 1;
    // startMs_ anchors the deadline schedule, and lastStepMs_ anchors the other timing.
    startMs_ = lastStepMs_ = startMs;
    running_ = true;
}

CirculatieLogic::Event CirculatieLogic::tick(const Rows& rows) {
    if (!running_)
        return Event::None;
    const qint64 now = clock_.milliseconds();
    // With Deadlines, step n+1 is due at start + 30(n+1). A step run at 135 instead of 120 still
    // leaves the next one due at 150, whereas the other rule would make it 165. At most one step
    // runs per tick, so a late clock catches up one step per tick.
    const qint64 due = timing_ == Timing::Deadlines ? startMs_ + StepMs * (steps_ + 1) : lastStepMs_ + StepMs;
    if (now < due)
        return Event::None;
    return step(rows, now);
}

QString CirculatieLogic::message(Event event) {
    switch (event) {
    case Event::ExerciseEnd:
        return QStringLiteral("Adaptarea s-a terminat prin parcurgerea fiecarui traseu de catre 3 vagoneti!");
    case Event::FondEnd:
        return QStringLiteral("Fiecare traseu a fost parcurs de cate 15 vagoneti!");
    case Event::None:
        break;
    }
    return {};
}

int CirculatieLogic::totalPasses() const {
    int sum = 0;
    for (const Track& t : tracks_)
        sum += t.passes;
    return sum - TrackCount;
}

bool CirculatieLogic::allPassesAre(int passes) const {
    return std::all_of(tracks_.begin(), tracks_.end(), [passes](const Track& t) { return t.passes == passes; });
}

int CirculatieLogic::trackOfColour(int colour) const {
    for (int k = 1; k <= TrackCount; ++k)
        if (track(k).colour == colour)
            return k;
    return 0;
}

CirculatieLogic::Event CirculatieLogic::step(const Rows& rows, qint64 now) {
    // The end is noticed at the start of the step after the last pass. For example, a3 for a net
    // 18 sound passes over 2000 steps (60000 ms) is 18 * 1000 / 60000 = 0.3.
    if (phase_ == Phase::Exercise && allPassesAre(ExercisePasses)) {
        running_ = false;
        const CirculatieResults r = results();
        a3_ = steps_ > 0 ? (r.totalPasses - r.early - r.wrong - r.stops) * 1000.0 / double(steps_ * StepMs) : 0;
        return Event::ExerciseEnd;
    }
    if (phase_ == Phase::Fond && allPassesAre(FondPasses)) {
        running_ = false;
        return Event::FondEnd;
    }
    // Circle lightings and answers are dated at the step's deadline, not at the reading of the tick that ran it: a
    // step run part of a tick late, beside one run on time, would read an answer one step after its lighting as less
    // than a step. The old rule's steps are at least a step apart as read.
    const qint64 at = timing_ == Timing::Deadlines ? startMs_ + StepMs * (steps_ + 1) : now;
    for (Track& t : tracks_)
        ++t.sinceKey;
    keyEvents(rows, at);
    // Each colour key not held settles whichever track now carries that colour, because colours
    // move between tracks.
    for (int colour = 1; colour <= TrackCount; ++colour)
        if (!isDown(rows, colourKey(colour)))
            settle(track(trackOfColour(colour)));
    // This keeps the count bounded and never brings it back to 1, the value at which settle closes
    // a semaphore.
    for (Track& t : tracks_)
        if (t.sinceKey == 10)
            t.sinceKey = 2;
    lastStepMs_ = now;
    ++steps_;

    togglePending_ = false;
    for (int k = 1; k <= TrackCount; ++k) {
        // Until track 6 first leaves the area, the colours of the wagons waiting outside are
        // exchanged before each track moves.
        if (!track(6).firstExit)
            exchangeColours();
        track(k).mayMove = mayMove(k);
        if (CirculatieGeometry::track(k).leftToRight)
            moveLeftToRight(k);
        else
            moveRightToLeft(k);
    }
    // Two toggles in one step would flip the circles there and back and count a lighting nobody saw.
    if (togglePending_)
        toggleCircles(at);
    if (phase_ == Phase::Fond)
        countOutOfOrder();
    return Event::None;
}

void CirculatieLogic::keyEvents(const Rows& rows, qint64 now) {
    // With no key at all, every track settles. With several keys, nothing happens. A single key is
    // matched against the circle keys first, then against the colour keys.
    const std::optional<Key> key = singleMatrixKey(rows);
    if (!key) {
        if (rows == NoKeys)
            for (Track& t : tracks_)
                settle(t);
        return; // several keys down: nothing
    }
    for (Circle c : {Circle::Left, Circle::Right}) {
        if (*key == circleKey(c)) {
            for (Track& t : tracks_)
                t.sinceKey = 1;
            answer(c, now);
            return;
        }
    }
    for (int colour = 1; colour <= TrackCount; ++colour) {
        if (*key != colourKey(colour))
            continue;
        // A colour press resets every track's count to 1 and the pressed track's to 0. This lets
        // the settle pass that follows close the other tracks' semaphores unless their wagons are
        // in the approach zone.
        for (Track& t : tracks_)
            t.sinceKey = 1;
        Track& t = track(trackOfColour(colour));
        ++t.pressA;
        ++t.pressB;
        t.open = true;
        if (t.approach)
            t.green = true;
        t.sinceKey = 0;
        return;
    }
    // An unused key is down: it is a key, so no release happens through the no-key rule.
}

// In the approach zone, the press counts are cleared so that leaving the zone counts no early or
// wrong press, and the semaphore stays open. Elsewhere, it closes only when the count is 1.
void CirculatieLogic::settle(Track& t) {
    if (t.approach) {
        t.pressA = t.pressB = 0;
        t.sinceKey = 0;
    } else if (t.sinceKey == 1) {
        t.pressA = t.pressB = 0;
        t.open = false;
        t.green = false;
    }
}

// Only the first answer to a lighting is timed; toggleCircles clears circleAnswered_ at the next
// lighting. For example, a circle lit at 1000 and answered at 1450 adds 0.45 s to the sum.
void CirculatieLogic::answer(Circle c, qint64 now) {
    CircleState& s = circles_[size_t(c)];
    if (s.lit && !circleAnswered_) {
        s.lit = false;
        ++s.answers;
        s.answeredAt = now;
        s.sum += double(now - s.litAt) / 1000.0;
    }
    circleAnswered_ = true;
}

// Reverses the colour order among the tracks outside the area. With tracks 1, 3 and 5 outside, 1
// and 5 swap colours and 3 keeps its own.
void CirculatieLogic::exchangeColours() {
    std::array<int, TrackCount> outside{};
    int n = 0;
    for (int k = 1; k <= TrackCount; ++k)
        if (outsideArea(track(k).x))
            outside[size_t(n++)] = k;
    for (int i = 0, j = n - 1; i < j; ++i, --j)
        std::swap(track(outside[size_t(i)]).colour, track(outside[size_t(j)]).colour);
}

// A wagon waiting outside on its entry side, with passes already counted, is held while another
// wagon still heading for its semaphore would arrive within the threshold. For example, a = 60 and
// q = 50 differ by 10, which is within track 1's 80. Once a track reaches the phase's pass limit,
// it never moves again.
bool CirculatieLogic::mayMove(int k) const {
    const Track& t = track(k);
    const auto& layout = CirculatieGeometry::track(k);
    const bool waiting = layout.leftToRight ? t.x <= P - w : t.x >= P + PW;
    int near = 0;
    if (waiting && t.passes > 0) {
        const double a = stepsToSemaphore(k, t.x);
        const int threshold = t.passes <= 5 ? layout.thresholdFew : layout.thresholdMany;
        if (a > 0) {
            for (int j = 1; j <= TrackCount; ++j) {
                if (j == k || !onWayToSemaphore(j, track(j).x))
                    continue;
                const double q = stepsToSemaphore(j, track(j).x);
                if (q > 0 && std::abs(a - q) <= threshold)
                    ++near;
            }
        }
    }
    const int limit = phase_ == Phase::Exercise ? ExercisePasses : FondPasses;
    return near == 0 && t.passes < limit;
}

// stopSteps counts every held step, while stops counts each run of held steps once, on its first
// step.
void CirculatieLogic::blocked(Track& t) {
    ++t.stopSteps;
    ++t.stopRun;
    t.currentStopRun = t.stopRun;
    if (t.stopRun == 1)
        ++t.stops;
}

void CirculatieLogic::moveLeftToRight(int k) {
    Track& t = track(k);
    const auto& layout = CirculatieGeometry::track(k);
    const int S = layout.semaphoreLeft;
    // The wagon overlaps the semaphore, with 3 pixels of margin on each side.
    if (t.x + w > S + 3 && t.x <= S + SemaphoreWidth - 3) {
        if (!t.open) {
            blocked(t);
        } else if (t.mayMove) {
            t.x += layout.speed;
            t.stopRun = t.currentStopRun = 0;
        }
    } else {
        t.stopRun = 0;
        if (t.mayMove)
            t.x += layout.speed;
        // Having drawn back before the approach zone inside the area, a single counted press is
        // early.
        if (t.x < S - ApproachMark && t.x > P - w && t.x < P + PW) {
            t.approach = false;
            if (t.pressA == 1)
                ++t.early;
        }
        // Tracks 5 and 6 enter the approach zone only strictly after the mark.
        const bool reached = k >= 5 ? t.x > S - ApproachMark : t.x >= S - ApproachMark;
        if (reached && t.x <= S + SemaphoreWidth - 3)
            t.approach = true;
        // Once the wagon is past the semaphore or waiting outside, a single counted press is
        // wrong.
        if (t.x + w > S + SemaphoreWidth - 3 || t.x <= P - w) {
            t.approach = false;
            if (t.pressB == 1)
                ++t.wrong;
        }
    }
    // The wagon has left the right side: it goes back to its reentry point and counts a pass.
    if (t.x >= PW + 50) {
        t.approach = false;
        t.x = layout.reentry;
        ++t.passes;
        t.firstExit = false;
        if ((k == 1 || k == 2) && togglesCircles(phase_, t.passes))
            togglePending_ = !togglePending_;
    }
}

void CirculatieLogic::moveRightToLeft(int k) {
    Track& t = track(k);
    const auto& layout = CirculatieGeometry::track(k);
    const int S = layout.semaphoreLeft;
    const int right = S + SemaphoreWidth; // the semaphore's right edge
    if (t.x + w > S + 3 && t.x <= right - 3) {
        if (!t.open) {
            blocked(t);
        } else if (t.mayMove) {
            t.x -= layout.speed;
            t.stopRun = t.currentStopRun = 0;
        }
    } else {
        t.stopRun = 0;
        if (t.mayMove)
            t.x -= layout.speed;
        if (t.x + w > right + ApproachMark && t.x < P + PW) {
            t.approach = false;
            if (t.pressA == 1)
                ++t.early;
        }
        if (t.x + w < right + ApproachMark && t.x >= S - w + 3)
            t.approach = true;
        if (t.x + w < S + 3 || t.x >= P + PW) {
            t.approach = false;
            if (t.pressB == 1)
                ++t.wrong;
        }
    }
    // A right-to-left wagon is out once it is wholly past the left edge.
    if (t.x <= P - w) {
        t.approach = false;
        t.x = layout.reentry;
        ++t.passes;
        t.firstExit = false;
    }
}

// Both circles flip together. The left starts at 1 and the right at 0, so they alternate, and each
// switch-on counts a lighting and stamps its time.
void CirculatieLogic::toggleCircles(qint64 now) {
    for (CircleState& s : circles_) {
        s.state ^= 1;
        s.lit = s.state == 1;
        if (s.lit) {
            ++s.lightings;
            s.litAt = now;
            circleAnswered_ = false;
        }
    }
}

// Compares last step's stop runs. When at least two tracks had been waiting, a track released this
// step while another had waited longer counts as out of order. For example, track 1 released after
// 5 held steps while track 3 had waited 12.
void CirculatieLogic::countOutOfOrder() {
    qint64 longest = 0;
    int waited = 0;
    for (const Track& t : tracks_) {
        if (t.previousStopRun > 0) {
            ++waited;
            longest = std::max(longest, t.previousStopRun);
        }
    }
    if (waited >= 2) {
        for (int k = 1; k <= TrackCount; ++k) {
            const Track& t = track(k);
            if (t.previousStopRun > 0 && t.currentStopRun == 0 && t.previousStopRun < longest) {
                ++outOfOrder_;
                if (k <= 2)
                    ++outOfOrder12_;
                if (k >= 5)
                    ++outOfOrder56_;
            }
        }
    }
    for (Track& t : tracks_)
        t.previousStopRun = t.currentStopRun;
}

CirculatieResults CirculatieLogic::results() const {
    CirculatieResults r;
    r.totalPasses = totalPasses();
    qint64 stopSteps = 0;
    int faults56 = 0;
    for (int k = 1; k <= TrackCount; ++k) {
        const Track& t = track(k);
        r.stops += t.stops;
        stopSteps += t.stopSteps;
        r.early += t.early;
        r.wrong += t.wrong;
        if (k >= 5)
            faults56 += t.stops + t.early + t.wrong;
    }
    // For example, 200 held steps make 6 s.
    r.stopTime = double(stopSteps * StepMs) / 1000.0;
    r.outOfOrder = outOfOrder_;
    r.outOfOrder12 = outOfOrder12_;
    r.outOfOrder56 = outOfOrder56_;
    const CircleState& left = circle(Circle::Left);
    const CircleState& right = circle(Circle::Right);
    r.leftLightings = left.lightings;
    r.rightLightings = right.lightings;
    r.leftAnswers = left.answers;
    r.rightAnswers = right.answers;
    r.leftSum = left.sum;
    r.rightSum = right.sum;
    const int answers = left.answers + right.answers;
    const int lightings = left.lightings + right.lightings;
    // As the laboratory has always computed it: the two sums, not the single times.
    r.spread = answers >= 2 ? std::sqrt((left.sum * left.sum + right.sum * right.sum) / (answers - 1)) : 0;

    r.a3 = a3_;
    const int n = r.totalPasses;
    r.b1 = n >= 1 ? double(n - r.stops - r.early - r.wrong - r.outOfOrder) / n : 0;
    r.b4 = answers > 0 ? (left.sum + right.sum) / answers : 0;
    const double t = double(steps_ * StepMs);
    // b1 per 1000 s of steps: b1 0.9 over 60000 ms gives 15.
    r.b5 = t >= 1 ? r.b1 * 1000000.0 / t : 0;
    const int p = track(5).passes + track(6).passes;
    // For example, 10 passes on tracks 5 and 6 with one fault and one out-of-order release give
    // (10 - 1 - 1 - 2) / 8 = 0.75.
    r.c4 = p >= 3 ? double(p - faults56 - r.outOfOrder56 - 2) / (p - 2) : 0;
    r.c6 = lightings > 0 ? double(answers) / lightings : 0;
    return r;
}
