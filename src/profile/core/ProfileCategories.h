#pragma once

#include <QString>

#include <utility>
#include <vector>

// The 21 categories of the profile, in their order: the table each is written to, where it is drawn and under
// which names, and the tests that form it with their weights.
namespace ProfileCategories {

constexpr int Count = 21;
constexpr int NotDrawn = 0;

struct Category {
    int number = 0; // 1 to 21
    QString code;   // "A1"; the table is code + ".db"
    int chartRow = NotDrawn;
    QString pointLabel;                          // carried by the plotted point
    QString rowName;                             // beside the left axis
    std::vector<std::pair<int, double>> weights; // contributing test number and its weight, in test order

    QString tableName() const { return code + QStringLiteral(".db"); }
    // The weight of test t in this category; 0 when it does not contribute.
    double weight(int test) const;
};

// What the detail box shows for a category row marker: its header and the category whose tests it lists.
struct Detail {
    int clickIndex = 0; // 1 to 18
    QString header;
    QString code;
};

const std::vector<Category>& all();
const Category& byCode(const QString& code);
// The drawn categories in the order their points are added: C5, C4, C1 ... D2, D1.
const std::vector<QString>& drawOrder();
// Click indexes 1 to 18, in order.
const std::vector<Detail>& details();

} // namespace ProfileCategories
