/*
 * Turns the raw counts of the exercise and the three FOND parts into ratios, means and the ten
 * coefficients, then hands them out as detail-row fields and grid rows. Each Speed computes its
 * own values with compute(); computeDeviation() and computeFond() then read both speeds, the
 * exercise and autotempo, so they run after each speed's compute() and finishExercise().
 * detailField() is the single map from field numbers to values; writeDetail() walks it for fields
 * 7 to 42, and vigilanceRows() regroups the vigilance counts by part.
 */
#include "Rmc1Results.h"

#include "tables/Table.h"

#include <cmath>

namespace {
// Held as double so that an int count divided by any of these gives a floating result, not integer
// division.
constexpr double Lamps = Rmc1Stimulus::FondLampStimuli;
constexpr double Vigilance = Rmc1Stimulus::FondVigilanceStimuli;
constexpr double Plain = Rmc1Stimulus::FondPlainStimuli;
constexpr double All = Rmc1Stimulus::FondStimuli;
} // namespace

int Rmc1Results::Speed::timedAnswers() const {
    return rightLamp + rightVigilance + wrong + substitution + identification;
}

double Rmc1Results::Speed::reactionTimeSum() const {
    double sum = 0;
    for (const Trial& t : trials)
        sum += t.seconds;
    return sum;
}

void Rmc1Results::Speed::compute() {
    // Lamp stimuli kept over lamp stimuli plus wrong ones: with 3 omitted and 2 wrong, (33 - 3) /
    // (2 + 33) = 30 / 35 ≈ 0.857.
    ratio = (Lamps - omitted) / (wrong + Lamps);
    // A speed in which nothing was pressed has no mean: 0, not 0 / 0.
    const int n = timedAnswers();
    meanReactionTime = n > 0 ? reactionTimeSum() / n : 0.0;
    // Both are shares of all 38 stimuli; goodShare takes away every kind of fault, vigilance ones
    // included.
    rightShare = (rightLamp + rightVigilance) / All;
    goodShare = (All - vigilanceOmitted - omitted - wrong - substitution - identification) / All;
    // A zero mean means nothing was timed, so performance is 0 rather than a division by zero.
    performance = meanReactionTime > 0 ? goodShare / meanReactionTime : 0.0;
    // Good answers on the 28 plain stimuli: the faults on stimuli right after a vigilance are
    // taken out of the totals. With 3 omitted (1 after) and 2 wrong (1 after), plainGood = 28 - 2
    // - 1 = 25, and the ratio is ((5 - 1 - 1) / 5) / (25 / 28) = 0.6 / 0.893 ≈ 0.672.
    const double plainGood = Plain - (omitted - omittedAfter) - (wrong - errorsAfter);
    disturbanceRatio =
        plainGood > 0 ? ((Vigilance - omittedAfter - errorsAfter) / Vigilance) / (plainGood / Plain) : 0.0;
}

void Rmc1Results::finishExercise(int n, qint64 lastMs) {
    exercise.stimuli = n;
    // Working time is n times the last stimulus's length: 13 stimuli of 5500 ms give 71.5 s.
    exercise.workingTime = n * double(lastMs) / 1000.0;
    // Share of stimuli neither wrong nor omitted, 0 when none was shown: 13 stimuli with 2 wrong
    // and 1 omitted give 10 / 13 ≈ 0.769.
    exercise.a3 = n > 0 ? double(n - exercise.wrong - exercise.omitted) / n : 0.0;
}

void Rmc1Results::computeDeviation() {
    // Right answers of both speeds, lamp and vigilance, are the divisor's base; fewer than two
    // leave the deviation at 0.
    const int right = speed1.rightLamp + speed1.rightVigilance + speed2.rightLamp + speed2.rightVigilance;
    double squares = 0;
    // Every trial's seconds enters, and an untimed trial adds 0; the root of the sum of squares
    // over right - 1 is the deviation.
    for (size_t i = 0; i < size_t(Fond); ++i)
        squares +=
            speed1.trials[i].seconds * speed1.trials[i].seconds + speed2.trials[i].seconds * speed2.trials[i].seconds;
    deviation = right > 1 ? std::sqrt(squares / (right - 1)) : 0.0;
}

