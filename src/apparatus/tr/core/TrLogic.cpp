/*
 * Runs the TR test one tick at a time and turns its fifty reaction times into the stored results.
 * tick() counts ticks within a trial and passes through its phases in order: lights off with a
 * foreperiod drawn, a tail where a press is a late answer to the previous stimulus, the decision
 * point that closes the previous trial and opens the next, the anticipation window, the lights
 * coming on, and the response window. start() must come before tick(). click() and the button read
 * on a tick feed one press counter, which the phases read and clear. compute() runs once, when the
 * fiftieth trial is closed.
 */
#include "TrLogic.h"

#include "domain/Clock.h"
#include "domain/Rounding.h"

#include <algorithm>
#include <cmath>

namespace {
// 1000 to 5000 ms in steps of 500.
constexpr std::array<int, 9> ForeperiodsMs{1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000};
constexpr int PressCounterMax = 255;
} // namespace

long long TrLogic::roundHalfEven(double value) {
    return ::roundHalfEven(value);
}

int TrLogic::intervalColour(int k) {
    static constexpr std::array<int, 10> colours{11519785, 10086093, 9747947,  9808106,  6682839,
                                                 11858445, 16116234, 11519785, 12160388, 16352965};
    if (k >= 1 && k <= 10)
        return colours[size_t(k - 1)];
    // Past the table, the value is a fixed number divided by k; the max keeps a k of zero or less
    // from dividing by zero.
    return 12568376 / std::max(k, 1);
}

TrLogic::TrLogic(RandomSource& random) : random_(random) {}

// trialTick_ at 0 makes the first tick the start of a trial, and q_ at 0 leaves the first decision
// point with no previous trial to close.
void TrLogic::start() {
    streak_ = 0;
    correct_ = anticipated_ = late_ = omitted_ = 0;
    q_ = 0;
    anticipatedFlag_ = correctFlag_ = lateFlag_ = false;
    times_.fill(0);
    trials_.fill(Trial{});
    fondTick_ = 0;
    presses_ = 0;
    lastTime_ = 0;
    lightsOn_ = false;
    trialTick_ = 0;
    results_ = TrResults{};
    running_ = true;
}

void TrLogic::press() {
    // The counter only says "pressed or not": it stops at its top instead of wrapping back to "not pressed"
    // under a button held for 256 ticks.
    presses_ = std::min(presses_ + 1, PressCounterMax);
}

void TrLogic::click() {
    if (running_)
        press();
}

TrLogic::Event TrLogic::tick(bool buttonDown) {
    if (!running_)
        return Event::None;
    if (buttonDown)
        press();
    // n is the tick within the current trial, from 1; fondTick_ counts from FOND's start and
    // stamps the ticks kept in each Trial.
    const int n = int(++trialTick_);
    ++fondTick_;

    // Checked before anything else: OmissionLimit omissions in a row, with no counted press
    // between them, end the test.
    if (streak_ >= OmissionLimit) {
        running_ = false;
        return Event::EquipmentFailure;
    }
    if (n == 1) {
        lightsOn_ = false;
        const int r = random_.bounded(ForeperiodChoices);
        // Example: a draw of 1 gives 1500 ms, so onset_ = 150 ticks and decision_ =
        // roundHalfEven(37.5) = 38; a draw of 0 gives 100 and 25.
        onset_ = int(roundHalfEven(ForeperiodsMs[size_t(r)] / double(PeriodMs)));
        decision_ = int(roundHalfEven(onset_ / 4.0));
        return Event::LightsOff;
    }
    if (n <= decision_) {
        // The tail of the previous trial: a press now is a late reaction to the previous stimulus.
        if (q_ >= 1 && pressed()) {
            streak_ = 0;
            if (!flagged()) {
                ++late_;
                lateFlag_ = true;
                trial().late = true;
                trial().responseTick = fondTick_;
            }
        }
        return Event::None;
    }
    // The previous trial is closed here, as an omission if nothing flagged it, before q_ moves on,
    // so trial() still reaches that previous trial.
    if (n == decision_ + 1) {
        // After the fiftieth stimulus, the next trial runs only this far, which gives the fiftieth
        // its late window.
        if (q_ == Stimuli) {
            if (!flagged()) {
                ++omitted_;
                trial().omitted = true;
            }
            running_ = false;
            results_ = compute(times_, correct_, anticipated_, late_, omitted_);
            return Event::Finished;
        }
        if (q_ >= 1 && !flagged()) {
            ++omitted_;
            ++streak_;
            trial().omitted = true;
        }
        // Presses from the tail must not count as anticipations of the new stimulus.
        presses_ = 0;
        anticipatedFlag_ = correctFlag_ = lateFlag_ = false;
        ++q_;
        return Event::None;
    }
    if (n <= onset_) {
        if (pressed() && !anticipatedFlag_) {
            ++anticipated_;
            anticipatedFlag_ = true;
            trial().anticipated = true;
            streak_ = 0;
        }
        return Event::None;
    }
    // Clearing the presses again stops a press counted in the foreperiod from also counting as
    // correct.
    if (n == onset_ + 1) {
        lightsOn_ = true;
        presses_ = 0;
        trial().lightsTick = fondTick_;
        return Event::LightsOn;
    }
    if (n <= onset_ + ResponseTicks) {
        if (pressed() && !correctFlag_) {
            ++correct_;
            streak_ = 0;
            correctFlag_ = true;
            // The time runs from the lights' tick: a press seen on the tick right after it gives
            // 2; onset_ 100 and n 125 give 25 ticks, 250 ms.
            lastTime_ = n - onset_;
            times_[size_t(q_ - 1)] = lastTime_;
            trial().correct = true;
            trial().responseTick = fondTick_;
            // Restarting the count makes the next tick the start of the next trial; without a
            // press, the restart comes after ResponseTicks, below.
            trialTick_ = 0;
        }
        return Event::None;
    }
    if (n == onset_ + ResponseTicks + 1)
        trialTick_ = 0;
    return Event::None;
}

