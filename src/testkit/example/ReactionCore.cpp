/*
 * Implements the reaction test as a per-tick state machine: start() resets the counts and draws
 * the first foreperiod, and tick() moves each 10 ms tick through waiting, light and response. The
 * statistics then read the per-trial times.
 */
#include "ReactionCore.h"

#include "domain/Clock.h"
#include "panel/PanelProtocol.h"

#include <cmath>

void ReactionCore::start() {
    stimulus_ = 0;
    // Each stimulus gets one slot, left at 0 for a trial with no reaction, so the sums below add
    // nothing for those trials.
    times_.assign(Stimuli, 0);
    correct_ = anticipated_ = omitted_ = 0;
    nextTrial();
}

void ReactionCore::nextTrial() {
    // Stimulus numbers run 1 to Stimuli, and reaching Stimuli + 1 makes finished() true.
    ++stimulus_;
    tick_ = 0;
    onset_ = 30 + 5 * currentRandom().bounded(11); // 0.3 to 0.8 s
    lightOn_ = false;
    anticipatedThis_ = false;
}

ReactionCore::Event ReactionCore::tick(quint8 status) {
    if (finished())
        return Event::None;
    ++tick_;
    const bool pressed = PanelProtocol::isDown(status, ResponseBit);
    if (tick_ <= onset_) {
        if (pressed && !anticipatedThis_) {
            anticipatedThis_ = true;
            ++anticipated_;
        }
        return Event::None;
    }
    if (tick_ == onset_ + 1) {
        lightOn_ = true;
        return Event::LightOn; // the light shows from this tick; a press is first counted on the next
    }
    // Counted from the last foreperiod tick. With onset 45 the light tick is 46, so a press seen
    // at tick 60 records 15 ticks (0.15 s), and no press by tick 246 is an omission.
    const int reaction = tick_ - onset_;
    const bool timeUp = reaction > ResponseTicks;
    if (pressed || timeUp) {
        if (pressed) {
            times_[size_t(stimulus_ - 1)] = reaction;
            ++correct_;
        } else {
            ++omitted_;
        }
        nextTrial();
        return finished() ? Event::Finished : Event::LightOff;
    }
    return Event::None;
}

double ReactionCore::meanTicks() const {
    if (correct_ == 0)
        return 0;
    double sum = 0;
    for (int t : times_)
        sum += t;
    return sum / correct_;
}

double ReactionCore::meanSeconds() const {
    return meanTicks() / 100.0;
}

double ReactionCore::performance() const {
    const double good = double(Stimuli - omitted_ - anticipated_) / Stimuli;
    return meanSeconds() > 0 ? good / meanSeconds() : 0;
}

double ReactionCore::deviation() const {
    if (correct_ < 2)
        return 0;
    double squares = 0;
    for (int t : times_)
        squares += double(t) * t;
    return std::sqrt(squares / (correct_ - 1));
}