void Rmc1Results::computeFond() {
    const Speed& s1 = speed1;
    const Speed& s2 = speed2;
    const Autotempo& a = autotempo;
    const double t = a.total;
    // Reset first so no unclassed flag or value from an earlier run stays in a slot this pass does
    // not set.
    coefficients = {};
    coefficients[A3].value = exercise.a3;
    coefficients[B1].value = (s1.goodShare + s2.goodShare) / 2;
    // The mean of the speeds that have a mean: a speed without a timed answer would halve it.
    double meanSum = 0;
    int means = 0;
    for (double m : {s1.meanReactionTime, s2.meanReactionTime})
        if (m > 0) {
            meanSum += m;
            ++means;
        }
    // With speed 1 at 0.8 s and speed 2 without a timed answer, B4 is 0.8, not 0.4; with neither,
    // it is 0 and unclassed.
    coefficients[B4] = {means > 0 ? meanSum / means : 0.0, means == 0};
    coefficients[C1].value = (s1.disturbanceRatio + s2.disturbanceRatio) / 2;
    coefficients[C4].value = s2.goodShare;
    // Vigilance faults of the two speeds only; the normal path adds autotempo's substitutions
    // below.
    const int vigilanceFaults = s1.vigilanceOmitted + s2.vigilanceOmitted + s1.identification + s2.identification +
                                s1.substitution + s2.substitution;
    if (a.forcedExit) {
        // Autotempo gave nothing: its share of A4 is not measured, and its time and rhythm are no results.
        autotempo.tempo = 0;
        coefficients[A4] = {0.0, true};
        coefficients[B5].value = (s1.performance + s2.performance) / 2;
        coefficients[C2] = {0.0, true};
        // Out of the 10 vigilance stimuli of the two speeds, since autotempo's 5 are not counted
        // here.
        coefficients[C6].value = (10.0 - vigilanceFaults) / 10;
        coefficients[B6] = {0.0, true};
        return;
    }
    // Right lamp answers per second of the autotempo total time; a zero time gives tempo 0.
    autotempo.tempo = t > 0 ? a.rightLamp / t : 0.0;
    // A4 and B5 average three parts each: the two speeds and autotempo, whose share is taken over
    // all 38 stimuli and its total time.
    coefficients[A4].value = (s1.rightShare + s2.rightShare + (a.rightLamp + a.rightVigilance) / All) / 3;
    coefficients[B5].value =
        (s1.performance + s2.performance + (t > 0 ? (All - a.wrong - a.substitution) / t : 0.0)) / 3;
    coefficients[C2].value = (a.substitution + a.wrong) / All;
    // Out of the 15 vigilance stimuli of all three parts; B6 is the total time itself, unclassed
    // when it is not positive.
    coefficients[C6].value = (15.0 - vigilanceFaults - a.substitution) / 15;
    coefficients[B6] = {t, t <= 0};
}

std::vector<int> Rmc1Results::overrideCounts() const {
    // Fixed order: errors then omissions after the disturbing factor, speed 1 before speed 2.
    return {speed1.errorsAfter, speed1.omittedAfter, speed2.errorsAfter, speed2.omittedAfter};
}

