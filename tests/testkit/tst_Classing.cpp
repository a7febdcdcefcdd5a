/*
 * Tests four things. Classing::classify turns a value into a class from 1 to 5 using four
 * NormThresholds, a direction, and a ClassOverride decided by a list of counts, and it throws when
 * an override gets too few counts. The other tests cover FixedPointRounding by significant digits
 * and decimals, and fields of the TestProfile factories. Each classify row fills a default
 * CoefficientSlot with its thresholds, direction and override and compares the returned class.
 */
#include "profile/TestProfile.h"
#include "results/Classing.h"

#include <QtTest>

using Direction = ClassScale::Direction;
// Registering these types lets them serve as QTest data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(ClassScale::Direction)
Q_DECLARE_METATYPE(ClassOverride)
Q_DECLARE_METATYPE(NormThresholds)

class TestClassing : public QObject {
    Q_OBJECT

private slots:
    void classify_data() {
        QTest::addColumn<NormThresholds>("thresholds");
        QTest::addColumn<Direction>("direction");
        QTest::addColumn<ClassOverride>("override");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        // With thresholds 0.2, 0.3, 0.4 and 0.5, a value equal to a threshold counts as past it:
        // ascending, 0.1 gives 1, 0.2 gives 2, 0.45 gives 4 and 0.5 gives 5. Descending gives 6
        // minus the ascending class, so 0.3 is 3 both ways.
        const NormThresholds t{0.2, 0.3, 0.4, 0.5};
        const NormThresholds zero{};
        const NormThresholds same{2, 2, 2, 2};
        const auto up = Direction::Ascending;
        const auto down = Direction::Descending;
        const auto none = ClassOverride::None;
        using L = QList<int>;
        QTest::newRow("below threshold 1, ascending") << t << up << none << L{} << 0.1 << 1;
        QTest::newRow("below threshold 1, descending") << t << down << none << L{} << 0.1 << 5;
        QTest::newRow("at threshold 1, ascending") << t << up << none << L{} << 0.2 << 2;
        QTest::newRow("at threshold 1, descending") << t << down << none << L{} << 0.2 << 4;
        QTest::newRow("at threshold 2, ascending") << t << up << none << L{} << 0.3 << 3;
        QTest::newRow("at threshold 2, descending") << t << down << none << L{} << 0.3 << 3;
        QTest::newRow("between 3 and 4, ascending") << t << up << none << L{} << 0.45 << 4;
        QTest::newRow("at threshold 4, ascending") << t << up << none << L{} << 0.5 << 5;
        QTest::newRow("at threshold 4, descending") << t << down << none << L{} << 0.5 << 1;
        // With all thresholds at zero, zero itself passes all four (5 ascending), any negative
        // value passes none, and descending mirrors both.
        QTest::newRow("all zero, zero, ascending") << zero << up << none << L{} << 0.0 << 5;
        QTest::newRow("all zero, positive, descending") << zero << down << none << L{} << 3.2 << 1;
        QTest::newRow("all zero, negative, ascending") << zero << up << none << L{} << -0.01 << 1;
        QTest::newRow("all zero, negative, descending") << zero << down << none << L{} << -0.01 << 5;
        QTest::newRow("equal thresholds, at them") << same << up << none << L{} << 2.0 << 5;
        QTest::newRow("equal thresholds, just below") << same << down << none << L{} << 1.999 << 5;
        // -1.5 passes -3 and -2 but not -1, hence class 3.
        QTest::newRow("negative thresholds") << NormThresholds{-3, -2, -1, 0} << up << none << L{} << -1.5 << 3;

        const auto rne1 = ClassOverride::Rne1;
        // For Rne1, counts 2 and 0 give 4 from both 0.9 and 0.0, 1 and 1 give 5, and 0 and 2 give
        // 4. A 3 in either place leaves the threshold class, as 0.35 gives 3.
        QTest::newRow("RNE1 2 and 0 lowers a 5 to 4") << t << up << rne1 << L{2, 0} << 0.9 << 4;
        QTest::newRow("RNE1 2 and 0 raises a 1 to 4") << t << up << rne1 << L{2, 0} << 0.0 << 4;
        QTest::newRow("RNE1 1 and 1 gives 5") << t << up << rne1 << L{1, 1} << 0.0 << 5;
        QTest::newRow("RNE1 0 and 2 gives 4") << t << up << rne1 << L{0, 2} << 0.0 << 4;
        QTest::newRow("RNE1 3 omissions: ascending class") << t << up << rne1 << L{3, 0} << 0.35 << 3;
        QTest::newRow("RNE1 3 errors: ascending class") << t << up << rne1 << L{0, 3} << 0.1 << 1;
        const auto rmc1 = ClassOverride::Rmc1;
        // Rmc1 takes four counts. All zero gives 5, and a lone 1 in the last place or a 1 in each
        // place gives 4. A 2 in the first or third place falls back to the threshold class (0.25
        // gives 2, 0.9 gives 5).
        QTest::newRow("RMC1 0 0 0 1 gives 4") << t << up << rmc1 << L{0, 0, 0, 1} << 0.1 << 4;
        QTest::newRow("RMC1 1 1 1 1 gives 4") << t << up << rmc1 << L{1, 1, 1, 1} << 0.9 << 4;
        QTest::newRow("RMC1 all 0 gives 5") << t << up << rmc1 << L{0, 0, 0, 0} << 0.1 << 5;
        QTest::newRow("RMC1 2 0 0 0: ascending class") << t << up << rmc1 << L{2, 0, 0, 0} << 0.25 << 2;
        QTest::newRow("RMC1 0 0 2 0: ascending class") << t << up << rmc1 << L{0, 0, 2, 0} << 0.9 << 5;
    }
    void classify() {
        QFETCH(NormThresholds, thresholds);
        QFETCH(Direction, direction);
        QFETCH(ClassOverride, override);
        QFETCH(QList<int>, counts);
        QFETCH(double, value);
        QFETCH(int, expected);
        CoefficientSlot slot;
        slot.thresholds = thresholds;
        slot.direction = direction;
        slot.classOverride = override;
        QCOMPARE(Classing::classify(slot, value, std::vector<int>(counts.begin(), counts.end())), expected);
    }

