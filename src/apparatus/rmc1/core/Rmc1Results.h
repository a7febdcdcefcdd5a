#pragma once

#include "Rmc1Stimulus.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <vector>

class Table;

// What the RMC1 test yields: the exercise, the three parts of FOND, the values derived from them and the ten
// coefficients in slot order. Times are in seconds.
struct Rmc1Results {
    static constexpr int Fond = Rmc1Stimulus::FondStimuli;

    enum class Outcome { None, Right, Wrong, Substitution, Identification, Omitted };

    // One stimulus as it went. seconds: the reaction time at speed 1 and 2 (0 until the answer first matched),
    // the answer time in autotempo; errors: the wrong answers an autotempo stimulus took before the right one;
    // answer: the controls the outcome was judged on (in autotempo the right set, or the last wrong one).
    struct Trial {
        Outcome outcome = Outcome::None;
        double seconds = 0;
        int errors = 0;
        quint8 answer = 0;
    };

    struct Exercise {
        int stimuli = 0; // the number of the last stimulus shown
        int wrong = 0;   // vigilance stimuli included
        int omitted = 0; // vigilance stimuli included
        double workingTime = 0;
        double a3 = 0;
        std::array<Trial, Rmc1Stimulus::ExerciseStimuli> trials{};
    };

    struct Speed {
        int rightLamp = 0;
        int wrong = 0;   // lamp stimuli answered wrong
        int omitted = 0; // lamp stimuli left unanswered
        int rightVigilance = 0;
        int substitution = 0;   // vigilance answered with 1, 2 and 3 and not 4
        int identification = 0; // vigilance answered otherwise wrong
        int vigilanceOmitted = 0;
        int errorsAfter = 0; // wrong answers right after a vigilance stimulus
        int omittedAfter = 0;
        std::array<Trial, Fond> trials{};

        double ratio = 0;
        double meanReactionTime = 0; // 0 when nothing was pressed
        double rightShare = 0;
        double goodShare = 0;
        double performance = 0;
        double disturbanceRatio = 0;

        // The answers whose times make the mean: right, wrong, substitution and identification.
        int timedAnswers() const;
        double reactionTimeSum() const;
        void compute();
    };

    struct Autotempo {
        int rightLamp = 0;
        int wrong = 0;
        int rightVigilance = 0;
        int substitution = 0;
        int errorsAfter = 0;
        std::array<Trial, Fond> trials{};
        double total = 0; // T
        double tempo = 0; // right lamp answers per second
        bool forcedExit = false;
    };

    enum Slot { A3, A4, B1, B5, B4, C1, C2, C4, C6, B6, Slots };

    // A value the test could not measure (no timed answer, an autotempo left by the forced exit) is still stored,
    // but not classed: the best class of a descending slot must not stand for a missing result.
    struct Coefficient {
        double value = 0;
        bool unclassed = false;
    };

    // One row of the vigilance grid; the autotempo cell is empty for the counts autotempo does not keep.
    struct VigilanceRow {
        QString label;
        int speed1 = 0;
        int speed2 = 0;
        std::optional<int> autotempo;
        int total = 0;
    };

    static constexpr int FirstDetailField = 7;
    static constexpr int LastDetailField = 42;

    Exercise exercise;
    Speed speed1;
    Speed speed2;
    Autotempo autotempo;
    double deviation = 0; // "Abaterea std." of both speeds' reaction times
    std::array<Coefficient, Slots> coefficients{};

    // The exercise ends on stimulus n, the last one lasting lastMs.
    void finishExercise(int n, qint64 lastMs);
    // At the end of speed 2.
    void computeDeviation();
    // At the end of FOND, normal or forced (autotempo.forcedExit, its counters already cleared).
    void computeFond();

    // The RMC1 override's counts: errors and omissions after the disturbing factor at speed 1, then at speed 2.
    std::vector<int> overrideCounts() const;
    // The test's own field of the detail row, 7 to 42; an invalid value for a field the test leaves alone (10).
    QVariant detailField(int index) const;
    // Sets fields 7 to 42 of the detail row, the ones the test leaves alone empty.
    void writeDetail(Table& detail) const;
    std::array<VigilanceRow, 6> vigilanceRows() const;

    static QString slotCode(Slot slot);
    // The row label of the coefficient grid.
    static QString slotLabel(Slot slot);
};
