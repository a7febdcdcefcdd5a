/*
 * Checks the pure notice rules apart from any screen. noticeTexts reads a notice code back into
 * one text per digit, and isFirstReasonNotice tells which examination reason each notice belongs
 * to. NoticeRound gives the digits one activity at a time. qualifiesForCollege and
 * collegeConclusion decide the single conclusion of the college notice. In the activity strings, a
 * "-" splits the activities of the first reason from those of the second. Every digit of a code
 * goes to the next activity that is not a dash.
 */
#include "archive/NoticeLogic.h"
#include "archive/NoticeRound.h"

#include <QtTest>

using namespace NoticeLogic;

namespace {

// Type 1 names the activity, type 2 does not, type 3 is gone from the dictionary.
const NoticeTypes Types{{1, "APT PENTRU", true}, {2, "INAPT", false}, {4, "AMANAT", false}};

// Only A, B and C have names here; any other code, such as X, yields an empty string, and the code
// under test must then show the code itself, as the "a code without a name" row expects "APT
// PENTRU X" and the caption "X".
QString nameOf(QChar code) {
    static const QHash<QChar, QString> names{{u'A', "CATEGORIA A"}, {u'B', "CATEGORIA B"}, {u'C', "CATEGORIA C"}};
    return names.value(code); // X has no name
}

} // namespace