    void overrideNeedsItsCounts() {
        CoefficientSlot slot;
        slot.classOverride = ClassOverride::Rmc1;
        // Rmc1 gets two counts where the rows above give it four, and that must raise
        // std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Classing::classify(slot, 1.0, {0, 0}));
    }

    void fixedPointRounding_data() {
        QTest::addColumn<int>("significant");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // With 7 significant digits and 4 decimals, the tighter limit wins. 0.123456789 keeps 4
        // decimals (0.1235), while 12345.678912 has room for only 2 (12345.68). 0.00004999 is
        // under half of 0.0001, so it rounds to 0.
        QTest::newRow("Plover, decimals decide") << 7 << 4 << 0.123456789 << 0.1235;
        QTest::newRow("Plover, both agree") << 7 << 4 << 123.456789 << 123.4568;
        QTest::newRow("Plover, digits decide") << 7 << 4 << 12345.678912 << 12345.68;
        QTest::newRow("Plover, large") << 7 << 4 << 1234567.891 << 1234568.0;
        QTest::newRow("Plover, tiny") << 7 << 4 << 0.00004999 << 0.0;
        QTest::newRow("Plover, negative") << 7 << 4 << -2.718281828 << -2.7183;
        QTest::newRow("Kestrel") << 8 << 5 << 1.0 / 3 << 0.33333;
        QTest::newRow("Kestrel, digits decide") << 8 << 5 << 4567.891234 << 4567.8912;
        QTest::newRow("Osprey") << 8 << 4 << 2.0 / 3 << 0.6667;
    }
    void fixedPointRounding() {
        QFETCH(int, significant);
        QFETCH(int, decimals);
        QFETCH(double, value);
        QFETCH(double, expected);
        // QCOMPARE on doubles is a fuzzy compare, so the rounded result only has to match the
        // decimal literal closely.
        QCOMPARE(FixedPointRounding({significant, decimals}).apply(value), expected);
    }

    // Kestrel's coefficient at list index 3 carries number 4, so there the numbers run one ahead
    // of the index.
    void profilesFollowTheApparatusTests() {
        const TestProfile kestrel = TestProfile::kestrel();
        QCOMPARE(kestrel.normColumn(), 6);
        QCOMPARE(kestrel.classColumn(), 8);
        QCOMPARE(kestrel.doneFieldIndex(), 15);
        QCOMPARE(kestrel.coefficients.size(), size_t(8));
        QCOMPARE(kestrel.coefficients[3].code, QString("C1"));
        QCOMPARE(kestrel.coefficients[3].classOverride, ClassOverride::Rne1);
        QCOMPARE(kestrel.coefficients[3].number, 4);
        const TestProfile osprey = TestProfile::osprey();
        QCOMPARE(osprey.coefficients[5].classOverride, ClassOverride::Rmc1);
        QCOMPARE(osprey.coefficients[9].normTable(), QString("EtB6.db"));
        QCOMPARE(osprey.doneFieldIndex(), 8);
        QCOMPARE(TestProfile::plover().coefficients[0].coefficientTable(), QString("CoefB2.db"));
        QCOMPARE(TestProfile::plover().doneFieldIndex(), 12);
        QCOMPARE(TestProfile::merlin().doneFieldIndex(), 18);
        QVERIFY(!TestProfile::merlin().coefficientRounding);
        // The extra parentheses keep the comma of the braced list from splitting the macro's
        // arguments.
        QCOMPARE(TestProfile::merlin().clockPeriodsMs, (std::vector<int>{2, 2}));
    }
};

QTEST_MAIN(TestClassing)
#include "tst_Classing.moc"
