/*
 * Holds the seven paper-pencil tests in one table built once by make(), and works out from each
 * test its table column, its coefficients and the checks on its counts. A row's counts first go
 * through brokenLimit, which walks the test's limits in order and reports the first one broken.
 * Only counts that break no limit reach coefficients, which divides them by each test's fixed
 * divisors, with ratio keeping exactitude at 0 on a non-positive divisor. Typed text is checked at
 * two levels: isNumberText while typing, parseCount before use.
 */
#include "core/PaperTest.h"

#include "core/PositionTable.h"
#include "domain/TestColumns.h"

#include <QStringList>

#include <climits>
#include <stdexcept>

namespace {

// Exactitude is 0 whenever its divisor is not positive (nothing done, nothing exact).
double ratio(double numerator, double divisor) {
    return divisor > 0 ? numerator / divisor : 0;
}

// Each listed box is set true at its CountBox index and the others stay false, so shows() hides
// them. Without a limits argument the test gets no limit check, as tests 4, 6 and 7 do.
PaperTest make(int number, const char* caption, const char* rowLabel, const char* gridLabel,
               std::initializer_list<CountBox> boxes, std::vector<CountLimit> limits = {}) {
    PaperTest t;
    t.number = number;
    t.caption = QString::fromUtf8(caption);
    t.rowLabel = QString::fromUtf8(rowLabel);
    t.gridLabel = QString::fromUtf8(gridLabel);
    for (CountBox b : boxes)
        t.boxes[size_t(b)] = true;
    t.limits = std::move(limits);
    return t;
}

} // namespace

const std::array<PaperTest, PaperTest::Count>& PaperTest::all() {
    using B = CountBox;
    // Errors and omissions are signs traversed, told apart: together they fit in the total. On the A.D.S form they
    // are also among the possible correct answers (its exactitude takes both from them), which are signs traversed.
    // The tests that count errors and correct answers have no whole to fit in.
    const std::vector<CountLimit> traversed{
        {{B::Errors}, B::Total}, {{B::Omissions}, B::Total}, {{B::Errors, B::Omissions}, B::Total}};
    // A function-local static, built on the first call only. Tests 1 and 5 each take their own
    // copy of `traversed`. Test 7 lists no boxes, so its row shows none.
    static const std::array<PaperTest, Count> tests{
        make(1, "  TOULOUSE-PIERRON", "TOULOUSE-PIERRON", "Baraj", {B::Errors, B::Omissions, B::Total}, traversed),
        make(2, "  PRAGA", "PRAGA", "Praga", {B::Errors, B::Total}, {{{B::Errors}, B::Total}}),
        make(3, "  A.D.S.(ATENTIE DISTRIBUTIVA SEMNALE)", "A.D.S (ATENTIE DISTRIBUTIVA SEMNALE)", "A.D.S",
             {B::Errors, B::Omissions, B::Total, B::Possible},
             {{{B::Possible}, B::Total},
              {{B::Errors}, B::Possible},
              {{B::Omissions}, B::Possible},
              {{B::Errors, B::Omissions}, B::Possible}}),
        make(4, "  PROBA DE ATENTIE DISTRIBUTIVA", "PROBA DE ATENTIE DISTRIBUTIVA", "A.D", {B::Errors, B::Correct}),
        make(5, "  KREPELIN (K)", "KRAEPELIN (K)", "KRAEPELIN", {B::Errors, B::Omissions, B::Total}, traversed),
        make(6, "  LABIRINT  ", "LABIRINT", "LABIRINT", {B::Errors, B::Correct}),
        make(7, "  PERSONALITATE  ", "PERS", "", {}),
    };
    return tests;
}

const PaperTest& PaperTest::byNumber(int number) {
    // Out-of-range numbers throw instead of reading past the array; number 1 is index 0.
    if (number < 1 || number > Count)
        throw std::out_of_range("paper-pencil test number");
    return all()[size_t(number - 1)];
}

