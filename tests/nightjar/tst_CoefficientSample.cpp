#include "NightjarFixtures.h"
#include "core/CoefficientSample.h"
#include "core/NormProposal.h"
#include "support/ServerTesting.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using NightjarFixtures::Exam;

Q_DECLARE_METATYPE(SampleFilter::Group)

// Which stored values a calibration reads, on the directory's own files and on the archive server: a generated
// archive of 300 classed values in the first half of 2026 and, beside them, values that must be left out (not
// classed, outside the period), each far from the others so any one let in shows.
class TestCoefficientSample : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    const QString server_;
    NormCoefficient b2_; // Plover's simple reaction time: test 5
    const QDate from_{2026, 1, 1};
    const QDate to_{2026, 6, 30};

    static double value(int i) { return 0.5 * i; }
    static bool hasReason(int i, const QString& reason) {
        return (reason == "ANGAJARE" && i % 2 == 0) || (reason == "CONTROL PERIODIC" && i % 2 == 1) ||
               (reason == "DUPA ACCIDENT" && i % 3 == 0);
    }
    static bool hasActivity(int i, const QString& code) {
        return i % 4 == 0 ? (code == "1" || code == "B" || code == "C") : code == "2";
    }

public:
    explicit TestCoefficientSample(QString server) : server_(std::move(server)) {}

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        if (!server_.isEmpty())
            QVERIFY(ServerTesting::useServer(dir_.path(), server_));
        for (const NormCoefficient& c : NormCoefficients::all())
            if (c.program == "Plover" && c.code == "B2")
                b2_ = c;
        QCOMPARE(b2_.test, 5);
        NightjarFixtures::createTables(dir_.path(), "B2");
        std::vector<Exam> exams;
        for (int i = 1; i <= 300; ++i)
            exams.push_back({NightjarFixtures::cnp(i), from_.addDays(i % 181), value(i), 1 + i % 5,
                             i % 2 == 0 ? "ANGAJARE" : "CONTROL PERIODIC", i % 3 == 0 ? "DUPA ACCIDENT" : "",
                             i % 4 == 0 ? "1B-C" : "2"});
        // Left out whatever the group: not classed (0 or empty), the day before and the day after the period.
        const auto outsider = [](int i, const QDate& date, const QVariant& cls) {
            return Exam{NightjarFixtures::cnp(1000 + i), date, 10000.0 + i, cls, "ANGAJARE", "DUPA ACCIDENT", "12B-C"};
        };
        exams.push_back(outsider(1, from_.addDays(10), 0));
        exams.push_back(outsider(2, from_.addDays(11), QVariant()));
        exams.push_back(outsider(3, from_.addDays(-1), 3));
        exams.push_back(outsider(4, to_.addDays(1), 3));
        // Written out of value order, as examinations come.
        std::reverse(exams.begin(), exams.begin() + 150);
        NightjarFixtures::writeExams(dir_.path(), "B2", b2_.test, exams);
    }

    void readsTheClassedValuesOfThePeriodAndGroup_data() {
        QTest::addColumn<SampleFilter::Group>("group");
        QTest::addColumn<QString>("value");
        QTest::newRow("everyone") << SampleFilter::Group::All << QString();
        QTest::newRow("first reason") << SampleFilter::Group::Reason << "ANGAJARE";
        QTest::newRow("second reason") << SampleFilter::Group::Reason << "DUPA ACCIDENT";
        QTest::newRow("no such reason") << SampleFilter::Group::Reason << "ANGAJ";
        QTest::newRow("activity of the second reason") << SampleFilter::Group::Activity << "C";
        QTest::newRow("activity alone") << SampleFilter::Group::Activity << "2";
    }
    void readsTheClassedValuesOfThePeriodAndGroup() {
        QFETCH(SampleFilter::Group, group);
        QFETCH(QString, value);
        std::vector<double> expected;
        for (int i = 1; i <= 300; ++i)
            if (group == SampleFilter::Group::All || (group == SampleFilter::Group::Reason && hasReason(i, value)) ||
                (group == SampleFilter::Group::Activity && hasActivity(i, value)))
                expected.push_back(TestCoefficientSample::value(i));

        std::vector<double> read = CoefficientSample::read(dir_.path(), b2_, {from_, to_, group, value});
        std::sort(read.begin(), read.end());
        QCOMPARE(read, expected);
    }

    // Q(p) of 0.5, 1.0 ... 150.0 is 0.5 (1 + 299 p).
    void proposesTheQuantilesOfWhatItRead() {
        const std::optional<ClassScale::Thresholds> t =
            NormProposal::propose(CoefficientSample::read(dir_.path(), b2_, {from_, to_, {}, {}}));
        QVERIFY(t);
        for (int k = 0; k < 4; ++k)
            QVERIFY2(qAbs((*t)[size_t(k)] - 0.5 * (1 + 299 * 0.2 * (k + 1))) < 1e-9,
                     qPrintable(QString::number((*t)[size_t(k)])));
    }

    void anOpenPeriodTakesEveryClassedValue() {
        const std::vector<double> all = CoefficientSample::read(dir_.path(), b2_, {});
        QCOMPARE(int(all.size()), 302);
        QCOMPARE(std::count(all.begin(), all.end(), 10003.0), 1);
        QCOMPARE(std::count(all.begin(), all.end(), 10004.0), 1);
        QCOMPARE(std::count_if(all.begin(), all.end(), [](double v) { return v == 10001.0 || v == 10002.0; }), 0);
        // Only the first day given: from it on.
        QCOMPARE(int(CoefficientSample::read(dir_.path(), b2_, {from_, {}, {}, {}}).size()), 301);
    }

    // Another test's column of the same tables holds nothing.
    void readsOnlyTheTestsColumn() {
        NormCoefficient kestrel = b2_;
        kestrel.test = 7;
        QVERIFY(CoefficientSample::read(dir_.path(), kestrel, {}).empty());
    }

    void offersTheReasonsTheArchiveHolds() {
        const QStringList reasons = CoefficientSample::reasons(dir_.path());
        QCOMPARE(reasons, (QStringList{"ANGAJARE", "CONTROL PERIODIC", "DUPA ACCIDENT"}));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return ServerTesting::runOnBothBackends<TestCoefficientSample>(argc, argv);
}
#include "tst_CoefficientSample.moc"
