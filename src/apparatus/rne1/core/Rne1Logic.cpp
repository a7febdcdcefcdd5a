/*
 * Runs the RNE1 phases one tick at a time and turns FOND's records into results. tick dispatches
 * on the trial tick b: startTrial on b = 1, lightPeriod during the foreperiod, the light going
 * out, responseWindow for ResponseTicks ticks, and endTrial on the last pause tick. counts()
 * points at the adaptation's or FOND's counters, so the same steps serve both phases. endTrial
 * also ends a phase: on the adaptation's last trial it computes A3 from the clock, and on FOND's
 * last trial it calls compute(). Either way it sets Idle, so later ticks do nothing.
 */
#include "Rne1Logic.h"

#include "domain/Clock.h"
#include "domain/Rounding.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

namespace {
// 1000 to 2000 ms in steps of 500; only the first two are ever drawn.
constexpr std::array<int, 3> ForeperiodsMs{1000, 1500, 2000};
constexpr int ForeperiodChoices = 2;

using Bounds = std::array<std::pair<int, int>, 3>;

// The three intervals of `n` trials: the first quarter, the middle half and the last quarter. The trials' bounds are
// rounded, the cars' truncated.
Bounds intervalBounds(int n, bool truncate) {
    // For 200 trials, rounded, the intervals are 1..50, 51..150 and 151..200. For 7 cars,
    // truncated: 1.75 gives 1, 2.75 gives 2, 5.25 gives 5 and 6.25 gives 6, so the intervals are
    // 1..1, 2..5 and 6..7. With n = 0, every interval has first > last and is empty.
    const auto cut = [truncate](double v) { return truncate ? int(std::trunc(v)) : int(roundHalfEven(v)); };
    return {{{1, cut(n / 4.0)}, {cut(n / 4.0 + 1), cut(3 * n / 4.0)}, {cut(3 * n / 4.0 + 1), n}}};
}

Rne1Results::Series seriesOf(std::span<const int> times, std::span<const bool> omissions, const Bounds& bounds) {
    Rne1Results::Series s;
    s.times.assign(times.begin(), times.end());
    double squares = 0;
    for (int t : times) {
        // A time of 0 or less means no reaction, so it is left out of the statistics, while times
        // is kept whole.
        if (t <= 0)
            continue;
        ++s.correct;
        s.sum += t;
        squares += double(t) * t;
        s.maximum = std::max(s.maximum, t);
        // A minimum of 0 means none yet, so the first valid time sets it.
        s.minimum = s.minimum == 0 ? t : std::min(s.minimum, t);
    }
    if (s.correct >= 1)
        s.integerMean = int(roundHalfEven(double(s.sum) / s.correct));
    // This is the square root of the sum of squared times over correct - 1: times 10 and 20 give
    // sqrt(500) ≈ 22.36.
    if (s.correct >= 2)
        s.deviation = std::sqrt(squares / (s.correct - 1));
    // The limits lie half a deviation, rounded half to even, on either side of the integer mean.
    // With mean 15 and deviation 22.36, half is 11 and the limits are 26 and 4.
    const int half = int(roundHalfEven(s.deviation / 2));
    s.upperLimit = s.integerMean + half;
    s.lowerLimit = s.integerMean - half;

    const int count = int(times.size());
    // beyondLimits holds the time at each position outside the limits and 0 at every other
    // position.
    s.beyondLimits.assign(times.size(), 0);
    for (std::size_t i = 0; i < s.intervals.size(); ++i) {
        Rne1Results::Interval& in = s.intervals[i];
        in.first = bounds[i].first;
        in.last = bounds[i].second;
        // k is clamped to 1..count, so interval bounds past the series read nothing.
        for (int k = std::max(in.first, 1); k <= std::min(in.last, count); ++k) {
            const std::size_t at = std::size_t(k - 1);
            const int t = times[at];
            // An omission is counted whatever the time, and a time within the limits counts only
            // as correct.
            if (omissions[at])
                ++in.omitted;
            if (t <= 0)
                continue;
            ++in.correct;
            in.sum += t;
            if (t > s.upperLimit) {
                ++in.aboveCount;
                in.aboveSum += t;
                s.beyondLimits[at] = t;
            } else if (t < s.lowerLimit) {
                ++in.belowCount;
                in.belowSum += t;
                s.beyondLimits[at] = t;
            }
        }
        if (in.correct >= 1)
            in.integerMean = int(roundHalfEven(double(in.sum) / in.correct));
    }
    return s;
}
} // namespace

Rne1Logic::Rne1Logic(RandomSource& random, const Clock* clock) : random_(random), clock_(clock) {}

void Rne1Logic::startAdaptation() {
    startPhase(Phase::DynamicAdaptation);
    adaptationCounts_ = {};
    adaptationElapsedMs_ = 0;
    // The start time is read here, and endTrial takes the difference on the adaptation's last
    // trial.
    adaptationStartMs_ = (clock_ ? *clock_ : currentClock()).milliseconds();
}

