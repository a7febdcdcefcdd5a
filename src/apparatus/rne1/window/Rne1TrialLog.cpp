/*
 * Builds the FOND trial rows from the logic's counters: afterTick, called once per FOND tick,
 * opens a light row, and a car row when a car comes with it, as a trial starts, then compares the
 * current counts with the previous tick's and classes the response whose counter rose. rows()
 * later puts each light row before the car rows of its trial. clear() must run before a new FOND
 * so tick numbers restart from 1.
 */
#include "Rne1TrialLog.h"

#include <algorithm>

namespace {

// The earlier of two moments, either of which may be missing.
std::optional<double> firstOf(std::optional<double> a, std::optional<double> b) {
    if (a && b)
        return std::min(*a, *b);
    return a ? a : b;
}

} // namespace

// Resets the tick count, both row lists and the remembered counts together.
void Rne1TrialLog::clear() {
    *this = {};
}

void Rne1TrialLog::afterTick(const Rne1Logic& logic, Rne1Logic::Event event, const Moments& moments) {
    ++tick_;
    const Rne1Logic::FondRecords& records = logic.fondRecords();
    const int t = logic.trial();
    if (event == Rne1Logic::Event::TrialStarted) {
        // The light goes out later; until then its row waits for its onset.
        lights_.push_back({t, Rne1Logic::CarSide::None, 0, 0, {}, 0, {}, {}, {}});
        // A car shown with the trial gets its onset tick and display moment now.
        if (logic.carShown() != Rne1Logic::CarSide::None)
            cars_.push_back({t, logic.carShown(), tick_, 0, {}, 0, {}, moments.shown, {}});
    }
    // Ticks before the first trial start have no row to fill.
    if (lights_.empty())
        return;
    Stimulus& light = lights_.back();
    // Only a car of the current trial takes responses; an earlier trial's car row keeps what it
    // has.
    Stimulus* car = !cars_.empty() && cars_.back().trial == t ? &cars_.back() : nullptr;
    if (event == Rne1Logic::Event::LightOut) {
        light.onsetTick = tick_;
        light.shownMs = moments.shown;
    }
    const auto pressMs = [&moments](quint8 bit) {
        return moments.press ? moments.press(bit) : std::optional<double>();
    };

    // A counter that rose since the last tick tells which classification this tick made; before_
    // holds the last tick's counts.
    const Rne1Results::Counts& now = records.counts;
    const auto answer = [this](Stimulus& s, const QString& kind, const QString& response, int ticks,
                               std::optional<double> ms) {
        s.classification = kind;
        s.response = response;
        s.responseTick = tick_;
        s.reactionTicks = ticks;
        s.responseMs = ms;
    };
    const QString main = QStringLiteral("buton principal");
    if (now.anticipated > before_.anticipated)
        answer(light, QStringLiteral("anticipata"), main, 0, pressMs(Rne1Logic::MainBit));
    if (now.correct > before_.correct)
        answer(light, QStringLiteral("corecta"), main, records.lightTimes[std::size_t(t - 1)],
               pressMs(Rne1Logic::MainBit));
    if (now.omitted > before_.omitted)
        light.classification = QStringLiteral("omisa");
    // A press first seen after the response window counts as nothing, yet it was made.
    if (light.responseTick == 0 && logic.mainPresses() > 0 && light.onsetTick > 0) {
        light.responseTick = tick_;
        light.response = main;
        light.responseMs = pressMs(Rne1Logic::MainBit);
    }
    if (car) {
        const bool left = car->car == Rne1Logic::CarSide::Left;
        if (now.carCorrect > before_.carCorrect)
            answer(*car, QStringLiteral("corecta"), left ? QStringLiteral("buton A") : QStringLiteral("buton B"),
                   records.carTimes[std::size_t(logic.cars() - 1)],
                   pressMs(left ? Rne1Logic::ButtonABit : Rne1Logic::ButtonBBit));
        if (now.carErrors > before_.carErrors) {
            // The response names whichever buttons were pressed, and its moment is the earlier of
            // the two presses seen.
            const bool a = logic.buttonAPresses() > 0, b = logic.buttonBPresses() > 0;
            answer(*car, QStringLiteral("gresita"),
                   a && b ? QStringLiteral("butoanele A si B")
                   : a    ? QStringLiteral("buton A")
                          : QStringLiteral("buton B"),
                   0, firstOf(pressMs(Rne1Logic::ButtonABit), pressMs(Rne1Logic::ButtonBBit)));
        }
        if (now.carOmitted > before_.carOmitted)
            car->classification = QStringLiteral("omisa");
    }
    // Saved after the comparisons, so each rise is classed on one tick only.
    before_ = now;
}

// Each light row is followed by the car rows of its trial; cars_ is pushed in trial order, so one
// cursor walks it once.
std::vector<TrialFile::Row> Rne1TrialLog::rows() const {
    std::vector<TrialFile::Row> out;
    std::size_t nextCar = 0;
    const auto row = [&out](const Stimulus& s) {
        TrialFile::Row r;
        r.trial = s.trial;
        r.phase = QStringLiteral("FOND");
        r.stimulus = s.car == Rne1Logic::CarSide::None   ? QStringLiteral("semafor stins")
                     : s.car == Rne1Logic::CarSide::Left ? QStringLiteral("masina stanga")
                                                         : QStringLiteral("masina dreapta");
        r.onsetTick = s.onsetTick;
        r.response = s.response;
        if (s.responseTick > 0)
            r.responseTick = s.responseTick;
        // Zero reaction ticks, as for anticipations and errors, leaves the reaction fields unset;
        // the milliseconds are the ticks times the logic's period.
        if (s.reactionTicks > 0) {
            r.reactionTicks = s.reactionTicks;
            r.reactionMs = s.reactionTicks * double(Rne1Logic::PeriodMs);
        }
        r.stimulusMs = s.shownMs;
        r.responseMs = s.responseMs;
        // A classification from the counters wins; otherwise a recorded response is a press after
        // the response window, and a row with neither stays unclassed.
        r.classification = !s.classification.isEmpty() ? s.classification
                           : s.responseTick > 0        ? QStringLiteral("dupa fereastra de raspuns")
                                                       : QString();
        out.push_back(r);
    };
    for (const Stimulus& light : lights_) {
        row(light);
        for (; nextCar < cars_.size() && cars_[nextCar].trial == light.trial; ++nextCar)
            row(cars_[nextCar]);
    }
    return out;
}
