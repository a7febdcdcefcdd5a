/*
 * Tests the class-threshold proposal. quantile is checked on rows worked out by hand, and propose
 * on shuffled runs 1 … n whose fifths are known exactly. reclass is checked on single values and
 * on a small mixed set, in both directions. The proposal is the four quantiles at 0.2, 0.4, 0.6
 * and 0.8. A reclassing counts each value's class under the current and the proposed thresholds:
 * before, after and leaving per class, changed for all values that move. The last test holds the
 * coefficient catalogue against the apparatus slots.
 */
#include "core/NormCoefficient.h"
#include "core/NormProposal.h"
#include "domain/TestSlots.h"

#include <QtTest>

#include <algorithm>
#include <random>

using ClassScale::Direction;
using ClassScale::Thresholds;

// QTest data columns and QFETCH can only carry a type registered as a metatype, so the vector is
// declared here.
Q_DECLARE_METATYPE(std::vector<double>)

// The proposal's arithmetic: quantiles checked against values worked out by hand, the fifths it makes, the refusal
// below 100 values and the count of values that change class.
class TestNormProposal : public QObject {
    Q_OBJECT

private slots:
    void quantileInterpolatesBetweenOrderStatistics_data() {
        QTest::addColumn<std::vector<double>>("sorted");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        // h = (n - 1) p; Q = x[floor h] + frac(h) (x[floor h + 1] - x[floor h])
        QTest::newRow("one value") << std::vector<double>{7} << 0.4 << 7.0;
        QTest::newRow("median of four") << std::vector<double>{1, 2, 3, 4} << 0.5 << 2.5;
        QTest::newRow("h = 0.4") << std::vector<double>{1, 2, 3} << 0.2 << 1.4;
        // n = 4 and h = 3 × 1.6/3 = 1.6, so x[1] = 10 and x[2] = 20 give 10 + 0.6 × 10 = 16.
        QTest::newRow("h = 1.6 between uneven values") << std::vector<double>{0, 10, 20, 100} << (1.6 / 3) << 16.0;
        QTest::newRow("exactly on a value") << std::vector<double>{5, 6, 7, 8, 9} << 0.25 << 6.0;
        QTest::newRow("p = 0 is the smallest") << std::vector<double>{-3, 1, 2} << 0.0 << -3.0;
        QTest::newRow("p = 1 is the largest") << std::vector<double>{-3, 1, 2} << 1.0 << 2.0;
        QTest::newRow("within ties") << std::vector<double>{2, 2, 2, 9} << 0.6 << 2.0;
        // h = 3 × 0.9 = 2.7 falls between the last 2 and the 9, giving 2 + 0.7 × 7 = 6.9; at p =
        // 0.6, h = 1.8 stays between two 2s.
        QTest::newRow("leaving ties") << std::vector<double>{2, 2, 2, 9} << 0.9 << 6.9;
    }
    void quantileInterpolatesBetweenOrderStatistics() {
        QFETCH(std::vector<double>, sorted);
        QFETCH(double, p);
        QFETCH(double, expected);
        // The check allows 1e-9 rather than exact equality, since h and its fraction are computed
        // in floating point; on failure the message shows the value that came out.
        QVERIFY2(qAbs(NormProposal::quantile(sorted, p) - expected) < 1e-9,
                 qPrintable(QString::number(NormProposal::quantile(sorted, p))));
    }

    // 1 ... n in a shuffled order: Q(p) = 1 + (n - 1) p exactly.
    void proposesTheFifthsOfAnyOrder() {
        // 100 is the smallest size propose accepts. 101 and 537 are not multiples of five, so the
        // fifths fall between values. The shuffle, seeded by n, makes propose do its own sorting.
        for (int n : {100, 101, 537}) {
            std::vector<double> values;
            for (int i = 1; i <= n; ++i)
                values.push_back(i);
            std::shuffle(values.begin(), values.end(), std::mt19937(unsigned(n)));
            const std::optional<Thresholds> t = NormProposal::propose(values);
            QVERIFY(t);
            for (int k = 0; k < 4; ++k)
                QVERIFY2(qAbs((*t)[size_t(k)] - (1 + (n - 1) * 0.2 * (k + 1))) < 1e-9, qPrintable(QString::number(n)));
            QVERIFY(NormProposal::isAscending(*t));
            // Each class then holds a fifth of the values, whichever way is better.
            for (Direction d : {Direction::Ascending, Direction::Descending}) {
                // The same thresholds serve as current and proposed, so no value can change class
                // and before counts the classes of one set.
                const NormProposal::Reclassing r = NormProposal::reclass(values, *t, *t, d);
                // Each class must be within one of n/5. For n = 101 the thresholds are 21, 41, 61
                // and 81, giving classes of 20, 20, 20, 20 and 21 values.
                for (int c = 1; c <= 5; ++c)
                    QVERIFY2(qAbs(r.before(c) - n / 5.0) <= 1,
                             qPrintable(QStringLiteral("n %1 class %2: %3").arg(n).arg(c).arg(r.before(c))));
                QCOMPARE(r.changed(), 0);
            }
        }
    }

