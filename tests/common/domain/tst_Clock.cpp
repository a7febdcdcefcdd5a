/*
 * Checks the replaceable sources of time and randomness. ManualClock moves only through advance
 * and setToday, and setCurrentClock and setCurrentRandom swap the process-wide source and return
 * the previous one so it can be put back. ScriptedRandom serves queued values before falling back
 * to in-range ones, and SeededRandom repeats its sequence for a given seed.
 */
#include "domain/Clock.h"

#include <QtTest>

#include <stdexcept>

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void manualClockMovesOnlyWhenTold() {
        ManualClock clock(QDateTime(QDate(2004, 12, 31), QTime(23, 59, 59, 500)), 1000);
        QCOMPARE(clock.today(), QDate(2004, 12, 31));

        // 23:59:59.500 plus 700 ms is 00:00:00.200 on the next day, and the counter goes from its
        // starting 1000 to 1700.
        clock.advance(700); // over midnight: the date follows the milliseconds
        QCOMPARE(clock.milliseconds(), 1700);
        QCOMPARE(clock.now(), QDateTime(QDate(2005, 1, 1), QTime(0, 0, 0, 200)));

        // setToday moves only the date: the time of day and the millisecond counter stay as they
        // were.
        clock.setToday(QDate(2003, 2, 28));
        QCOMPARE(clock.now(), QDateTime(QDate(2003, 2, 28), QTime(0, 0, 0, 200)));
        QCOMPARE(clock.milliseconds(), 1700);
    }

    void processClockCanBeReplacedAndRestored() {
        Clock* before = &currentClock();
        ManualClock manual(QDateTime(QDate(1999, 8, 11), QTime(12, 0)));
        // The previous clock is kept and restored below, so the manual clock does not stay current
        // once it goes out of scope.
        Clock* previous = setCurrentClock(&manual);
        QCOMPARE(currentClock().today(), QDate(1999, 8, 11));
        manual.advance(25);
        QCOMPARE(currentClock().milliseconds(), 25);

        setCurrentClock(previous);
        QCOMPARE(&currentClock(), before);
        QCOMPARE(currentClock().today(), QDate::currentDate());
    }

    void systemMillisecondsFollowRealTime() {
        const qint64 start = currentClock().milliseconds();
        QTest::qSleep(30);
        const qint64 elapsed = currentClock().milliseconds() - start;
        // The lower bound of 29 rather than 30 allows for millisecond rounding, and the wide upper
        // bound allows for a slow machine.
        QVERIFY2(elapsed >= 29 && elapsed < 5000, qPrintable(QString::number(elapsed)));
    }

    void scriptedRandomGivesScriptThenStaysInRange() {
        ScriptedRandom random;
        random.enqueue(3);
        random.enqueue(0);
        random.enqueueReal(0.25);
        QCOMPARE(random.bounded(10), 3);
        // The real comes out second although it was queued third, so whole numbers and reals are
        // served from separate queues.
        QCOMPARE(random.real(), 0.25);
        QCOMPARE(random.bounded(1), 0);
        QVERIFY(random.exhausted());
        for (int i = 0; i < 200; ++i) {
            const int value = random.bounded(7);
            QVERIFY(value >= 0 && value < 7);
            const double real = random.real();
            QVERIFY(real >= 0.0 && real < 1.0);
        }
    }

    void scriptedValueOutOfRangeIsAnError_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bound");
        // A scripted value must lie in [0, bound): a value equal to the bound, or a negative one,
        // throws std::out_of_range when it is drawn, not when it is queued.
        QTest::newRow("equal to bound") << 5 << 5;
        QTest::newRow("negative") << -1 << 5;
    }

    void scriptedValueOutOfRangeIsAnError() {
        QFETCH(int, value);
        QFETCH(int, bound);
        ScriptedRandom random;
        random.enqueue(value);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, random.bounded(bound));
    }

    void seededRandomRepeatsItsSequence() {
        SeededRandom first(7);
        SeededRandom second(7);
        SeededRandom other(8);
        QList<int> a, b, c;
        for (int i = 0; i < 50; ++i) {
            a << first.bounded(1000);
            b << second.bounded(1000);
            c << other.bounded(1000);
        }
        QCOMPARE(a, b);
        // A different seed must give a different sequence within 50 draws.
        QVERIFY(a != c);
    }

    void processRandomCanBeReplaced() {
        ScriptedRandom scripted;
        scripted.enqueue(4);
        RandomSource* previous = setCurrentRandom(&scripted);
        QCOMPARE(currentRandom().bounded(9), 4);
        setCurrentRandom(previous);
        QVERIFY(&currentRandom() != &scripted);
    }
};

QTEST_GUILESS_MAIN(TestClock)
#include "tst_Clock.moc"
