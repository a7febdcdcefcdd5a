#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The counts a paper-pencil answer form yields, in the order the entry boxes stand on a row.
enum class CountBox { Errors, Correct, Omissions, Total, Possible };
constexpr int CountBoxCount = 5;

// The counts typed for one test; a box the test does not show stays 0.
struct PaperCounts {
    int errors = 0;    // E
    int correct = 0;   // C
    int omissions = 0; // O
    int total = 0;     // T
    int possible = 0;  // P
};

// Operativity R and exactitude X of one test.
struct PaperCoefficients {
    double operativity = 0;
    double exactitude = 0;
};

// What a test's own definition forbids on one form: the parts (one count, or several added) cannot exceed the
// whole, as errors and omissions are among the signs traversed.
struct CountLimit {
    std::vector<CountBox> parts;
    CountBox whole = CountBox::Total;

    bool brokenBy(const PaperCounts& counts) const;
    // The refusal, naming the boxes and the test.
    QString text(const QString& rowLabel) const;
};

// One of the seven paper-pencil tests, numbered 1 to 7 in the order of the selection list.
struct PaperTest {
    int number = 0;
    QString caption;   // in the selection list, blanks kept
    QString rowLabel;  // on the entry row and in the messages
    QString gridLabel; // in the result grid
    std::array<bool, CountBoxCount> boxes{};
    std::vector<CountLimit> limits; // in the order they are checked

    bool shows(CountBox box) const { return boxes[size_t(box)]; }
    // The personality test has no boxes: its row offers the personality program instead.
    bool isPersonality() const { return number == Personality; }
    // Its column among the norm, class and coefficient tables' tests: 21 to 26.
    int tableTest() const;

    static constexpr int Count = 7;
    static constexpr int TouloussePieron = 1;
    static constexpr int Personality = 7;

    // Test 1 to 7.
    static const PaperTest& byNumber(int number);
    static const std::array<PaperTest, Count>& all();

    PaperCoefficients coefficients(const PaperCounts& counts) const;
    // The first limit the counts break: such counts contradict each other and give no coefficient.
    std::optional<CountLimit> brokenLimit(const PaperCounts& counts) const;
};

// The legend text of a box ("erori", ...), which also names it in the messages.
QString countBoxLegend(CountBox box);

// The count of one box.
int countIn(const PaperCounts& counts, CountBox box);

// A count as typed: a whole number from 0 to the largest int, surrounding blanks allowed. Anything else, negative
// numbers and fractions included, is refused.
std::optional<int> parseCount(const QString& text);
// What the typing guard lets stand: any number, whole or not, signed or not.
bool isNumberText(const QString& text);