void Rne1Logic::startFond() {
    startPhase(Phase::Fond);
    fond_ = {};
    earlyOmissions_ = 0;
    fondCompleted_ = false;
    equipmentFailed_ = false;
    results_ = {};
}

void Rne1Logic::startPhase(Phase phase) {
    phase_ = phase;
    // The car number restarts with the trial number: carried over from an earlier phase it would file FOND's cars
    // past its twenty car records.
    trial_ = 0;
    cars_ = 0;
    trialTick_ = 0;
    foreperiod_ = 0;
    mainPresses_ = aPresses_ = bPresses_ = 0;
    anticipated_ = answered_ = carAnswered_ = carError_ = false;
    car_ = CarSide::None;
    lightOn_ = false;
    carShown_ = CarSide::None;
    errorShown_ = false;
}

void Rne1Logic::click() {
    if (running())
        ++mainPresses_;
}

Rne1Results::Counts& Rne1Logic::counts() {
    return phase_ == Phase::Fond ? fond_.counts : adaptationCounts_;
}

Rne1Logic::Event Rne1Logic::tick(Keys keys) {
    if (!running())
        return Event::None;
    // Presses add up over the trial. The flags in lightPeriod and responseWindow keep each kind of
    // answer to one count per trial.
    if (keys.main)
        ++mainPresses_;
    if (keys.a)
        ++aPresses_;
    if (keys.b)
        ++bPresses_;
    // With a foreperiod of 100: ticks 2..100 are the light period, 101 puts the light out,
    // 102..200 are the response window, 201..229 do nothing, and 230 ends the trial.
    const int b = ++trialTick_;
    const bool errorBefore = carError_;

    if (b == 1) {
        startTrial();
        return Event::TrialStarted;
    }
    if (b <= foreperiod_) {
        lightPeriod(b);
    } else if (b == foreperiod_ + 1) {
        lightOn_ = false;
        carShown_ = CarSide::None;
        return Event::LightOut;
    } else if (b <= foreperiod_ + ResponseTicks) {
        responseWindow(b);
    } else if (b == foreperiod_ + ResponseTicks + PauseTicks) {
        return endTrial();
    }
    // CarError is returned only on the tick the error is first counted; later ticks of the trial
    // return None.
    return carError_ && !errorBefore ? Event::CarError : Event::None;
}

bool Rne1Logic::carTrial() const {
    if (phase_ == Phase::DynamicAdaptation)
        return trial_ == 3 || trial_ == 7 || trial_ == 11 || trial_ == 15;
    return trial_ % CarEvery == 0;
}

void Rne1Logic::startTrial() {
    ++trial_;
    mainPresses_ = aPresses_ = bPresses_ = 0;
    anticipated_ = answered_ = carAnswered_ = carError_ = false;
    lightOn_ = true;
    errorShown_ = false;

    car_ = CarSide::None;
    if (carTrial()) {
        if (phase_ == Phase::DynamicAdaptation)
            car_ = trial_ == 3 || trial_ == 11 ? CarSide::Left : CarSide::Right;
        else
            car_ = random_.bounded(2) == 0 ? CarSide::Left : CarSide::Right;
        ++cars_;
        // Only the first FondCars cars have record slots. cars_ counts from 1, hence the index
        // cars_ - 1.
        if (phase_ == Phase::Fond && cars_ <= FondCars) {
            fond_.carSides[std::size_t(cars_ - 1)] = car_;
            fond_.cars = cars_;
        }
    }
    carShown_ = car_;
    // Drawn index 0 gives 1000 / 10 = 100 ticks, and index 1 gives 150 ticks.
    foreperiod_ = int(roundHalfEven(ForeperiodsMs[std::size_t(random_.bounded(ForeperiodChoices))] / double(PeriodMs)));
}

void Rne1Logic::lightPeriod(int b) {
    // A main press while the light is on is counted as one anticipation per trial. Because of
    // anticipated_, responseWindow can no longer turn that trial into a correct reaction.
    if (mainPresses_ >= 1 && !anticipated_ && !answered_) {
        anticipated_ = true;
        ++counts().anticipated;
    }
    // Once the car has been answered or marked as an error, no further car press counts.
    if (car_ == CarSide::None || carAnswered_ || carError_)
        return;
    // The car's own button wins over the other one seen on the same tick.
    const int own = car_ == CarSide::Left ? aPresses_ : bPresses_;
    const int other = car_ == CarSide::Left ? bPresses_ : aPresses_;
    if (own >= 1) {
        carAnswered_ = true;
        ++counts().carCorrect;
        if (phase_ == Phase::Fond && cars_ <= FondCars)
            fond_.carTimes[std::size_t(cars_ - 1)] = b;
    } else if (other >= 1) {
        countCarError();
    }
}