QVariant Rmc1Results::detailField(int index) const {
    const Speed& s1 = speed1;
    const Speed& s2 = speed2;
    const Autotempo& a = autotempo;
    const int vigilanceOmitted = s1.vigilanceOmitted + s2.vigilanceOmitted;
    const int errorsAfter = s1.errorsAfter + s2.errorsAfter + a.errorsAfter;
    // Counts come back as int and ratios or times as double; writeDetail() picks the field type
    // from that.
    switch (index) {
    case 7:
        return exercise.stimuli;
    case 8:
        return exercise.wrong;
    case 9:
        return exercise.omitted;
    case 11:
        return s1.rightLamp;
    case 12:
        return s1.wrong;
    case 13:
        return s1.omitted;
    case 14:
        return s1.ratio;
    case 15:
        return s2.rightLamp;
    case 16:
        return s2.wrong;
    case 17:
        return s2.omitted;
    case 18:
        return s2.ratio;
    case 19:
        return a.rightLamp;
    case 20:
        return a.wrong;
    case 21:
        return a.total;
    case 22:
        return a.tempo;
    case 23:
        return s1.rightVigilance + s2.rightVigilance + a.rightVigilance;
    case 24:
        return s1.substitution + s2.substitution + a.substitution;
    case 25:
        return s1.identification + s2.identification;
    case 26:
        return vigilanceOmitted;
    case 27:
        return errorsAfter;
    case 28:
        return s1.omittedAfter + s2.omittedAfter;
    case 29:
        // Share of the 15 vigilance stimuli left after omitted vigilances and errors after the
        // disturbing factor.
        return (15.0 - vigilanceOmitted - errorsAfter) / 15;
    case 30:
        return deviation;
    case 31:
        return s1.meanReactionTime;
    case 32:
        return s2.meanReactionTime;
    case 42:
        return coefficients[B6].value;
    default:
        // Fields 33 to 41 are slots A3 to C6 in enum order; B6 has its own field 42, and any other
        // index, field 10 among them, gives an invalid value.
        if (index >= 33 && index <= 41)
            return coefficients[size_t(index - 33)].value;
        return {};
    }
}

void Rmc1Results::writeDetail(Table& detail) const {
    // Each field's QVariant type decides the write: invalid clears the field, Int stores an
    // integer, anything else a float.
    for (int f = FirstDetailField; f <= LastDetailField; ++f) {
        const QVariant v = detailField(f);
        if (!v.isValid())
            detail.clearField(f);
        else if (v.typeId() == QMetaType::Int)
            detail.setInteger(f, v.toInt());
        else
            detail.setFloat(f, v.toDouble());
    }
}

std::array<Rmc1Results::VigilanceRow, 6> Rmc1Results::vigilanceRows() const {
    const Speed& s1 = speed1;
    const Speed& s2 = speed2;
    const Autotempo& a = autotempo;
    // An autotempo cell left empty counts as 0 in the row total.
    const auto row = [](const char* label, int one, int two, std::optional<int> auto_) {
        return VigilanceRow{QString::fromLatin1(label), one, two, auto_, one + two + auto_.value_or(0)};
    };
    return {row("Corecte", s1.rightVigilance, s2.rightVigilance, a.rightVigilance),
            row("Erori subst.", s1.substitution, s2.substitution, a.substitution),
            row("Erori identif.", s1.identification, s2.identification, std::nullopt),
            row("Omise", s1.vigilanceOmitted, s2.vigilanceOmitted, std::nullopt),
            row("Er. fact. perturb.", s1.errorsAfter, s2.errorsAfter, a.errorsAfter),
            row("Omise dupa fact. perturb.", s1.omittedAfter, s2.omittedAfter, std::nullopt)};
}

QString Rmc1Results::slotCode(Slot slot) {
    // Indexed by Slot, so the order must follow the enum; slot must be below Slots.
    static const std::array<const char*, Slots> codes{"A3", "A4", "B1", "B5", "B4", "C1", "C2", "C4", "C6", "B6"};
    return QString::fromLatin1(codes[size_t(slot)]);
}

QString Rmc1Results::slotLabel(Slot slot) {
    static const std::array<const char*, Slots> labels{"Coef. adaptare",
                                                       "Coef. memorie operativa",
                                                       "Coef. efic. perceptiv motorie ",
                                                       "Coef. de performanta",
                                                       "Coef. timp reactie util(msec.)",
                                                       "Coef. rezistenta la factor perturbator",
                                                       "Coef. ritm personal",
                                                       "Coef. presiune timp",
                                                       "Coef. inspectie camp perceptiv",
                                                       "Tempo-ul"};
    return QString::fromLatin1(labels[size_t(slot)]);
}
