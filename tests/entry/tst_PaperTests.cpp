/*
 * Checks the paper-test arithmetic without any window. It covers the coefficients each numbered
 * test derives from its counts, the mapping between totals and positions in PositionTable, the
 * class ClassScale gives a value lying exactly on a threshold, and how count text is parsed. Each
 * data-driven slot has a _data function that fills a QTest table and a slot that QFETCHes one row
 * at a time.
 */
#include "core/PaperTest.h"
#include "core/PositionTable.h"
#include "domain/ClassScale.h"

#include <QtTest>

class TestPaperTests : public QObject {
    Q_OBJECT

private slots:
    // Columns follow the order of the coefficients call: errors, correct, omissions, total,
    // possible. Expected coefficients are strings, so each row compares the two-decimal print
    // rather than the exact double.
    void coefficients_data() {
        QTest::addColumn<int>("test");
        QTest::addColumn<int>("e");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("o");
        QTest::addColumn<int>("t");
        QTest::addColumn<int>("p");
        QTest::addColumn<QString>("r");
        QTest::addColumn<QString>("x");
        QTest::newRow("TOULOUSE-PIERRON total 998") << 1 << 10 << 0 << 5 << 998 << 0 << "1.03"
                                                    << "0.96";
        // Total 2 is not an entry of PositionTable (see positionTable_data), so TOULOUSE-PIERRON
        // yields zero for both coefficients instead of failing.
        QTest::newRow("TOULOUSE-PIERRON total not in the table") << 1 << 0 << 0 << 0 << 2 << 0 << "0.00"
                                                                 << "0.00";
        QTest::newRow("PRAGA total 0") << 2 << 0 << 0 << 0 << 0 << 0 << "0.00"
                                       << "0.00";
        QTest::newRow("PRAGA") << 2 << 9 << 0 << 0 << 99 << 0 << "1.00"
                               << "0.91";
        QTest::newRow("A.D.S") << 3 << 2 << 0 << 8 << 100 << 50 << "1.00"
                               << "0.80";
        QTest::newRow("A.D nothing") << 4 << 0 << 0 << 0 << 0 << 0 << "0.00"
                                     << "0.00";
        // The expected exactitudes of the A.D and LABIRINT rows equal correct over errors plus
        // correct: 8/9 ≈ 0.89 and 20/25 = 0.80.
        QTest::newRow("A.D") << 4 << 1 << 8 << 0 << 0 << 0 << "1.00"
                             << "0.89";
        QTest::newRow("KRAEPELIN") << 5 << 18 << 0 << 42 << 600 << 0 << "1.00"
                                   << "0.90";
        QTest::newRow("LABIRINT") << 6 << 5 << 20 << 0 << 0 << 0 << "1.00"
                                  << "0.80";
    }
    void coefficients() {
        QFETCH(int, test);
        QFETCH(int, e);
        QFETCH(int, c);
        QFETCH(int, o);
        QFETCH(int, t);
        QFETCH(int, p);
        QFETCH(QString, r);
        QFETCH(QString, x);
        const PaperCoefficients k = PaperTest::byNumber(test).coefficients({e, c, o, t, p});
        QCOMPARE(QString::number(k.operativity, 'f', 2), r);
        QCOMPARE(QString::number(k.exactitude, 'f', 2), x);
    }

    void exactValuesOfTheWorkedExample() {
        const PaperCoefficients k = PaperTest::byNumber(1).coefficients({10, 0, 5, 998, 0});
        // 993.0 / 960 is about 1.0344, which prints as the 1.03 of the first data row, so this
        // pins the value before rounding.
        QCOMPARE(k.operativity, 993.0 / 960);
        QCOMPARE(k.exactitude, 0.96);
    }

    // Hits map to 1-based positions. Anything else maps to 0: values between entries, above the
    // last, or negative. The inverse entry(index) is checked only for hits.
    void positionTable_data() {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("index");
        QTest::newRow("first") << 1 << 1;
        QTest::newRow("38") << 100 << 38;
        QTest::newRow("311") << 825 << 311;
        QTest::newRow("the open entry 312") << PositionTable::Entry312 << 312;
        QTest::newRow("313") << 833 << 313;
        QTest::newRow("last") << 998 << 375;
        QTest::newRow("2 is not an entry") << 2 << 0;
        QTest::newRow("826 is not an entry") << 826 << 0;
        QTest::newRow("beyond the last") << 999 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void positionTable() {
        QFETCH(int, total);
        QFETCH(int, index);
        QCOMPARE(PositionTable::indexOf(total), index);
        if (index > 0)
            QCOMPARE(PositionTable::entry(index), total);
    }

    // With ascending thresholds 0.5, 0.7, 0.9, 1.0, a value equal to a threshold already belongs
    // to the higher class. 0.9 reaches three thresholds and lands in class 4, while 0.49 reaches
    // none and stays in class 1.
    void classingAtTheThresholds_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("klass");
        QTest::newRow("below t1") << 0.49 << 1;
        QTest::newRow("equal to t1") << 0.5 << 2;
        QTest::newRow("equal to t3") << 0.9 << 4;
        QTest::newRow("equal to t4") << 1.0 << 5;
    }
    void classingAtTheThresholds() {
        QFETCH(double, value);
        QFETCH(int, klass);
        QCOMPARE(ClassScale::classify(value, {0.5, 0.7, 0.9, 1.0}, ClassScale::Direction::Ascending), klass);
    }

    // parseCount accepts only whole numbers from 0 to INT_MAX, while isNumberText only judges
    // whether the text reads as a number. So -50, 2.5 and 2147483648 count as number text yet give
    // no count.
    void counts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count"); // -1: refused
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "12" << 12 << true;
        QTest::newRow("blanks around") << " 7 " << 7 << true;
        QTest::newRow("zero") << "0" << 0 << true;
        QTest::newRow("negative") << "-50" << -1 << true;
        QTest::newRow("fraction") << "2.5" << -1 << true;
        QTest::newRow("too large for an int") << "2147483648" << -1 << true;
        QTest::newRow("largest int") << "2147483647" << 2147483647 << true;
        QTest::newRow("letters") << "12a" << -1 << false;
        QTest::newRow("empty") << "" << -1 << false;
    }
    void counts() {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(bool, number);
        const std::optional<int> parsed = parseCount(text);
        QCOMPARE(parsed.value_or(-1), count);
        QCOMPARE(isNumberText(text), number);
    }

    // Equal error and correct counts give exactitude 0.5, so this checks that counts at INT_MAX,
    // whose sum would not fit an int, still yield that ratio.
    void largeCountsDoNotOverflow() {
        const PaperCoefficients k = PaperTest::byNumber(4).coefficients({INT_MAX, INT_MAX, 0, 0, 0});
        QCOMPARE(k.exactitude, 0.5);
        QVERIFY(k.operativity > 0);
    }
};

QTEST_GUILESS_MAIN(TestPaperTests)
#include "tst_PaperTests.moc"
