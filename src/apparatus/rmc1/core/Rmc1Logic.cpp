/*
 * Runs the Rmc1 test phases as a tick-driven state machine over a clock read in milliseconds. The
 * owner calls a start method, then calls tick with the panel status on each timer tick and acts on
 * the returned Event, whose text message supplies. pressLamp can add controls between ticks.
 * Controls accumulate in answer_ until a blank or a new stimulus clears it. DynamicAdaptation and
 * Autotempo are self-paced and count ticks in c_ through blankOrShow, while Exercise, Speed1 and
 * Speed2 follow pace_ in milliseconds from startMs_. The fond runs Speed1, Speed2 and Autotempo,
 * with a continueFond call needed before each of the last two.
 */
#include "Rmc1Logic.h"

#include "domain/Clock.h"

namespace {
// The number of right lamp answers in a row that the exercise needs, together with a right
// vigilance answer, to pass.
constexpr int RunToPass = 3;

constexpr bool isSubstitution(quint8 answer) {
    // A wrong vigilance answer is a substitution when every bit of Controls123 is set and Control4
    // is not, whatever else is set; any other wrong one counts as an identification.
    return (answer & Rmc1Stimulus::Controls123) == Rmc1Stimulus::Controls123 && !(answer & Rmc1Stimulus::Control4);
}
} // namespace

Rmc1Logic::Rmc1Logic(const Clock& clock) : clock_(clock) {}

