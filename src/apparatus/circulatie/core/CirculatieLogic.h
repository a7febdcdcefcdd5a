#pragma once

#include "CirculatieGeometry.h"
#include "CirculatieResults.h"
#include "panel/MatrixKey.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

class Clock;

// The CIRCULATIE test without widgets. tick() is called on every tick of the 2 ms test clock with the three key
// rows of the last matrix scan; it runs at most one 30 ms simulation step per tick. The millisecond clock is read
// once per tick; the circle lightings and answers of a step are dated at its deadline (start + 30k ms), so the
// time of an answer is a whole number of steps.
class CirculatieLogic {
public:
    enum class Phase { Idle, Exercise, Fond, Adaptation };
    enum class Event { None, ExerciseEnd, FondEnd };
    // Deadlines: step k is due at start + 30k ms, so working time (steps x 30 ms) is real time. SinceLastStep: the
    // older rule, 30 ms after the last step's noted time, which loses each tick's lateness; kept for comparison.
    enum class Timing { Deadlines, SinceLastStep };
    using Rows = MatrixRows; // masked row statuses, rows 1 to 3 of the scan

    enum class Circle { Left, Right };
    using Key = MatrixKey;
    static constexpr Key circleKey(Circle c) { return c == Circle::Left ? Key{1, 0x20} : Key{1, 0x40}; }
    // The key of colour index 1 to 6 (1 red, 2 yellow, 3 black, 4 blue, 5 white, 6 green).
    static constexpr Key colourKey(int colour) {
        constexpr std::array<Key, 6> keys{{{2, 0x10}, {2, 0x40}, {3, 0x08}, {3, 0x10}, {2, 0x20}, {2, 0x08}}};
        return keys[size_t(colour - 1)];
    }
    // The rows a scan reads with exactly these keys down.
    static Rows rowsWith(std::initializer_list<Key> keys);
    static constexpr Rows NoKeys{0x78, 0x78, 0x78};

    struct Track {
        int x = 0; // the wagon's left edge
        int colour = 1;
        int passes = 0;
        int stops = 0;
        qint64 stopSteps = 0;
        qint64 stopRun = 0;
        qint64 currentStopRun = 0;
        qint64 previousStopRun = 0;
        int early = 0;
        int wrong = 0;
        qint64 pressA = 0;
        qint64 pressB = 0;
        bool open = false;
        bool green = false; // the semaphore as shown
        bool approach = false;
        bool mayMove = true;
        int sinceKey = 2;
        bool firstExit = true;
    };
    struct CircleState {
        int state = 0;
        bool lit = false;
        int lightings = 0;
        int answers = 0;
        double sum = 0; // seconds
        qint64 litAt = 0;
        qint64 answeredAt = 0; // the last answer
    };

    explicit CirculatieLogic(const Clock& clock, Timing timing = Timing::Deadlines);

    // ADAPTARE CU IMAGINI: the still picture, no clock.
    void showAdaptation();
    // EXERCITIU or FOND: every counter reset and the wagons at their starts now; the steps count from startMs,
    // the moment the clocks start after the pause.
    void start(Phase phase, qint64 startMs);
    void stop() { running_ = false; }

    Event tick(const Rows& rows);
    // One simulation step at `now`, whatever the timing; tick() calls it when a step is due. Under the deadline
    // timing its circle events are dated at the step's deadline, not at `now`.
    Event step(const Rows& rows, qint64 now);

    static QString message(Event event);

    Phase phase() const { return phase_; }
    bool running() const { return running_; }
    qint64 steps() const { return steps_; }
    qint64 startMs() const { return startMs_; }
    qint64 lastStepMs() const { return lastStepMs_; }
    const Track& track(int k) const { return tracks_[size_t(k - 1)]; }
    // Tests place wagons and set counts through this.
    Track& track(int k) { return tracks_[size_t(k - 1)]; }
    int trackOfColour(int colour) const;
    const CircleState& circle(Circle c) const { return circles_[size_t(c)]; }
    CircleState& circle(Circle c) { return circles_[size_t(c)]; }
    bool circleAnswered() const { return circleAnswered_; }
    int outOfOrder() const { return outOfOrder_; }
    int outOfOrder12() const { return outOfOrder12_; }
    int outOfOrder56() const { return outOfOrder56_; }
    double a3() const { return a3_; }
    // The counts as they stand and the coefficients of a finished FOND (A3 from the last EXERCITIU).
    CirculatieResults results() const;

private:
    static bool isDown(const Rows& rows, Key key) { return (rows[size_t(key.row - 1)] & key.bit) == 0; }
    int totalPasses() const;
    bool allPassesAre(int passes) const;
    void resetCounts();
    void keyEvents(const Rows& rows, qint64 now);
    void settle(Track& t); // a key of this track is up
    void answer(Circle c, qint64 now);
    void exchangeColours();
    bool mayMove(int k) const;
    void moveLeftToRight(int k);
    void moveRightToLeft(int k);
    void blocked(Track& t);
    void toggleCircles(qint64 now);
    void countOutOfOrder();

    const Clock& clock_;
    Timing timing_;
    Phase phase_ = Phase::Idle;
    bool running_ = false;
    qint64 steps_ = 0;
    qint64 startMs_ = 0;
    qint64 lastStepMs_ = 0;
    std::array<Track, 6> tracks_{};
    std::array<CircleState, 2> circles_{};
    bool circleAnswered_ = false;
    bool togglePending_ = false;
    int outOfOrder_ = 0;
    int outOfOrder12_ = 0;
    int outOfOrder56_ = 0;
    double a3_ = 0;
};
