/*
 * Builds profiles from table files in a temporary data directory and checks both the returned
 * Profile and the rows stored back in each category table. Fixtures write the hand-off, the
 * archive flags, each category's classes and the personality scores before a ProfileBuilder runs.
 * The `build` helper gathers the builder's messages, and `parseClasses` expands a compact text
 * into per-category class maps. Each `_data` slot feeds the slot of the same name. The failure
 * cases spoil, remove or damage a table, or hold a read on D3.db, and then check that the earlier
 * build's values remain.
 */
#include "../ProfileFixtures.h"
#include "core/ProfileBuilder.h"
#include "core/ProfileDetails.h"
#include "domain/DateValue.h"
#include "support/SpoiledTable.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/TableSession.h"

#include <QtTest>

using namespace ProfileFixtures;

// The build of the profile: category values from the taken tests' classes, what is written back, the personality
// scores, and that only the examination's own rows are read and written.
class TestProfileBuilder : public QObject {
    Q_OBJECT

public:
    // Weight texts use the system's decimal separator: pinned to a point here (the window's tests pin a comma).
    static void initMain() { qputenv("LC_ALL", "en_US.UTF-8"); }

private:
    // Runs one build with a callback that appends each message text. When `said` is given, the
    // texts go there for the caller to compare. Otherwise any text is printed as a warning, which
    // shows in the log but does not fail the test. The empty optional returned on failure is
    // passed through unchanged.
    static std::optional<Profile> build(const QString& dir, QStringList* said = nullptr) {
        QStringList texts;
        // The callback captures `texts` by reference, which is sound because the builder does not
        // outlive this function.
        ProfileBuilder builder(dir, [&texts](const QString& t) { texts << t; });
        auto p = builder.build();
        if (said)
            *said = texts;
        else if (!texts.isEmpty())
            qWarning() << texts;
        return p;
    }

    // "A1:21=5,26=2;*:7=3" -> classes written, "*" standing for every category.
    static QMap<QString, QMap<int, double>> parseClasses(const QString& text) {
        // Worked example: "A1:21=5,26=2;*:7=3" gives A1 {21:5, 26:2, 7:3} and every other category
        // {7:3}. A later part that names the same test overwrites the earlier class. A code
        // matching no category is dropped without notice.
        QMap<QString, QMap<int, double>> out;
        for (const QString& part : text.split(';', Qt::SkipEmptyParts)) {
            const QString code = part.section(':', 0, 0);
            for (const QString& pair : part.section(':', 1).split(',', Qt::SkipEmptyParts)) {
                const int test = pair.section('=', 0, 0).toInt();
                const double cls = pair.section('=', 1).toDouble();
                // Looping over every category is what lets "*" fan out, while a plain code matches
                // only its own category.
                for (const auto& c : ProfileCategories::all())
                    if (code == "*" || code == c.code)
                        out[c.code][test] = cls;
            }
        }
        return out;
    }

private slots:
    // Fails at once if initMain's locale did not take effect, since every weight text below such
    // as "0.50" assumes a point separator.
    void initTestCase() { QCOMPARE(QLocale::system().decimalPoint(), QString(".")); }

