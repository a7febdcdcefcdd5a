/*
 * Implements the injectable clock and random sources. The system versions defer to Qt's current
 * time, the steady clock and Qt's global generator, while the manual and scripted versions return
 * values a test sets. A process-wide atomic pointer for each kind overrides a function-local
 * system instance, and currentClock and currentRandom read it on every call, so setting or
 * clearing an override takes effect at once. Any override must be cleared before the object it
 * points to is destroyed.
 */
#include "domain/Clock.h"

#include <chrono>
#include <stdexcept>
#include <string>

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

qint64 SystemClock::milliseconds() const {
    using namespace std::chrono;
    // The steady clock does not move back when the wall clock is set, which keeps differences of
    // milliseconds() meaningful.
    return duration_cast<std::chrono::milliseconds>(steady_clock::now().time_since_epoch()).count();
}

ManualClock::ManualClock(const QDateTime& start, qint64 milliseconds) : now_(start), milliseconds_(milliseconds) {}

QDateTime ManualClock::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

void ManualClock::setNow(const QDateTime& now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

void ManualClock::setToday(const QDate& date) {
    std::lock_guard lock(mutex_);
    now_.setDate(date);
}

void ManualClock::advance(qint64 milliseconds) {
    std::lock_guard lock(mutex_);
    // Example: advance(1500) from 9:00:00 gives 9:00:01.500 and adds 1500 to the millisecond
    // count.
    now_ = now_.addMSecs(milliseconds);
    milliseconds_.fetch_add(milliseconds);
}

namespace {

std::atomic<Clock*> clockOverride{nullptr};
std::atomic<RandomSource*> randomOverride{nullptr};

} // namespace

Clock& currentClock() {
    static SystemClock system;
    Clock* clock = clockOverride.load();
    return clock ? *clock : system;
}

Clock* setCurrentClock(Clock* clock) {
    // exchange swaps in the new pointer atomically and returns the old one, so a test can restore
    // it afterwards; nullptr makes currentClock fall back to the system clock.
    return clockOverride.exchange(clock);
}

int SystemRandom::bounded(int bound) {
    return QRandomGenerator::global()->bounded(bound);
}

double SystemRandom::real() {
    return QRandomGenerator::global()->generateDouble();
}

int SeededRandom::bounded(int bound) {
    return generator_.bounded(bound);
}

double SeededRandom::real() {
    return generator_.generateDouble();
}

int ScriptedRandom::bounded(int bound) {
    // Each kind has its own queue: bounded() takes only integers and real() only reals, and an
    // empty queue defers to the seeded fallback, so a test scripts just the draws it cares about.
    if (integers_.empty())
        return fallback_.bounded(bound);
    const int value = integers_.front();
    integers_.pop_front();
    // The value is checked against the caller's bound only when drawn, after it has left the
    // queue: enqueue(3) followed by bounded(3) throws, since 3 lies outside [0, 3).
    if (value < 0 || value >= bound)
        throw std::out_of_range("scripted random value " + std::to_string(value) + " outside [0, " +
                                std::to_string(bound) + ")");
    return value;
}

double ScriptedRandom::real() {
    if (reals_.empty())
        return fallback_.real();
    const double value = reals_.front();
    reals_.pop_front();
    if (value < 0.0 || value >= 1.0)
        throw std::out_of_range("scripted random real " + std::to_string(value) + " outside [0, 1)");
    return value;
}

RandomSource& currentRandom() {
    static SystemRandom system;
    RandomSource* random = randomOverride.load();
    return random ? *random : system;
}

RandomSource* setCurrentRandom(RandomSource* random) {
    return randomOverride.exchange(random);
}