// Notice codes read back into texts, the rounds that write them and the college notice's single conclusion.
class TestNoticeLogic : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an activity string with a notice code, the texts it reads back to, the reason
    // of each notice and the captions a full round asks for, joined with "|".
    void noticesFollowTheActivities_data() {
        QTest::addColumn<QString>("activities");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("reasons");  // 1 or 2 per notice
        QTest::addColumn<QString>("captions"); // what the round asks for, in turn
        QTest::newRow("one activity") << "A"
                                      << "1" << QStringList{"APT PENTRU CATEGORIA A"} << "1"
                                      << "CATEGORIA A";
        // Traced: "121" on "AB-C" gives digit 1 to A, so type 1 adds its name; digit 2 goes to B,
        // and INAPT names nothing; digit 1 goes to C, which stands after the dash, so its reason
        // is 2.
        QTest::newRow("two reasons") << "AB-C"
                                     << "121"
                                     << QStringList{"APT PENTRU CATEGORIA A", "INAPT", "APT PENTRU CATEGORIA C"}
                                     << "112"
                                     << "CATEGORIA A|CATEGORIA B|CATEGORIA C";
        QTest::newRow("first reason without activities") << "-A"
                                                         << "1" << QStringList{"APT PENTRU CATEGORIA A"} << "2"
                                                         << "CATEGORIA A";
        QTest::newRow("trailing dash") << "AB-"
                                       << "21" << QStringList{"INAPT", "APT PENTRU CATEGORIA B"} << "11"
                                       << "CATEGORIA A|CATEGORIA B";
        QTest::newRow("a code without a name")
            << "AXB"
            << "111" << QStringList{"APT PENTRU CATEGORIA A", "APT PENTRU X", "APT PENTRU CATEGORIA B"} << "111"
            << "CATEGORIA A|X|CATEGORIA B";
        // Type 3 is missing from Types, so its text is empty but keeps its place, and the second
        // text still lines up with B.
        QTest::newRow("a type gone from the dictionary") << "AB"
                                                         << "31" << QStringList{"", "APT PENTRU CATEGORIA B"} << "11"
                                                         << "CATEGORIA A|CATEGORIA B";
        // "NIMIC" and an empty code both read as no notice at all, yet the round still asks for
        // every activity.
        QTest::newRow("no notice") << "AB"
                                   << "NIMIC" << QStringList{} << ""
                                   << "CATEGORIA A|CATEGORIA B";
        QTest::newRow("empty field") << "AB"
                                     << "" << QStringList{} << ""
                                     << "CATEGORIA A|CATEGORIA B";
        // A code shorter than the activities gives texts only for the digits it has: "4" on "AB-C"
        // is the AMANAT text for A, of the first reason.
        QTest::newRow("an abandoned round") << "AB-C"
                                            << "4" << QStringList{"AMANAT"} << "1"
                                            << "CATEGORIA A|CATEGORIA B|CATEGORIA C";
    }
    void noticesFollowTheActivities() {
        QFETCH(QString, activities);
        QFETCH(QString, code);
        QFETCH(QStringList, texts);
        QFETCH(QString, reasons);
        QFETCH(QString, captions);
        QCOMPARE(noticeTexts(code, activities, Types, nameOf), texts);
        QString firstOrSecond;
        // k counts notices, not positions in the activity string: for "-A", notice 0 is A, which
        // follows the dash, hence "2".
        for (int k = 0; k < texts.size(); ++k)
            firstOrSecond += isFirstReasonNotice(k, activities) ? u'1' : u'2';
        QCOMPARE(firstOrSecond, reasons);

        // The round asks once per activity, digit k going to activity k, and ends after the last one.
        NoticeRound round(activities);
        QStringList asked;
        int given = 0;
        while (!round.finished()) {
            asked << activityCaption(round.current(), nameOf);
            // The digits given run 1, 2, 3 and would wrap to 0 after 9, so each one fits a
            // one-character code.
            const auto result = round.give(++given % 10);
            // give answers Finished exactly on the digit that ends the round, and Given before it.
            QCOMPARE(result == NoticeRound::Result::Finished, round.finished());
        }
        QCOMPARE(asked.join(u'|'), captions);
        // The code holds one digit per activity, dashes not counted: "AB-C" gives 4 - 1 = 3
        // digits.
        QCOMPARE(round.code().size(), activities.size() - activities.count(u'-'));
        QCOMPARE(round.give(1), NoticeRound::Result::Refused);
    }

    // A type number must fit one code character, so only 0 to 9 are taken; a refused value leaves
    // the round where it was.
    void aTypeAboveNineDoesNotFitTheCode() {
        NoticeRound round("AB");
        QCOMPARE(round.give(10), NoticeRound::Result::Refused);
        QCOMPARE(round.give(-1), NoticeRound::Result::Refused);
        QCOMPARE(round.decided(), 0);
        QCOMPARE(round.give(9), NoticeRound::Result::Given);
        // 0 is a valid digit, and with two activities the second accepted digit ends the round.
        QCOMPARE(round.give(0), NoticeRound::Result::Finished);
        QCOMPARE(round.code(), QStringLiteral("90"));
    }

    // A code qualifies only with as many digits as activities, dashes not counted, all of them the
    // same digit.
    void collegeNeedsOneEqualDigitPerActivity_data() {
        QTest::addColumn<QString>("activities");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("qualifies");
        QTest::addColumn<QString>("conclusion");
        QTest::newRow("2") << "A"
                           << "2" << true << "INAPT";
        QTest::newRow("22") << "AB"
                            << "22" << true << "INAPT";
        // The dash does not count, so three equal digits match the three activities of "AB-C".
        QTest::newRow("222") << "AB-C"
                             << "222" << true << "INAPT";
        // Type 1 names activities, so the conclusion gives the type text once and then every
        // activity name in turn.
        QTest::newRow("DA names every activity") << "AB"
                                                 << "11" << true << "APT PENTRU CATEGORIA A CATEGORIA B";
        // "3" qualifies by its shape, yet type 3 is missing from Types, so there is no conclusion
        // text.
        QTest::newRow("type gone") << "A"
                                   << "3" << true << "";
        QTest::newRow("21") << "AB"
                            << "21" << false << "";
        QTest::newRow("NIMIC") << "AB"
                               << "NIMIC" << false << "";
        QTest::newRow("empty") << "AB"
                               << "" << false << "";
        // One digit for two activities does not qualify, even though it is a valid digit.
        QTest::newRow("2 for AB") << "AB"
                                  << "2" << false << "";
        QTest::newRow("not a digit") << "A"
                                     << "X" << false << "";
    }
    void collegeNeedsOneEqualDigitPerActivity() {
        QFETCH(QString, activities);
        QFETCH(QString, code);
        QFETCH(bool, qualifies);
        QFETCH(QString, conclusion);
        QCOMPARE(qualifiesForCollege(code, activities), qualifies);
        QCOMPARE(collegeConclusion(code, activities, Types, nameOf), conclusion);
    }
};

QTEST_GUILESS_MAIN(TestNoticeLogic)
#include "tst_noticelogic.moc"