int PaperTest::tableTest() const {
    // Test 1 gives PaperPencilFirst itself, and each later test the next column.
    return TestColumns::PaperPencilFirst - 1 + number;
}

// Example for test 2 with total 99 and errors 9: operativity 99 / 99 = 1 and exactitude (99 - 9) /
// 99, about 0.909. Example for test 4 with errors 1 and correct 8: (1 + 8) / 9 = 1 and 8 / 9.
PaperCoefficients PaperTest::coefficients(const PaperCounts& c) const {
    const double e = c.errors, k = c.correct, o = c.omissions, t = c.total, p = c.possible;
    switch (number) {
    case 1: {
        // The position index is the number of possible correct answers. A total that is not an
        // entry gives 0, and ratio then makes exactitude 0.
        const double n = PositionTable::indexOf(c.total);
        return {(t - o) / 960, ratio(n - e - o, n)};
    }
    case 2:
        return {t / 99, ratio(t - e, t)};
    case 3:
        return {(t - o) / 92, ratio(p - e - o, p)};
    case 4:
        return {(e + k) / 9, ratio(k, e + k)};
    case 5:
        return {(t - o) / 558, ratio(t - e - o, t)};
    case 6:
        return {(e + k) / 25, ratio(k, e + k)};
    default:
        // Test 7, and any number this switch does not list, ends up here.
        throw std::logic_error("the personality test has no coefficients");
    }
}

std::optional<CountLimit> PaperTest::brokenLimit(const PaperCounts& counts) const {
    for (const CountLimit& limit : limits)
        if (limit.brokenBy(counts))
            return limit;
    return std::nullopt;
}

bool CountLimit::brokenBy(const PaperCounts& counts) const {
    // Adding in 64 bits keeps two parts of INT_MAX each from overflowing. Parts equal to the whole
    // pass, since only a larger sum breaks the limit.
    qint64 sum = 0; // counts go up to the largest int each
    for (CountBox b : parts)
        sum += countIn(counts, b);
    return sum > countIn(counts, whole);
}

QString CountLimit::text(const QString& rowLabel) const {
    QStringList names;
    for (CountBox b : parts)
        names << countBoxLegend(b);
    // For errors and omissions against the total this builds "La erori si omisiuni impreuna nu
    // puteti avea mai mult decat la total semne parcurse pentru testul " followed by the row
    // label.
    return QStringLiteral("La ") + names.join(QStringLiteral(" si ")) +
           (parts.size() > 1 ? QStringLiteral(" impreuna") : QString()) +
           QStringLiteral(" nu puteti avea mai mult decat la ") + countBoxLegend(whole) +
           QStringLiteral(" pentru testul ") + rowLabel;
}

int countIn(const PaperCounts& counts, CountBox box) {
    switch (box) {
    case CountBox::Errors:
        return counts.errors;
    case CountBox::Correct:
        return counts.correct;
    case CountBox::Omissions:
        return counts.omissions;
    case CountBox::Total:
        return counts.total;
    case CountBox::Possible:
        return counts.possible;
    }
    // Reached only for a value outside the five named boxes.
    return 0;
}

QString countBoxLegend(CountBox box) {
    switch (box) {
    case CountBox::Errors:
        return QStringLiteral("erori");
    case CountBox::Correct:
        return QStringLiteral("corecte");
    case CountBox::Omissions:
        return QStringLiteral("omisiuni");
    case CountBox::Total:
        return QStringLiteral("total semne parcurse");
    case CountBox::Possible:
        return QStringLiteral("posibil corecte");
    }
    return {};
}

std::optional<int> parseCount(const QString& text) {
    bool ok = false;
    // toLongLong refuses "3.5" and empty text. The range check runs before the narrowing to int,
    // so "3000000000" is refused rather than wrapped.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > INT_MAX)
        return std::nullopt;
    return int(v);
}

bool isNumberText(const QString& text) {
    bool ok = false;
    // Only the ok flag is used; the parsed value is dropped.
    text.trimmed().toDouble(&ok);
    return ok;
}