void Rne1Logic::responseWindow(int b) {
    if (mainPresses_ >= 1 && !anticipated_ && !answered_) {
        answered_ = true;
        ++counts().correct;
        if (phase_ == Phase::Fond)
            fond_.lightTimes[std::size_t(trial_ - 1)] = b - foreperiod_;
        trialTick_ = foreperiod_ + ResponseTicks; // only the pause remains
    }
    // The car has gone: any car button now is a wrong answer.
    if (car_ != CarSide::None && !carAnswered_ && !carError_ && (aPresses_ >= 1 || bPresses_ >= 1))
        countCarError();
}

void Rne1Logic::countCarError() {
    carError_ = true;
    ++counts().carErrors;
    errorShown_ = true;
}

Rne1Logic::Event Rne1Logic::endTrial() {
    const bool fond = phase_ == Phase::Fond;
    if (mainPresses_ == 0) {
        ++counts().omitted;
        if (fond) {
            fond_.omissions[std::size_t(trial_ - 1)] = true;
            // Only omissions among trials 1..10 count as early.
            if (trial_ <= EarlyTrials)
                ++earlyOmissions_;
        }
    }
    // A car is omitted only when neither car button went down, so a car error is never also a car
    // omission.
    if (car_ != CarSide::None && aPresses_ == 0 && bPresses_ == 0) {
        ++counts().carOmitted;
        if (fond && cars_ <= FondCars)
            fond_.carOmissions[std::size_t(cars_ - 1)] = true;
    }

    // This is checked on trial 10, before the phase-end checks. If all ten trials were omitted,
    // FOND stops without computing results.
    if (fond && trial_ == EarlyTrials && earlyOmissions_ == EarlyTrials) {
        phase_ = Phase::Idle;
        equipmentFailed_ = true;
        return Event::EquipmentFailure;
    }
    if (!fond && trial_ == AdaptationTrials) {
        adaptationElapsedMs_ = (clock_ ? *clock_ : currentClock()).milliseconds() - adaptationStartMs_;
        const double seconds = adaptationElapsedMs_ / 1000.0;
        const Rne1Results::Counts& n = adaptationCounts_;
        // The correctly handled stimuli per second: 16 trials plus 4 cars is 20, minus 2 omissions
        // gives 18, and over 36 s that is A3 = 0.5. An elapsed time of 0 gives 0.
        const int good = AdaptationTrials + AdaptationCars - n.omitted - n.carOmitted - n.anticipated - n.carErrors;
        a3_ = seconds > 0 ? good / seconds : 0.0;
        phase_ = Phase::Idle;
        return Event::AdaptationEnded;
    }
    if (fond && trial_ == FondTrials) {
        phase_ = Phase::Idle;
        fondCompleted_ = true;
        results_ = compute(fond_, a3_);
        return Event::FondEnded;
    }
    // Resetting b makes the next tick start the next trial.
    trialTick_ = 0;
    return Event::None;
}

Rne1Results Rne1Logic::compute(const FondRecords& records, double a3) {
    Rne1Results r;
    r.counts = records.counts;
    // Clamping keeps the spans below within the 20-slot arrays.
    r.cars = std::clamp(records.cars, 0, FondCars);
    r.light = seriesOf(records.lightTimes, records.omissions, intervalBounds(FondTrials, false));
    r.car = seriesOf(std::span(records.carTimes).first(std::size_t(r.cars)),
                     std::span(records.carOmissions).first(std::size_t(r.cars)), intervalBounds(r.cars, true));

    const Rne1Results::Counts& n = r.counts;
    constexpr double N = FondTrials, C = FondCars;
    // The share of the 220 stimuli handled correctly: 10 omissions and 2 car errors give 208 / 220
    // ≈ 0.945.
    r.b1 = (N + C - n.omitted - n.carOmitted - n.anticipated - n.carErrors) / (N + C);
    r.b2Valid = r.light.correct >= 1;
    // The mean reaction in 10 ms ticks divided by 100 is the mean in seconds: a mean of 30 ticks
    // gives 0.30.
    r.b2 = r.b2Valid ? double(r.light.sum) / (r.light.correct * 100.0) : 0.0;
    r.c3 = (N - n.omitted - n.anticipated) / N;
    // Each ratio gives 0 instead of dividing by zero.
    r.b5 = r.b2 > 0 ? r.c3 / r.b2 : 0.0;
    r.c6 = (C - n.carOmitted - n.carErrors) / C;
    r.c1 = r.c3 > 0 ? r.c6 / r.c3 : 0.0;
    // A quarter is 50 for 200 trials. c5 compares the last quarter's correct reactions with the
    // first's: 45 and 50 give 0.9 / 1.0 = 0.9.
    const double quarter = double(roundHalfEven(N / 4));
    const double first = r.light.intervals[0].correct / quarter;
    const double third = r.light.intervals[2].correct / quarter;
    r.c5 = first > 0 ? third / first : 0.0;
    r.a3 = a3;
    return r;
}
