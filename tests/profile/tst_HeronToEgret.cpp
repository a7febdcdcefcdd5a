/*
 * Stores two paper-pencil tests for the fixture's exam through PaperResultStore, then builds the
 * profile from the same directory. The check is that A1 and A2 combine the stored classes with
 * each test's weight in that category.
 */
#include "ProfileFixtures.h"
#include "core/PaperResultStore.h"
#include "core/ProfileBuilder.h"
#include "domain/DateValue.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QtTest>

// The paper-pencil classes Heron stores are the ones the profile counts in A1 and A2.
class TestHeronToEgret : public QObject {
    Q_OBJECT

private slots:
    void paperPencilClassesFormA1AndA2() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        // Messages raised while `scoped` lives are recorded in `said`, and the test expects none.
        RecordingMessages said;
        ScopedMessages scoped(said);
        const ExamKey key = ProfileFixtures::exam();
        ProfileFixtures::handOver(dir.path(), key);

        EntrySubject subject;
        subject.name = ProfileFixtures::Name;
        subject.cnp = key.cnp;
        subject.examDate = DateValue::fromDate(key.date);
        PaperResultStore store(dir.path(), subject);
        // TOULOUSE-PIERON (profile test 21) and PRAGA (22).
        const auto first = store.store(PaperTest::byNumber(1), {2, 40, 3, 120, 50});
        const auto second = store.store(PaperTest::byNumber(2), {1, 30, 0, 0, 0});
        QVERIFY(first.classesStored && first.archived && second.classesStored && second.archived);
        QVERIFY(said.isEmpty());

        // Any builder message fails the test, since this build has no expected failure.
        const auto profile = ProfileBuilder(dir.path(), [](const QString& t) { QFAIL(qPrintable(t)); }).build();
        QVERIFY(profile);
        const CategoryResult& a1 = profile->category("A1");
        const CategoryResult& a2 = profile->category("A2");
        QCOMPARE(a1.testList, QString("TOULOUSE-PIERON;PRAGA;"));
        // In A1 both tests weigh 1.0, so the value is the plain mean of the two operativity
        // classes over 2.0.
        QCOMPARE(a1.value, (first.operativityClass * 1.0 + second.operativityClass * 1.0) / 2.0);
        QCOMPARE(a2.testList, QString("TOULOUSE-PIERON;PRAGA;"));
        // In A2 PRAGA weighs 0.7, so the weighted sum of exactitude classes is divided by 1.7.
        QVERIFY(qAbs(a2.value - (first.exactitudeClass * 1.0 + second.exactitudeClass * 0.7) / 1.7) < 1e-9);
        // The weight sum is compared exactly, so 1.0 + 0.7 must produce the same double as the
        // literal 1.7.
        QCOMPARE(a2.weightSum, 1.7);
    }
};

QTEST_MAIN(TestHeronToEgret)
#include "tst_HeronToEgret.moc"