TrResults TrLogic::compute(const std::array<int, Stimuli>& times, int correct, int anticipated, int late, int omitted) {
    TrResults r;
    r.correct = correct;
    r.anticipated = anticipated;
    r.late = late;
    r.omitted = omitted;
    // n counts the correct reactions, while sum runs over all fifty times; zeros add nothing, so
    // the mean is over the correct ones only.
    const int n = correct;
    double squares = 0;
    for (int t : times) {
        r.sum += t;
        squares += double(t) * t;
    }
    if (n >= 1) {
        r.integerMean = int(roundHalfEven(double(r.sum) / n));
        r.exactMean = double(r.sum) / n;
        // Ticks are 10 ms, so dividing by 100 gives seconds: a sum of 1250 over 50 correct gives
        // 0.25 s.
        r.meanSeconds = double(r.sum) / (n * 100.0);
    }
    r.goodShare = (Stimuli - omitted - late - anticipated) / double(Stimuli);
    r.performance = r.meanSeconds > 0 ? r.goodShare / r.meanSeconds : 0.0;
    r.deviation = n >= 2 ? std::sqrt(squares / (n - 1)) : 0.0;
    r.maximum = *std::max_element(times.begin(), times.end());
    r.minimum = 0;
    if (r.maximum > 0) {
        r.minimum = r.maximum;
        for (int t : times)
            if (t > 0)
                r.minimum = std::min(r.minimum, t);
    }
    const auto percentOfN = [n](int count) { return int(roundHalfEven(count * 100.0 / n)); };

    if (n >= 1) {
        // For 50 correct: 3.22 * log10(50) + 1 = 6.47, so k = 6; with times from 20 to 40, w =
        // roundHalfEven(20 / 6) = 3.
        int k = int(roundHalfEven(3.22 * std::log10(double(n)) + 1));
        int w = int(roundHalfEven(double(r.maximum - r.minimum) / k));
        // A width rounded down to nothing would leave the longer times in no interval at all.
        if (w == 0 && r.maximum > r.minimum)
            w = 1;
        // Rounding can leave the last bound below the maximum: here 20 + 6 * 3 = 38 < 40, so a
        // seventh interval is added, never more than one.
        for (int t : times)
            if (t > r.minimum + k * w) {
                ++k;
                break;
            }
        r.intervalWidth = w;
        for (int i = 1; i <= k; ++i) {
            const int low = r.minimum + (i - 1) * w, high = r.minimum + i * w;
            int count = 0;
            // Intervals are half-open except the last, which holds its upper bound: the seventh
            // above runs from 38 to 41, both included.
            for (int t : times)
                if (t >= low && (i < k ? t < high : t <= high))
                    ++count;
            r.intervalPercents.push_back(percentOfN(count));
        }
        std::array<int, 3> kinds{};
        for (int t : times) {
            if (t <= 0)
                continue;
            // Up to 22 ticks is anticipative, 23 to 32 normal, and anything above that late; the
            // zeros of trials without a correct reaction were skipped.
            ++kinds[t <= 22 ? 0 : t <= 32 ? 1 : 2];
        }
        for (size_t i = 0; i < 3; ++i)
            r.typologyPercents[i] = percentOfN(kinds[i]);
    }
    return r;
}
