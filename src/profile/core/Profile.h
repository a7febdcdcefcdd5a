#pragma once

#include "core/ProfileCategories.h"
#include "core/ProfileTests.h"
#include "core/Tendencies.h"
#include "domain/ExamKey.h"

#include <QString>

#include <array>

// What one build of the profile found for the examination, kept for the chart and the detail box.
struct CategoryResult {
    double value = 0;     // weighted mean class; 0 without a row or without a taken contributing test
    double weightSum = 0; // W
    QString testList;     // names of the contributing taken tests, in test order ("RCM1;RCM2;TAC;")
    QString weightText;   // W with two decimals and the default locale's separator; empty without a row
    bool written = false; // the examination's row was found and written
};

struct Profile {
    ExamKey key;
    QString name;
    std::array<bool, ProfileTests::Count + 1> taken{}; // by test number; [0] unused
    PersonalityScores scores = Tendencies::NoScores;
    std::array<CategoryResult, ProfileCategories::Count> categories{}; // by category number - 1

    const CategoryResult& category(const QString& code) const {
        return categories[size_t(ProfileCategories::byCode(code).number - 1)];
    }
};
