/*
 * Holds the fixed tables of the profile: the 21 categories with their chart rows, labels and
 * weighted tests, the order in which the drawn categories are plotted, and the 18 detail entries a
 * row marker click leads to. Each table is a function-local static, built on the first call and
 * returned by reference, so a caller may keep the reference for the rest of the run. byCode
 * searches all() by code and throws for a code that is not there. weight() does the same kind of
 * linear search over one category's test list.
 */
#include "core/ProfileCategories.h"

#include <stdexcept>

namespace ProfileCategories {

// Linear search in list order, so if a test were listed twice its first weight would win. For
// example, A1 weight(23) gives 0.8, while weight(3) gives 0 because test 3 is not among A1's
// tests.
double Category::weight(int test) const {
    for (const auto& [t, w] : weights)
        if (t == test)
            return w;
    return 0;
}

namespace {

// Gives every test in `tests` the same weight w, keeping the order given; each({6, 15}, 1.0)
// yields {{6, 1.0}, {15, 1.0}}.
std::vector<std::pair<int, double>> each(std::initializer_list<int> tests, double w) {
    std::vector<std::pair<int, double>> v;
    for (int t : tests)
        v.emplace_back(t, w);
    return v;
}

} // namespace

const std::vector<Category>& all() {
    // A category's number is its position here plus one. A5, A6 and D3 have chartRow NotDrawn, no
    // names and no tests, so weight() is 0 for every test on them. The other 18 use chart rows 1
    // to 18, each row exactly once.
    static const std::vector<Category> categories{
        {1,
         "A1",
         14,
         "A1-Operativitatea atentiei",
         "Operativitatea atentiei",
         {{12, 1.0}, {21, 1.0}, {22, 1.0}, {23, 0.8}, {24, 0.5}, {25, 1.0}, {26, 0.5}}},
        {2,
         "A2",
         13,
         "A2-Eficienta atentiei",
         "Eficienta atentiei",
         {{3, 1.0}, {6, 0.7}, {12, 1.0}, {21, 1.0}, {22, 0.7}, {23, 0.9}, {24, 0.7}, {25, 1.0}, {26, 0.8}}},
        {3,
         "A3",
         15,
         "A3-Capacitatea de invatare",
         "Capacitatea de invatare",
         {{1, 1.0}, {2, 1.0}, {3, 0.5}, {7, 0.5}, {8, 0.8}, {9, 0.8}, {10, 1.0}, {11, 1.0}, {14, 0.8}, {15, 0.8}}},
        {4,
         "A4",
         16,
         "A4-Memorie operanta",
         "Memorie operanta",
         {{1, 0.8}, {2, 0.8}, {4, 1.0}, {11, 1.0}, {14, 0.7}, {15, 0.7}}},
        {5, "A5", NotDrawn, {}, {}, {}},
        {6, "A6", NotDrawn, {}, {}, {}},
        {7,
         "B1",
         10,
         "B1-Eficienta perceptiv motorie",
         "Eficienta perceptiv motorie",
         {{1, 0.9}, {2, 0.9}, {7, 0.8}, {8, 1.0}, {9, 1.0}, {10, 1.0}, {11, 1.0}, {14, 0.8}, {15, 1.0}}},
        {8, "B2", 8, "B2-Timp reactie simplu", "Timp reactie simplu", {{5, 1.0}, {7, 1.0}}},
        {9, "B4", 6, "B4-Timp reactie util", "Timp reactie util", each({1, 2, 10, 14}, 1.0)},
        {10, "B5", 9, "B5-Performanta proba", "Performanta proba", each({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 16}, 1.0)},
        {11, "B6", 5, "Autotempo-tempoul", "Autotempo-tempoul", each({1, 2, 11}, 1.0)},
        {12, "B7", 7, "B7-Timp reactie discriminare", "Timp reactie discriminare", each({6, 15}, 1.0)},
        {13,
         "C1",
         3,
         "Rezistenta factor perturbator",
         "Rezistenta factor perturbator",
         {{1, 1.0}, {2, 1.0}, {3, 0.5}, {7, 1.0}, {8, 1.0}, {9, 1.0}}},
        {14, "C2", 4, "Ritm optim personal", "Ritm optim personal", each({1, 2, 11}, 1.0)},
        {15, "C3", 12, "C3-Vigilenta", "Vigilenta", each({6, 7}, 1.0)},
        {16, "C4", 2, "Rezistenta presiune timp", "Rezistenta presiune timp", each({1, 2, 3, 10}, 1.0)},
        {17, "C5", 1, "Rezistenta la oboseala", "Rezistenta la oboseala", each({7}, 1.0)},
        {18,
         "C6",
         11,
         "C6-Inspectie camp perceptiv",
         "Inspectie camp perceptiv",
         {{1, 0.7}, {2, 0.7}, {7, 1.0}, {10, 1.0}, {14, 0.5}, {15, 1.0}}},
        {19, "D1", 18, "D1-Operativitatea gandirii logice", "Operativitatea gandirii logice", each({16}, 1.0)},
        {20, "D2", 17, "D2-Eficienta gandirii logice", "Eficienta gandirii logice", each({16}, 1.0)},
        {21, "D3", NotDrawn, {}, {}, {}},
    };
    return categories;
}

// Matches on code, not on the point label. A code missing from the table, such as "B3", throws
// std::out_of_range.
const Category& byCode(const QString& code) {
    for (const Category& c : all())
        if (c.code == code)
            return c;
    throw std::out_of_range("unknown profile category");
}

const std::vector<QString>& drawOrder() {
    // These are the 18 drawn codes in ascending chart row: C5 is row 1, C4 row 2, and so on up to
    // D2 on row 17 and D1 on row 18. A5, A6 and D3 are absent.
    static const std::vector<QString> order{"C5", "C4", "C1", "C2", "B6", "B4", "B7", "B2", "B5",
                                            "B1", "C6", "C3", "A2", "A1", "A3", "A4", "D2", "D1"};
    return order;
}

// For k from 1 to 16, click index k is also the chart row of its category, which is why
// ProfileDetails passes those rows straight through. Headers are shown exactly as written, double
// and trailing spaces included.
const std::vector<Detail>& details() {
    // Indexes 17 and 18 show D1 and D2 in this order although D2 is drawn on row 17: both are formed from the same
    // test with the same weight, so the text is the same either way.
    static const std::vector<Detail> d{
        {1, "C5-REZISTENTA LA OBOSEALA", "C5"},
        {2, "C4-REZISTENTA PRESIUNE TIMP", "C4"},
        {3, "C1-REZISTENTA  FACTORI PERTURBATORI", "C1"},
        {4, "C2-RITM OPTIM PERSONAL", "C2"},
        {5, "B6- AUTOTEMPO (Tempo-ul)", "B6"},
        {6, "B4-TIMP REACTIE UTIL", "B4"},
        {7, "B7-TIMP REACTIE DISCRIMINARE", "B7"},
        {8, "B2-TIMPUL REACTIE SIMPLU", "B2"},
        {9, "B5-PERFORMANTA PROBA", "B5"},
        {10, "B1-EFICIENTA PERCEPTIV MOTORIE", "B1"},
        {11, "C6-INSPECTIE CAMP PERCEPTIV", "C6"},
        {12, "C3-VIGILENTA", "C3"},
        {13, "A2-EFICIENTA ATENTIEI", "A2"},
        {14, "A1-OPERATIVITATEA ATENTIEI", "A1"},
        {15, "A3-CAPACITATEA DE INVATARE", "A3"},
        {16, "A4-MEMORIA OPERANTA", "A4"},
        {17, "D1-EFICIENTA GANDIRII LOGICE ", "D1"},
        {18, "D2-OPERATIVITATEA GANDIRII LOGICE ", "D2"},
    };
    return d;
}

} // namespace ProfileCategories
