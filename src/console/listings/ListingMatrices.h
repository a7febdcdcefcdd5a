#pragma once

#include "domain/ExamKey.h"

#include <QDate>
#include <QString>
#include <array>
#include <map>

// The coefficients and classes of one examination: for each of the 21 categories, the values of tests 1 to 50.
class ListingMatrices {
public:
    static constexpr int Categories = 21;
    static constexpr int Tests = 50;

    // Reads every coefficient table, then every class table. A table that cannot be read is said in a plain
    // message and leaves its category at 0; a missing row leaves 0 without a word.
    void load(const QString& dir, const ExamKey& key);

    // Every examination of a subject at once, by date: one query per table through the code's index, so a subject
    // examined many times costs the same 42 reads as one examination. A table that cannot be read is said as load()
    // says it and leaves its category at 0; a date with no row in a table leaves 0 there.
    static std::map<QDate, ListingMatrices> loadAll(const QString& dir, const QString& cnp);

    // 0 for an unknown category or a test out of range.
    double coefficient(const QString& category, int test) const;
    int classOf(const QString& category, int test) const;

private:
    std::array<std::array<double, Tests>, Categories> coefficients_{};
    std::array<std::array<int, Tests>, Categories> classes_{};
};