    // With `archiveRow` false no flags row is written at all, which differs from a row whose flags
    // are all empty.
    void categoryValues_data() {
        QTest::addColumn<bool>("archiveRow");
        QTest::addColumn<QString>("flags");   // "position=text,..."
        QTest::addColumn<QString>("classes"); // see parseClasses
        QTest::addColumn<QStringList>("absent");
        // "CODE VALUE WEIGHTTEXT LIST"; "*" for every category. An absent code expects no row and no weight text.
        QTest::addColumn<QStringList>("expected");

        // No archive row means no test counts as taken, so every category is still written, but
        // with value 0, weight "0.00" and an empty list. The trailing space makes `p.mid(3)` yield
        // [""], which joins to "".
        QTest::newRow("no archive row") << false << ""
                                        << "*:1=4,7=3,12=5,21=2" << QStringList{} << QStringList{"* 0 0.00 "};
        // Flag position 9 marks RNE (profile test 7) as taken; test 1's class 5 is ignored because
        // nothing marks it. With one test the value equals its class (3 × w / w = 3), whatever
        // RNE's weight in each category. Categories where RNE weighs nothing get 0.
        QTest::newRow("RNE alone") << true << "9=D"
                                   << "*:7=3,1=5" << QStringList{}
                                   << QStringList{"A3 3 0.50 RNE;", "B1 3 0.80 RNE;", "B2 3 1.00 RNE;",
                                                  "B5 3 1.00 RNE;", "C1 3 1.00 RNE;", "C3 3 1.00 RNE;",
                                                  "C5 3 1.00 RNE;", "C6 3 1.00 RNE;", "A1 0 0.00 ",
                                                  "A4 0 0.00 ",     "A5 0 0.00 ",     "A6 0 0.00 ",
                                                  "D3 0 0.00 "};
        // (5 × 1.0 + 2 × 0.5) / 1.5 = 6 / 1.5 = 4, so TOULOUSE-PIERON weighs 1.0 in A1 and
        // LABIRINT 0.5, and the weight text is their sum.
        QTest::newRow("A1 from TOULOUSE-PIERON 5 and LABIRINT 2")
            << true << "22=D,27=D"
            << "A1:21=5,26=2" << QStringList{} << QStringList{"A1 4 1.50 TOULOUSE-PIERON;LABIRINT;"};
        // Tests 12 and 21 each add TOULOUSE-PIERON to the list with weight 1.0: A1 is (4 + 2) / 2
        // = 3 and A2 is (5 + 3) / 2 = 4.
        QTest::newRow("tests 12 and 21 both count")
            << true << "14=D,22=D"
            << "A1:12=4,21=2;A2:12=5,21=3" << QStringList{}
            << QStringList{"A1 3 2.00 TOULOUSE-PIERON;TOULOUSE-PIERON;", "A2 4 2.00 TOULOUSE-PIERON;TOULOUSE-PIERON;"};
        // The value times the weight sum, 4.1111111 × 2.70, gives the weighted class total 11.1
        // over the three tests.
        QTest::newRow("A2 from TAC, VIGILENTA and KRAEPELIN")
            << true << "4=D,8=D,26=D"
            << "A2:3=4,6=3,25=5" << QStringList{} << QStringList{"A2 4.1111111 2.70 TAC;VIGILENTA;KRAEPELIN;"};
        // PRAGA's class 4 sits at test 22, while TOULOUSE-PIERON (test 21) is taken but has no
        // class. It still counts with class 0 and weight 1.0, so (0 + 4) / 2.00 = 2.
        QTest::newRow("taken test without a class counts 0")
            << true << "22=D,23=D"
            << "A1:22=4" << QStringList{} << QStringList{"A1 2 2.00 TOULOUSE-PIERON;PRAGA;"};
        // A lowercase "d" at position 9 and "N" at position 6 mark nothing, and position 7 maps to
        // no test, so every category stays at 0.
        QTest::newRow("only an exact D counts, position 7 is no test")
            << true << "9=d,7=D,6=N"
            << "*:7=3,5=4,6=2" << QStringList{} << QStringList{"* 0 0.00 "};
        // Rows are created for every category except A1, C5 and D3, and the build must not insert
        // them. A2 counts only TOULOUSE-PIERON (5 / 1.00), so RNE does not weigh in A2.
        QTest::newRow("missing rows are not written")
            << true << "9=D,22=D"
            << "*:7=3,21=5" << QStringList{"A1", "C5", "D3"}
            << QStringList{"A1 absent", "C5 absent", "D3 absent", "C3 3 1.00 RNE;", "A2 5 1.00 TOULOUSE-PIERON;"};
    }