    void refusesFewerThanAHundredValues() {
        QVERIFY(!NormProposal::propose({}));
        // 99 values are refused whatever they are. 100 equal values are accepted and give four
        // equal thresholds, which isAscending allows.
        QVERIFY(!NormProposal::propose(std::vector<double>(99, 1.0)));
        QVERIFY(NormProposal::propose(std::vector<double>(100, 1.0)));
    }

    // Times: the fastest fifth is class 5, the slowest class 1, on the same ascending thresholds.
    void mirrorsTheClassesWhereSmallerIsBetter() {
        const Thresholds t{10, 20, 30, 40};
        // Ascending, a value's class is one plus the number of thresholds at or below it, so a
        // value on a threshold goes up: 10 is class 2 and 40 is class 5. Descending, the class is
        // six minus that, so 10 is class 4.
        const std::vector<std::pair<double, std::pair<int, int>>> cases{{5, {1, 5}},    {10, {2, 4}}, {25, {3, 3}},
                                                                        {39.9, {4, 2}}, {40, {5, 1}}, {99, {5, 1}}};
        for (const auto& [value, classes] : cases) {
            const NormProposal::Reclassing up = NormProposal::reclass({value}, t, t, Direction::Ascending);
            const NormProposal::Reclassing down = NormProposal::reclass({value}, t, t, Direction::Descending);
            QCOMPARE(up.before(classes.first), 1);
            QCOMPARE(down.before(classes.second), 1);
        }
    }

    void countsTheValuesThatChangeClass() {
        // Current 10/20/30/40, proposed 15/20/30/45: 12 moves 2 -> 1 (ascending), 42 moves 5 -> 4; 25 stays.
        const std::vector<double> values{12, 25, 42, 42, 50};
        const NormProposal::Reclassing up =
            NormProposal::reclass(values, {10, 20, 30, 40}, {15, 20, 30, 45}, Direction::Ascending);
        QCOMPARE(up.before(2), 1);
        QCOMPARE(up.after(1), 1);
        QCOMPARE(up.leaving(2), 1);
        QCOMPARE(up.before(5), 3);
        QCOMPARE(up.after(5), 1);
        QCOMPARE(up.leaving(5), 2);
        QCOMPARE(up.leaving(3), 0);
        QCOMPARE(up.changed(), 3);
        // Descending turns each class c into 6 − c, so the same three values move, between the
        // mirrored classes.
        const NormProposal::Reclassing down =
            NormProposal::reclass(values, {10, 20, 30, 40}, {15, 20, 30, 45}, Direction::Descending);
        QCOMPARE(down.leaving(4), 1); // 12: class 4 -> 5
        QCOMPARE(down.after(5), 1);
        QCOMPARE(down.leaving(1), 2); // the two 42s: class 1 -> 2
        QCOMPARE(down.changed(), 3);
    }

    void rejectsThresholdsOutOfOrder() {
        // Equal neighbours pass, a drop fails, and a NaN fails too, because it compares false both
        // ways.
        QVERIFY(NormProposal::isAscending({1, 1, 2, 3}));
        QVERIFY(!NormProposal::isAscending({1, 3, 2, 4}));
        QVERIFY(!NormProposal::isAscending({1, 2, 3, qQNaN()}));
    }

    // Every classed coefficient can be chosen, with its program's direction; the paper tests 1 to 6 both ways.
    void listsEveryNormedCoefficient() {
        const std::vector<NormCoefficient>& all = NormCoefficients::all();
        // A linear search on program, code and test together; it returns null when nothing matches
        // all three.
        const auto find = [&](const QString& program, const QString& code, int test) -> const NormCoefficient* {
            for (const NormCoefficient& c : all)
                if (c.program == program && c.code == code && c.test == test)
                    return &c;
            return nullptr;
        };
        const NormCoefficient* b2 = find("Plover", "B2", 5);
        QVERIFY(b2);
        QCOMPARE(b2->direction, Direction::Descending);
        // normColumn 4 is the column of EtB2.db that NormTable reads the thresholds from in the
        // window's tests.
        QCOMPARE(b2->normColumn(), 4);
        QCOMPARE(b2->valueColumn(), 6);
        QCOMPARE(b2->normTable(), QString("EtB2.db"));
        QVERIFY2(b2->label().startsWith("TR (Plover) - B2"), qPrintable(b2->label()));
        for (int paper = 21; paper <= 26; ++paper)
            for (const char* code : {"A1", "A2"}) {
                const NormCoefficient* c = find("Heron", code, paper);
                QVERIFY2(c, code);
                QCOMPARE(c->direction, Direction::Ascending);
            }
        QVERIFY(!find("Heron", "A1", 27)); // the personality test has no norm
        // Each coefficient slot of each apparatus test must appear in the catalogue with the same
        // direction, so a slot without a norm entry fails here.
        for (const ApparatusTestDef& t : TestSlots::apparatusTests())
            for (const CoefficientSlotDef& slot : t.coefficients) {
                const NormCoefficient* c = find(t.program, slot.code, t.test);
                QVERIFY2(c, qPrintable(t.program + " " + slot.code));
                QCOMPARE(c->direction, slot.direction);
            }
    }
};

QTEST_GUILESS_MAIN(TestNormProposal)
#include "tst_NormProposal.moc"
