/*
 * Collects the coefficient history of each test for one subject. The result sections give the
 * tests and their flag positions, and the tests-done rows show which dates flagged each test. Only
 * tests with coefficients taken on two or more of the requested dates are kept. The coefficient
 * and class tables are loaded once, and only if some test qualifies; each coefficient then gets
 * one point for each date of its test.
 */
#include "Evolution.h"

#include "listings/ListingDocument.h"
#include "listings/ListingMatrices.h"
#include "listings/ListingSections.h"

#include <QSet>

namespace Evolution {

namespace {

// "   coef. performanta proba: " -> "coef. performanta proba"
QString plainLabel(const QString& listingLabel) {
    QString text = listingLabel.trimmed();
    // Every trailing colon is removed, then the spaces left before them.
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

} // namespace

int distinctDates(const QList<QDate>& examinations) {
    QSet<QDate> dates;
    for (const QDate& d : examinations)
        if (d.isValid())
            dates.insert(d);
    return int(dates.size());
}

std::vector<EvolutionTest> read(const QString& dir, const QString& cnp, const QList<QDate>& examinations) {
    const std::vector<ListingSection> sections = ListingSections::testResults();
    int firstFlag = 0, lastFlag = 0;
    for (const ListingSection& s : sections) {
        // 0 marks firstFlag as unset. For example, flags 31, 29 and 30 give first 29 and last 31.
        firstFlag = firstFlag == 0 ? s.flagPosition : std::min(firstFlag, s.flagPosition);
        lastFlag = std::max(lastFlag, s.flagPosition);
    }
    const QSet<QDate> wanted(examinations.begin(), examinations.end());
    std::map<QDate, QSet<int>> taken = ListingDocument::takenFlagsByDate(dir, cnp, firstFlag, lastFlag);
    // Dates of the code that are not among the examinations are dropped before any test is
    // counted.
    std::erase_if(taken, [&wanted](const auto& entry) { return !wanted.contains(entry.first); });

    std::vector<EvolutionTest> tests;
    for (const ListingSection& s : sections) {
        if (s.testNumber < 1 || s.testNumber > ListingMatrices::Tests)
            continue;
        EvolutionTest test{s.name, s.testNumber, {}, {}};
        for (const ListingLine& l : s.lines)
            if (l.isCoefficient())
                test.coefficients.push_back({l.category, plainLabel(l.label), {}});
        if (test.coefficients.empty())
            continue;
        for (const auto& [date, flags] : taken) // a map: oldest first
            if (flags.contains(s.flagPosition))
                test.dates.push_back(date);
        // A test taken on a single date has no evolution and is left out.
        if (test.dates.size() >= 2)
            tests.push_back(std::move(test));
    }
    if (tests.empty())
        return tests;

    // Only now the 42 tables: a subject with no test taken twice costs one read.
    const std::map<QDate, ListingMatrices> results = ListingMatrices::loadAll(dir, cnp);
    const ListingMatrices none;
    for (EvolutionTest& test : tests)
        for (EvolutionCoefficient& c : test.coefficients)
            for (const QDate& date : test.dates) {
                const auto it = results.find(date);
                // A date with no loaded results reads from an empty matrix set.
                const ListingMatrices& m = it == results.end() ? none : it->second;
                c.points.push_back(
                    {date, m.coefficient(c.category, test.testNumber), m.classOf(c.category, test.testNumber)});
            }
    return tests;
}

} // namespace Evolution