    void categoryValues() {
        QFETCH(bool, archiveRow);
        QFETCH(QString, flags);
        QFETCH(QString, classes);
        QFETCH(QStringList, absent);
        QFETCH(QStringList, expected);

        TestDataDir dir;
        QVERIFY(dir.isValid());
        const QString d = dir.path();
        // The hand-off row for `exam()` must exist before the build, or the build fails before any
        // category is read.
        handOver(d);
        if (archiveRow) {
            QMap<int, QString> f;
            for (const QString& pair : flags.split(',', Qt::SkipEmptyParts))
                f[pair.section('=', 0, 0).toInt()] = pair.section('=', 1);
            setFlags(d, exam(), f);
        }
        // Every category not listed as absent gets a row, even with an empty class map (`value`
        // returns an empty map), so "written" never depends on having classes.
        const auto written = parseClasses(classes);
        for (const auto& c : ProfileCategories::all())
            if (!absent.contains(c.code))
                setClasses(d, c.code, exam(), written.value(c.code));

        // No message list is passed, so any builder message here only surfaces as a warning.
        const auto profile = build(d);
        QVERIFY(profile);
        for (const QString& e : expected) {
            const QStringList p = e.split(' ');
            for (const auto& c : ProfileCategories::all()) {
                // A "*" entry applies to every category, and a specific code applies to that one
                // only. Both kinds are checked against the same result.
                if (p[0] != "*" && p[0] != c.code)
                    continue;
                const CategoryResult& r = profile->category(c.code);
                const QString what = c.code + ": " + e;
                // An absent category must come back unwritten and empty, and its table must still
                // hold zero rows, which proves the build inserted nothing.
                if (p[1] == "absent") {
                    QVERIFY2(!r.written && r.value == 0 && r.testList.isEmpty() && r.weightText.isEmpty(),
                             qPrintable(what));
                    QCOMPARE(rowCount(d, c.tableName()), 0);
                    continue;
                }
                QVERIFY2(r.written, qPrintable(what));
                // The 1e-6 tolerance matches the seven decimals the expected values are written
                // with, such as 4.1111111.
                QVERIFY2(qAbs(r.value - p[1].toDouble()) < 1e-6, qPrintable(what + " got " + QString::number(r.value)));
                QCOMPARE(r.weightText, p[2]);
                // Joining the remaining words restores the test list; a list ending in ';' or an
                // empty one survives the split and join.
                QCOMPARE(r.testList, p.mid(3).join(' '));
                // The stored value must match the returned value to 1e-9. The stored weight must
                // match the number in the weight text, so the text is the formatted sum and not a
                // separate figure.
                const auto value = stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileValueField);
                const auto weight =
                    stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileWeightField);
                QVERIFY(value && weight);
                QVERIFY2(!value->isNull() && !weight->isNull(), qPrintable(what));
                QVERIFY2(qAbs(value->toDouble() - r.value) < 1e-9, qPrintable(what));
                QVERIFY2(qAbs(weight->toDouble() - p[2].toDouble()) < 1e-9, qPrintable(what));
            }
        }
    }

    // `rules` lists the rule numbers whose lines are expected, in the order they appear in
    // Tendencies::lines.
    void tendencies_data() {
        QTest::addColumn<QList<int>>("scores");
        QTest::addColumn<QList<int>>("rules");
        // Rules 2, 3, 5 and 15 add one line each and rule 17 adds five, so nine lines in all.
        QTest::newRow("5,7,2,2,9,5") << QList<int>{5, 7, 2, 2, 9, 5} << QList<int>{2, 3, 5, 15, 17};
        QTest::newRow("3,5,5,7,5,5") << QList<int>{3, 5, 5, 7, 5, 5} << QList<int>{9, 16};
        QTest::newRow("9,9,2,2,2,2") << QList<int>{9, 9, 2, 2, 2, 2} << QList<int>{2, 3, 6, 7, 11, 14, 19};
        // s3 0 meets rules 6 and 7 (0..3) but not 3 or 4 (1..3); s2 0 meets rule 10's 0..3.
        QTest::newRow("0 meets 0..3, not 1..3") << QList<int>{5, 0, 0, 8, 5, 5} << QList<int>{10};
        QTest::newRow("0 in s3 and s5") << QList<int>{5, 5, 0, 5, 0, 5} << QList<int>{6};
        // Negative scores meet no rule, so the line list must be empty.
        QTest::newRow("negative meets nothing") << QList<int>{-1, -1, -1, -1, -1, -1} << QList<int>{};
        // The value 20 in all six places yields no rule lines.
        QTest::newRow("no scores") << QList<int>{20, 20, 20, 20, 20, 20} << QList<int>{};
    }

    void tendencies() {
        QFETCH(QList<int>, scores);
        QFETCH(QList<int>, rules);
        // The first words of each rule's first line, and how many lines it adds.
        static const QMap<int, QPair<QString, int>> openings{
            {2, {"Nepasator, insensibil", 1}},
            {3, {"Foarte dificil in relatii", 1}},
            {5, {"Reactiv la restrictii", 1}},
            {6, {"Pragul tolerantei", 1}},
            {7, {"Comod, lenes", 1}},
            {9, {"Caracteristicile temperamentului", 1}},
            {10, {"Pe fondul sentimentului", 1}},
            {11, {"Siguranta de sine", 1}},
            {14, {"Necontrolat;", 1}},
            {15, {"Amor propriu crescut", 1}},
            {16, {"Este potentat comportamentul responsabil, preventiv.", 1}},
            {17, {"Orientare atitudinala in raport cu:", 5}},
            {19, {"Comportament slab monitorizat", 1}}};
        // Zero-initialised and then filled position by position from the six data values.
        PersonalityScores s{};
        for (int i = 0; i < 6; ++i)
            s[size_t(i)] = scores[i];
        const QStringList lines = Tendencies::lines(s);
        int at = 0;
        // Walks the lines in step with the expected rules: each rule's first line must start at
        // `at`, and `at` then skips the lines that rule adds. Order and line counts are therefore
        // both checked.
        for (int rule : rules) {
            QVERIFY2(at < lines.size(), qPrintable(QString("rule %1 missing").arg(rule)));
            QVERIFY2(lines[at].startsWith(openings[rule].first), qPrintable(lines[at]));
            at += openings[rule].second;
        }
        // Ending exactly at the list's size means no extra rule fired beyond those listed.
        QCOMPARE(at, lines.size());
    }

    // Checks the rule texts character by character: the eight-space indents of rule 17's lines,
    // its escaped quotes, and the trailing "; " that ends rule 19's last line.
    void tendencyTextsKeepTheirQuotesAndBlanks() {
        const QStringList lines = Tendencies::lines({5, 7, 2, 2, 9, 5});
        // `indexOf` finds the exact heading line, and the five lines rule 17 adds are taken from
        // there.
        const QStringList rule17 = lines.mid(lines.indexOf("Orientare atitudinala in raport cu:"), 5);
        QCOMPARE(rule17.mid(0, 4),
                 (QStringList{"Orientare atitudinala in raport cu:", "        sine-supraapreciere",
                              "        altii-dominanta agresiva", "        cerintele sociale-nonconformist"}));
        QVERIFY(rule17[4].startsWith("Apreciere globala: accepta greu diferenta de putere,"));
        QVERIFY(rule17[4].contains("suporta greu sa fie \"vioara a doua\" intr-un echipaj;"));
        QVERIFY(rule17[4].endsWith("nu se simte responsabil pentru soarta oamenilor, pentru lucruri."));
        const QStringList rule19 = Tendencies::lines({9, 9, 2, 2, 2, 2});
        QVERIFY(rule19.last().endsWith("predispus la manifestari impulsive, necontrolate, agresive; "));
    }

    // The scores as the tables give them, shown by the "Tendinte" marker.
    void scoresFromTables_data() {
        // An empty list means the fixture writes no row to that personality table.
        QTest::addColumn<QVariantList>("automatic"); // empty: no row
        QTest::addColumn<QVariantList>("manual");
        QTest::addColumn<int>("lineCount"); // heading and empty line included
        QTest::addColumn<QString>("firstRuleLine");
        // With no score row only the heading and the empty line remain.
        QTest::newRow("no personality row") << QVariantList{} << QVariantList{} << 2 << "";
        // These are the scores of the tendencies row that yields rules 2, 3, 5, 15 and 17: 1 + 1 +
        // 1 + 1 + 5 = 9 rule lines after the two heading lines.
        QTest::newRow("automatic") << QVariantList{5, 7, 2, 2, 9, 5} << QVariantList{} << 2 + 9
                                   << "Nepasator, insensibil la sanctiuni; cauta sa rezolve situatiile pe cai "
                                      "neconformiste.";
        // The manual scores 3,5,5,7,5,5 yield rules 9 and 16, one line each. That gives 2 + 2, and
        // none of the automatic row's nine lines appear.
        QTest::newRow("manual overrides automatic")
            << QVariantList{5, 7, 2, 2, 9, 5} << QVariantList{3, 5, 5, 7, 5, 5} << 2 + 2
            << "Caracteristicile temperamentului melancolic: energie nervoasa redusa, anxios,fricos nesigur, "
               "fatigabil; fire inchisa, nesociabil.";
        // Read as 0 the empty s3 to s6 would give rules 6, 7 and 14 about a subject without scores.
        QTest::newRow("empty scores are no scores")
            << QVariantList{5, 5, QVariant(), QVariant(), QVariant(), QVariant()} << QVariantList{} << 2 << "";
    }

    void scoresFromTables() {
        QFETCH(QVariantList, automatic);
        QFETCH(QVariantList, manual);
        QFETCH(int, lineCount);
        QFETCH(QString, firstRuleLine);
        TestDataDir dir;
        handOver(dir.path());
        // Each personality table gets a row only when its list is not empty, matching the column's
        // "empty: no row".
        if (!automatic.isEmpty())
            setScores(dir.path(), "PERSProfil.db", exam(), automatic);
        if (!manual.isEmpty())
            setScores(dir.path(), "RedstartProfil.db", exam(), manual);
        const auto profile = build(dir.path());
        QVERIFY(profile);
        // Reads the text shown for the tendencies marker, which starts with the heading and an
        // empty line.
        const QStringList lines = ProfileDetails::lines(*profile, ProfileDetails::TendenciesIndex);
        QCOMPARE(lines.mid(0, 2), (QStringList{"TENDINTE, PREDICTII COMPORTAMENTALE", ""}));
        QCOMPARE(lines.size(), lineCount);
        if (lineCount > 2)
            QCOMPARE(lines[2], firstRuleLine);
    }

    // `clickIndex` is the index ProfileDetails::lines takes, the same index as the chart's row
    // markers in the window tests.
    void categoryDetails_data() {
        QTest::addColumn<int>("clickIndex");
        QTest::addColumn<QStringList>("lines");
        // Only TOULOUSE-PIERON is taken among the tests A1 weighs, so the weight is its 1.00
        // alone.
        QTest::newRow("A1 from TOULOUSE-PIERON alone")
            << 14 << QStringList{"A1-OPERATIVITATEA ATENTIEI", "TOULOUSE-PIERON;", "Ponderea: 1.00"};
        QTest::newRow("C1 from RCM1, RCM2 and TAC")
            << 3 << QStringList{"C1-REZISTENTA  FACTORI PERTURBATORI", "RCM1;RCM2;TAC;", "Ponderea: 2.50"};
        QTest::newRow("B7 without tests") << 7 << QStringList{"B7-TIMP REACTIE DISCRIMINARE", "Nici-un test"};
        // The D1 header keeps its trailing blank.
        QTest::newRow("D1 header on index 17") << 17 << QStringList{"D1-EFICIENTA GANDIRII LOGICE ", "Nici-un test"};
        // Index 19 yields no lines at all.
        QTest::newRow("NOTE JOASE") << 19 << QStringList{};
    }

    // Flags 2, 3, 4 and 22 are set, and every category gets the same classes, so each category's
    // list and weight depend only on which taken tests it weighs.
    void categoryDetails() {
        QFETCH(int, clickIndex);
        QFETCH(QStringList, lines);
        TestDataDir dir;
        handOver(dir.path());
        setFlags(dir.path(), exam(), {{2, "D"}, {3, "D"}, {4, "D"}, {22, "D"}});
        for (const auto& c : ProfileCategories::all())
            setClasses(dir.path(), c.code, exam(), {{1, 3}, {2, 4}, {3, 5}, {21, 4}});
        const auto profile = build(dir.path());
        QVERIFY(profile);
        QCOMPARE(ProfileDetails::lines(*profile, clickIndex), lines);
    }

    // Every table the profile reads holds rows of another subject on the same date and of the same subject on
    // another date, each listed before the examination's own rows.
    void onlyTheExaminationsRows() {
        TestDataDir dir;
        const QString d = dir.path();
        // Another subject on the exam's date, and the same subject thirty days earlier. Both are
        // written first, with every flag taken, every class 5 and scores that would fire rules.
        const ExamKey other{"2900101123455", exam().date};
        const ExamKey earlier{exam().cnp, exam().date.addDays(-30)};
        QMap<int, QString> allTaken;
        for (int pos = 2; pos <= 28; ++pos)
            allTaken[pos] = "D";
        QMap<int, double> allFive;
        for (int t = 1; t <= 30; ++t)
            allFive[t] = 5;
        for (const ExamKey& k : {other, earlier}) {
            setFlags(d, k, allTaken);
            for (const auto& c : ProfileCategories::all())
                setClasses(d, c.code, k, allFive);
            setScores(d, "PERSProfil.db", k, {9, 9, 2, 2, 2, 2});
            setScores(d, "RedstartProfil.db", k, {9, 9, 2, 2, 2, 2});
        }
        // The hand-off and the exam's own rows are written after the other keys' rows, so a build
        // that took the first row it met would pick the wrong subject or date.
        handOver(d);
        setFlags(d, exam(), {{9, "D"}});
        for (const auto& c : ProfileCategories::all())
            setClasses(d, c.code, exam(), {{7, 2}});

        const auto profile = build(d);
        QVERIFY(profile);
        // The exam has no score rows of its own, so the other keys' scores must not be used.
        QCOMPARE(profile->scores, Tendencies::NoScores);
        for (const auto& c : ProfileCategories::all()) {
            // A category counts RNE only when its weight for test 7 is positive; the exam's only
            // class is RNE 2, so the value is 2 or 0.
            const bool rne = c.weight(7) > 0;
            QCOMPARE(profile->category(c.code).value, rne ? 2.0 : 0.0);
            QCOMPARE(profile->category(c.code).testList, rne ? QString("RNE;") : QString());
            for (const ExamKey& k : {other, earlier}) {
                // The other keys' value fields must stay null, which shows the build wrote only
                // the exam's row.
                const auto untouched = stored(d, c.tableName(), Layouts::ClassKey, k, Layouts::ClassProfileValueField);
                QVERIFY(untouched && untouched->isNull());
            }
            QCOMPARE(stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileValueField)->toDouble(),
                     rne ? 2.0 : 0.0);
        }
    }

    // Every category row of the examination with classes of RNE and a value and weight sum from an earlier build.
    static void earlierBuild(const QString& d) {
        // Sets up an exam whose only taken test is RNE, with class 3 in every category.
        handOver(d);
        setFlags(d, exam(), {{9, "D"}});
        for (const auto& c : ProfileCategories::all())
            setClasses(d, c.code, exam(), {{7, 3}, {Layouts::ClassProfileValueField - 1, 1.5}});
    }

    // Positions 33 and 34 of every category row but `except`'s still hold the earlier build's values.
    static void earlierBuildKept(const QString& d, const QString& except) {
        // `except` is skipped because a missing or broken table cannot be read back; an empty
        // `except` checks all of them.
        for (const auto& c : ProfileCategories::all()) {
            if (c.tableName() == except)
                continue;
            const auto value = stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileValueField);
            const auto weight = stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileWeightField);
            QVERIFY2(value && weight, qPrintable(c.code));
            // Value 1.5 with a null weight means the failed build changed neither field in this
            // row.
            QVERIFY2(value->toDouble() == 1.5 && weight->isNull(), qPrintable(c.code + " " + value->toString()));
        }
    }

    // The 21 tables are written together: a table that fails, in either half of the categories, leaves every row
    // as the earlier build left it, and the build ends naming that table.
    void aFailingCategoryTableStoresNothing_data() {
        // `how` is "missing" (file removed), "spoiled" (no table) or "damaged" (rows unreadable).
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("how");
        QTest::newRow("missing, first half") << "A3.db"
                                             << "missing";
        QTest::newRow("no table, second half") << "C3.db"
                                               << "spoiled";
        QTest::newRow("rows unreadable, first half") << "B4.db"
                                                     << "damaged";
        // Opened with the others, it fails only when its row is read: 19 categories are written by then.
        QTest::newRow("rows unreadable, next to last") << "D2.db"
                                                       << "damaged";
    }

    void aFailingCategoryTableStoresNothing() {
        QFETCH(QString, table);
        QFETCH(QString, how);
        TestDataDir dir;
        const QString d = dir.path();
        earlierBuild(d);
        if (how == "missing")
            QVERIFY(QFile::remove(TableFiles::resolve(d, table)));
        else if (how == "spoiled")
            spoil(d, table);
        else
            QVERIFY(damageTableTree(d, table));
        QStringList said;
        // The build must fail, yielding an empty optional, with exactly one message naming the
        // failing table.
        QVERIFY(!build(d, &said));
        QCOMPARE(said, QStringList{ProfileBuilder::categoryFailedText(table)});
        earlierBuildKept(d, table);
    }

    // The categories are stored in two commits; when the second cannot be made (another program reads D3.db past
    // the wait) the first is undone.
    void aFailedSecondCommitUndoesTheFirst() {
        TestDataDir dir;
        const QString d = dir.path();
        earlierBuild(d);
        QStringList said;
        {
            // A deferred BEGIN followed by a SELECT leaves this connection holding a read lock on
            // D3.db until it closes at the end of the block. The builder's commit touching that
            // file then waits on it.
            Connection reader(TableFiles::resolve(d, "D3.db"), Connection::Mode::OpenExisting);
            reader.exec("BEGIN");
            reader.exec("SELECT count(*) FROM sqlite_master");
            // The busy wait is cut to 100 ms so the blocked commit fails quickly. It is restored
            // before the QVERIFY, so a failing check cannot leave the shortened wait for later
            // tests.
            const int wait = TableSession::busyTimeoutMs();
            TableSession::setBusyTimeoutMs(100);
            const auto p = build(d, &said);
            TableSession::setBusyTimeoutMs(wait);
            QVERIFY(!p);
        }
        // The commit names no file: the message names the first table of the half that failed.
        QCOMPARE(said, QStringList{ProfileBuilder::categoryFailedText("B7.db")});
        earlierBuildKept(d, QString());
        // Nothing is left half done: the next build stores every category.
        said.clear();
        // The reader is closed by now, so a rebuild must succeed without messages and store 3
        // where RNE weighs and 0 elsewhere.
        const auto p = build(d, &said);
        QVERIFY(p);
        QCOMPARE(said, QStringList{});
        for (const auto& c : ProfileCategories::all())
            QCOMPARE(stored(d, c.tableName(), Layouts::ClassKey, exam(), Layouts::ClassProfileValueField)->toDouble(),
                     c.weight(7) > 0 ? 3.0 : 0.0);
    }

    // A hand-off without a subject must not lead the build to rows with an empty code.
    void emptyHandOff_data() {
        // `rows` 0 writes a hand-off table with no row; `rows` 1 writes one row whose code is
        // empty.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("cnp");
        QTest::newRow("no row") << 0 << "";
        QTest::newRow("empty code") << 1 << "";
    }

    void emptyHandOff() {
        QFETCH(int, rows);
        QFETCH(QString, cnp);
        TestDataDir dir;
        const ExamKey empty{cnp, QDate()};
        handOver(dir.path(), empty, rows);
        // A C5 row keyed by the empty code and the epoch date is planted, so a build that accepted
        // the empty hand-off would find a row to write.
        setClasses(dir.path(), "C5", {"", DateValue::epoch()}, {{7, 4}});
        QStringList said;
        QVERIFY(!build(dir.path(), &said));
        QCOMPARE(said, QStringList{ProfileBuilder::HandOffFailedText});
        // Position 33 of that planted row must still be null after the failed build.
        QVERIFY(stored(dir.path(), "C5.db", Layouts::ClassKey, {"", DateValue::epoch()}, 33)->isNull());
    }
};

// QTEST_MAIN calls initMain before it creates the application, so LC_ALL is set before
// QLocale::system() is first read.
QTEST_MAIN(TestProfileBuilder)
#include "tst_ProfileBuilder.moc"