QString Rmc1Logic::message(Event event) {
    switch (event) {
    case Event::None:
        return {};
    case Event::AdaptationEnd:
        return QStringLiteral(" Ati terminat adaptarea dinamica.");
    case Event::ExercisePassed:
        return QStringLiteral("Ati terminat exercitiul facand 3 stimuli consecutivi corecti si o vigilenta");
    case Event::ExerciseEnd:
        return QStringLiteral("Ati terminat exercitiul");
    case Event::Speed1End:
        return QStringLiteral("Ati terminat proba de fond viteza 1. Cand sunteti pregatit, continuati!");
    case Event::Speed2End:
        return QStringLiteral("Ati terminat proba de fond viteza 2. Cand sunteti pregatit, continuati!");
    case Event::FondEnd:
        return QStringLiteral(" Cu proba autotempo ati terminat fondul.");
    case Event::ForcedExit:
        return QStringLiteral("Nu at actionat nimic timp de un minut; iesire fortata din autotempo");
    case Event::EquipmentFailure:
        return QStringLiteral("Aveti probleme cu echipamentul si nu veti putea face testul");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

bool Rmc1Logic::fixedPace() const {
    // Only these phases run on a fixed display and pause time; the other phases wait tick by tick
    // for the answer.
    return phase_ == Phase::Exercise || phase_ == Phase::Speed1 || phase_ == Phase::Speed2;
}

std::span<const Rmc1Stimulus> Rmc1Logic::sequence() const {
    switch (phase_) {
    case Phase::DynamicAdaptation:
        return Rmc1Stimulus::adaptation();
    case Phase::Exercise:
        return Rmc1Stimulus::exercise();
    // Speed1, Speed2, Autotempo and Idle all read the fond list.
    default:
        return Rmc1Stimulus::fond();
    }
}

void Rmc1Logic::show() {
    const Rmc1Stimulus& s = current();
    lit_ = s.lamps;
    vigilanceLit_ = s.vigilance;
    // expected_ is taken afresh each time a stimulus is shown, and fixedPaceTick zeroes it after
    // judging, so nothing is expected during a pause.
    expected_ = s.expected();
}

void Rmc1Logic::lampsOff() {
    lit_ = 0;
    vigilanceLit_ = false;
}

void Rmc1Logic::startPhase(Phase phase) {
    phase_ = phase;
    running_ = true;
    awaitingContinue_ = false;
    // k_ counts stimuli from 1, and trials are stored at k_ - 1; c_ is the tick counter used by
    // the self-paced phases.
    k_ = 1;
    c_ = 0;
    answer_ = expected_ = 0;
    errorShown_ = false;
    lampsOff();
    // A fixed-pace phase shows its first stimulus on the first tick; a self-paced phase starts
    // with the blank from blankOrShow.
    beginPending_ = fixedPace();
}

void Rmc1Logic::startDynamicAdaptation() {
    startPhase(Phase::DynamicAdaptation);
}

void Rmc1Logic::startExercise() {
    results_.exercise = {};
    run_ = 0;
    missedLamp_ = vigilanceRight_ = passed_ = false;
    pace_ = ExercisePace;
    startPhase(Phase::Exercise);
}

void Rmc1Logic::startFond() {
    // The exercise results survive the fond's reset, and every other result starts empty.
    const Rmc1Results::Exercise exercise = results_.exercise;
    results_ = {};
    results_.exercise = exercise;
    streak_ = 0;
    pace_ = Speed1Pace;
    startPhase(Phase::Speed1);
}

void Rmc1Logic::continueFond() {
    // This does something only after Speed1End or Speed2End; at any other time the call has no
    // effect.
    if (!awaitingContinue_)
        return;
    if (phase_ == Phase::Speed1) {
        pace_ = Speed2Pace;
        startPhase(Phase::Speed2);
    } else {
        // autotempoTick adds each right answer's time into this total, so it must start at 0.
        results_.autotempo.total = 0;
        startPhase(Phase::Autotempo);
    }
}

void Rmc1Logic::stop() {
    running_ = false;
    awaitingContinue_ = false;
    phase_ = Phase::Idle;
    errorShown_ = false;
    lampsOff();
}

void Rmc1Logic::pressLamp(Lamp lamp) {
    if (!running_)
        return;
    // Presses are ORed in like panel controls. The fourth and fifth entries share bit 0x08, and
    // lamp must index below 5.
    static constexpr std::array<quint8, 5> controls{0x01, 0x02, 0x04, 0x08, 0x08};
    answer_ |= controls[size_t(lamp)];
}

Rmc1Logic::Event Rmc1Logic::tick(quint8 status) {
    if (!running_)
        return Event::None;
    const qint64 now = clock_.milliseconds();
    // Status bits are active low: a clear ControlBits[i] means control i is down and sets bit i of
    // the answer, so a clear ControlBits[1] adds 0x02. Bits are only ever added here, so a
    // released control still counts until answer_ is cleared.
    for (size_t i = 0; i < ControlBits.size(); ++i)
        if (!(status & ControlBits[i]))
            answer_ |= quint8(1u << i);
    switch (phase_) {
    case Phase::DynamicAdaptation:
        return adaptationTick(now);
    case Phase::Exercise:
    case Phase::Speed1:
    case Phase::Speed2:
        return fixedPaceTick(now);
    case Phase::Autotempo:
        return autotempoTick(now);
    case Phase::Idle:
        break;
    }
    return Event::None;
}

// The blank before a self-paced stimulus and its showing; false once the counter is past both. A counter set
// back to 1 by an error skips the first blank tick, so the stimulus and "Eroare" stay up through the new blank.
bool Rmc1Logic::blankOrShow(qint64 now) {
    ++c_;
    // Every blank tick zeroes the answer and moves startMs_, so presses held through the blank
    // count only from the last blank tick, and autotempo times run from that tick.
    if (c_ <= BlankTicks) {
        if (c_ == 1) {
            errorShown_ = false;
            lampsOff();
        }
        answer_ = 0;
        startMs_ = now;
        return true;
    }
    if (c_ == ShowTick) {
        // While errorShown_ is set the lamps are left alone, so the stimulus lit before the error
        // stays lit.
        if (!errorShown_)
            show();
        return true;
    }
    return false;
}

Rmc1Logic::Event Rmc1Logic::adaptationTick(qint64 now) {
    if (blankOrShow(now))
        return Event::None;
    // Adaptation has no time limit: it waits until answer_ equals expected_ exactly.
    if (answer_ == expected_) {
        if (k_ == Rmc1Stimulus::AdaptationStimuli) {
            stop();
            return Event::AdaptationEnd;
        }
        ++k_;
        // The next tick makes c_ = 1, which turns the lamps off and starts the blank before the
        // next stimulus.
        c_ = 0;
    } else if (current().hasWrongControl(answer_)) {
        errorShown_ = true;
        c_ = 1;
    } else {
        // Some but not all of the expected controls are down and none is wrong, so the stimulus
        // stays up and waiting goes on.
        errorShown_ = false;
    }
    return Event::None;
}

void Rmc1Logic::beginStimulus(qint64 now) {
    beginPending_ = false;
    evaluated_ = timed_ = false;
    errorShown_ = false;
    answer_ = displayAnswer_ = 0;
    startMs_ = now;
    // The speed trial record is emptied as the stimulus appears; evaluateExercise writes the
    // exercise trial whole when it judges.
    if (phase_ == Phase::Speed1 || phase_ == Phase::Speed2) {
        Rmc1Results::Speed& s = phase_ == Phase::Speed1 ? results_.speed1 : results_.speed2;
        s.trials[size_t(k_ - 1)] = {};
    }
    show();
}

Rmc1Logic::Event Rmc1Logic::fixedPaceTick(qint64 now) {
    if (beginPending_)
        beginStimulus(now);
    // Each stimulus runs from startMs_: it is shown up to displayMs, judged on the first tick past
    // that, then paused until displayMs + pauseMs. With displayMs 1000 and pauseMs 500, a tick at
    // 1010 ms judges, and the first tick past 1500 ms starts the next stimulus.
    const qint64 elapsed = now - startMs_;
    if (!evaluated_) {
        if (elapsed <= pace_.displayMs) {
            // displayAnswer_ follows answer_ on every display tick, so the judgment uses the
            // answer at the last tick within the display, while the reaction time is taken once,
            // on the first tick where the answer was right.
            displayAnswer_ = answer_;
            if (answer_ == expected_) {
                errorShown_ = false;
                lampsOff();
                // The exercise records no reaction times.
                if (!timed_ && phase_ != Phase::Exercise) {
                    Rmc1Results::Speed& s = phase_ == Phase::Speed1 ? results_.speed1 : results_.speed2;
                    s.trials[size_t(k_ - 1)].seconds = double(elapsed) / 1000.0;
                    timed_ = true;
                }
            }
            return Event::None;
        }
        // The first tick after the display judges the answer as the display saw it: a control first seen now
        // came in the pause, too late to make a right answer (which would carry a reaction time of 0).
        if (phase_ == Phase::Exercise)
            evaluateExercise(displayAnswer_);
        else
            evaluateSpeed(displayAnswer_);
        lampsOff();
        expected_ = 0;
        evaluated_ = true;
        // Speed1 stops with EquipmentFailure once the count of lamp omissions in a row reaches
        // OmissionLimit, without waiting for the pause.
        if (phase_ == Phase::Speed1 && streak_ >= OmissionLimit) {
            running_ = false;
            phase_ = Phase::Idle;
            return Event::EquipmentFailure;
        }
    }
    if (elapsed <= pace_.displayMs + pace_.pauseMs)
        return Event::None;
    return endOfPause(now, elapsed);
}

void Rmc1Logic::evaluateExercise(quint8 answer) {
    Rmc1Results::Exercise& e = results_.exercise;
    // Trials are indexed by k_ - 1, so k_ must stay within the exercise list.
    Rmc1Results::Trial& t = e.trials[size_t(k_ - 1)];
    t.answer = answer;
    const bool vigilance = current().vigilance;
    if (answer == expected_) {
        t.outcome = Rmc1Results::Outcome::Right;
        errorShown_ = false;
        if (vigilance) {
            // A right vigilance answer passes at once if the run is already complete; an earlier
            // one resets the run to 0, though vigilanceRight_ stays set.
            vigilanceRight_ = true;
            if (run_ >= RunToPass)
                passed_ = true;
            else
                run_ = 0;
        } else {
            // Once reached, the run stands; before that a miss makes the next right answer start it again.
            if (run_ < RunToPass)
                run_ = missedLamp_ ? 0 : run_ + 1;
            missedLamp_ = false;
            if (run_ >= RunToPass && vigilanceRight_)
                passed_ = true;
        }
        return;
    }
    // A wrong answer shows the error; an omission does not.
    if (answer != 0) {
        ++e.wrong;
        t.outcome = Rmc1Results::Outcome::Wrong;
        errorShown_ = true;
    } else {
        ++e.omitted;
        t.outcome = Rmc1Results::Outcome::Omitted;
    }
    // Missed or wrong vigilance answers never break the lamp run.
    if (!vigilance)
        missedLamp_ = true;
}

void Rmc1Logic::evaluateSpeed(quint8 answer) {
    Rmc1Results::Speed& s = phase_ == Phase::Speed1 ? results_.speed1 : results_.speed2;
    Rmc1Results::Trial& t = s.trials[size_t(k_ - 1)];
    t.answer = answer;
    const bool speed1 = phase_ == Phase::Speed1;
    const bool vigilance = current().vigilance;
    const bool after = Rmc1Stimulus::afterDisturbance(k_);
    using Outcome = Rmc1Results::Outcome;
    if (answer == expected_) {
        t.outcome = Outcome::Right;
        ++(vigilance ? s.rightVigilance : s.rightLamp);
        // In Speed1 a right answer of either kind or a wrong lamp answer resets streak_, a lamp
        // omission adds one, and wrong or omitted vigilance answers leave it as it is.
        if (speed1)
            streak_ = 0;
        errorShown_ = false;
    } else if (answer != 0) {
        if (vigilance) {
            const bool substitution = isSubstitution(answer);
            t.outcome = substitution ? Outcome::Substitution : Outcome::Identification;
            ++(substitution ? s.substitution : s.identification);
        } else {
            t.outcome = Outcome::Wrong;
            ++s.wrong;
            // Errors and omissions on stimuli for which afterDisturbance(k_) holds are counted a
            // second time, in errorsAfter and omittedAfter.
            if (after)
                ++s.errorsAfter;
            if (speed1)
                streak_ = 0;
        }
        errorShown_ = true;
    } else {
        t.outcome = Outcome::Omitted;
        if (vigilance) {
            ++s.vigilanceOmitted;
        } else {
            ++s.omitted;
            if (after)
                ++s.omittedAfter;
            if (speed1)
                ++streak_;
        }
    }
}

// The tick that ends a pause starts the next stimulus, or ends the phase.
Rmc1Logic::Event Rmc1Logic::endOfPause(qint64 now, qint64 elapsed) {
    if (phase_ == Phase::Exercise) {
        // The exercise ends after the pause of the stimulus that passed it, or of the last
        // stimulus; finishExercise gets the number of stimuli shown and the last stimulus's
        // elapsed time.
        if (passed_ || k_ == Rmc1Stimulus::ExerciseStimuli) {
            const Event e = passed_ ? Event::ExercisePassed : Event::ExerciseEnd;
            results_.finishExercise(k_, elapsed);
            stop();
            return e;
        }
    } else if (k_ == Rmc1Stimulus::FondStimuli) {
        // Setting running_ to false makes tick ignore every call until continueFond starts the
        // next phase.
        running_ = false;
        awaitingContinue_ = true;
        if (phase_ == Phase::Speed1) {
            results_.speed1.compute();
            return Event::Speed1End;
        }
        results_.speed2.compute();
        // The deviation is computed only once Speed2 is complete, after Speed1 was computed at its
        // own end.
        results_.computeDeviation();
        return Event::Speed2End;
    }
    ++k_;
    // The next stimulus starts at the tick that ended the pause, so its timing begins from that
    // tick rather than from exactly displayMs + pauseMs.
    beginStimulus(now);
    return Event::None;
}

Rmc1Logic::Event Rmc1Logic::autotempoTick(qint64 now) {
    if (blankOrShow(now))
        return Event::None;
    Rmc1Results::Autotempo& a = results_.autotempo;
    Rmc1Results::Trial& t = a.trials[size_t(k_ - 1)];
    const Rmc1Stimulus& s = current();
    // The minute limit counts c_ ticks, blank ticks included, and a wrong control starts the count
    // again by setting c_ to 1.
    if (c_ <= MinuteTicks) {
        if (answer_ == expected_) {
            ++(s.vigilance ? a.rightVigilance : a.rightLamp);
            t.outcome = Rmc1Results::Outcome::Right;
            t.answer = answer_;
            // The time runs from the last blank tick, where startMs_ was last set.
            t.seconds = double(now - startMs_) / 1000.0;
            a.total += t.seconds;
            // A right answer to the last fond stimulus ends the fond normally.
            if (k_ == Rmc1Stimulus::FondStimuli)
                return endFond(false);
            ++k_;
            c_ = 0;
        } else if (s.hasWrongControl(answer_)) {
            // Counted again after every new blank while the wrong control stays down.
            ++(s.vigilance ? a.substitution : a.wrong);
            if (!s.vigilance && Rmc1Stimulus::afterDisturbance(k_))
                ++a.errorsAfter;
            ++t.errors;
            t.answer = answer_;
            errorShown_ = true;
            c_ = 1;
        }
        return Event::None;
    }
    // A minute without the right answer: waiting goes on while something has been pressed since the blank.
    if (answer_ != 0) {
        c_ = ResumeTick;
        return Event::None;
    }
    // A forced exit keeps the per-stimulus trials but returns every total and count to its
    // default.
    Rmc1Results::Autotempo cleared;
    cleared.trials = a.trials;
    a = cleared;
    return endFond(true);
}

Rmc1Logic::Event Rmc1Logic::endFond(bool forced) {
    // Both ways out of autotempo end here: the result records which way was taken, the fond
    // results are computed and the phase goes back to Idle.
    results_.autotempo.forcedExit = forced;
    results_.computeFond();
    stop();
    return forced ? Event::ForcedExit : Event::FondEnd;
}
