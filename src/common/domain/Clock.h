#pragma once

#include <QDate>
#include <QDateTime>
#include <QRandomGenerator>
#include <QtGlobal>

#include <atomic>
#include <deque>
#include <mutex>

// Everything that depends on "when" asks this clock, so tests can pin the date and step the millisecond count.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Monotonic milliseconds from an arbitrary origin: only differences mean anything.
    virtual qint64 milliseconds() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    qint64 milliseconds() const override;
};

// A clock that moves only when told. Safe to read from the test clock's waiting thread.
class ManualClock final : public Clock {
public:
    explicit ManualClock(const QDateTime& start = QDateTime(QDate(2004, 3, 5), QTime(9, 0)), qint64 milliseconds = 0);

    QDateTime now() const override;
    qint64 milliseconds() const override { return milliseconds_.load(); }

    void setNow(const QDateTime& now);
    void setToday(const QDate& date); // keeps the time of day
    void setMilliseconds(qint64 milliseconds) { milliseconds_.store(milliseconds); }
    // Moves both the date-time and the millisecond count.
    void advance(qint64 milliseconds);

private:
    mutable std::mutex mutex_;
    QDateTime now_;
    std::atomic<qint64> milliseconds_;
};

// The process-wide clock. Passing nullptr goes back to the system clock; the previous override is returned.
Clock& currentClock();
Clock* setCurrentClock(Clock* clock);

// Chance, injected the same way: foreperiods, stimulus orders.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // A whole number in [0, bound); bound must be positive.
    virtual int bounded(int bound) = 0;
    // A real number in [0, 1).
    virtual double real() = 0;
};

class SystemRandom final : public RandomSource {
public:
    int bounded(int bound) override;
    double real() override;
};

// The same sequence on every run for a given seed.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(quint32 seed) : generator_(seed) {}

    int bounded(int bound) override;
    double real() override;

private:
    QRandomGenerator generator_;
};

// Hands out scripted values first, then falls back to a seeded sequence. A scripted value outside the range the
// caller asked for is a mistake in the test and throws std::out_of_range.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(quint32 fallbackSeed = 1) : fallback_(fallbackSeed) {}

    void enqueue(int value) { integers_.push_back(value); }
    void enqueueReal(double value) { reals_.push_back(value); }
    bool exhausted() const { return integers_.empty() && reals_.empty(); }

    int bounded(int bound) override;
    double real() override;

private:
    std::deque<int> integers_;
    std::deque<double> reals_;
    SeededRandom fallback_;
};

RandomSource& currentRandom();
RandomSource* setCurrentRandom(RandomSource* random);
