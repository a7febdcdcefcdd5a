#pragma once

#include <QString>

#include <array>

// The 30 tests the profile knows. Test i keeps its class at position i + 1 of every category table; whether it was
// taken is read from its own flag position of TestEfSoferi.db, which does not follow the same rule.
namespace ProfileTests {

constexpr int Count = 30;
constexpr int NeverTaken = -1;

struct Test {
    int number = 0;
    QString name; // as it stands in a test list, ";" included; empty for the tests without a name
    int flagPosition = NeverTaken;
};

const std::array<Test, Count>& all();
// Test 1 to 30.
const Test& byNumber(int number);

} // namespace ProfileTests
