#pragma once

#include "core/Rne1Logic.h"
#include "trials/TrialFile.h"

#include <functional>
#include <optional>
#include <vector>

// What each trial of FOND came to, for the trial file: one row per light trial and one per car, in the order they
// were shown, each classed as the test counted it. It watches the logic after every tick, so it needs nothing from
// the logic beyond what the test itself keeps.
class Rne1TrialLog {
public:
    void clear();
    // The millisecond timing of one tick (see TestWindow::stimulusShown, pressSeen): when what the tick showed was
    // on the screen, and when a press of a button (by its bit) that the tick counted was first seen.
    struct Moments {
        std::optional<double> shown;
        std::function<std::optional<double>(quint8 bit)> press;
    };

    // After every tick of FOND, with the event that tick gave, once the tick's picture is shown.
    void afterTick(const Rne1Logic& logic, Rne1Logic::Event event, const Moments& moments = {});
    std::vector<TrialFile::Row> rows() const;

private:
    struct Stimulus {
        int trial = 0;
        Rne1Logic::CarSide car = Rne1Logic::CarSide::None; // None: the light of the trial
        qint64 onsetTick = 0;
        qint64 responseTick = 0;
        QString response;
        int reactionTicks = 0;
        QString classification;
        std::optional<double> shownMs;
        std::optional<double> responseMs;
    };

    qint64 tick_ = 0;
    Rne1Results::Counts before_;
    std::vector<Stimulus> lights_;
    std::vector<Stimulus> cars_;
};
