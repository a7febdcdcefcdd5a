#pragma once

#include "profile/CoefficientSlot.h"
#include "profile/MenuEntry.h"

#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// Coefficients are rounded before storage by writing them in fixed notation and reading them back: first to
// `significant` significant digits, then to `decimals` decimals.
struct FixedPointRounding {
    int significant = 7;
    int decimals = 4;

    double apply(double value) const;
};

// Everything the test kit needs to know about one apparatus program: texts and files, its columns, its
// coefficient slots, its window, its clocks and its menu.
struct TestProfile {
    enum class WindowMode {
        MaximisedOnShow,
        MaximisedOnCreateAndShow,
        FixedSize, // shown at fixedSize and never resized
    };

    static inline const QString MenuHelp = QStringLiteral("menuHelp");
    static inline const QString MenuEnd = QStringLiteral("menuTerminare");

    QString program;          // Plover, Kestrel, Merlin, Osprey
    QString title;            // top left; empty for none
    QString hint;             // bottom left
    QString helpFile;         // F1 opens topic 10 of it
    QString instructionsFile; // HELP shows it
    QString detailTable;
    int test = 0;                              // test number: the column of every norm, class and coefficient table
    QString doneField;                         // the program's field of SerieSoferi.db ("Test5")
    std::vector<CoefficientSlot> coefficients; // the coefficient slots, slot 1 first
    WindowMode windowMode = WindowMode::MaximisedOnShow;
    QSize fixedSize;
    std::vector<int> clockPeriodsMs; // one per clock
    std::optional<FixedPointRounding> coefficientRounding;
    std::vector<MenuEntry> menu;
    QString firstPhaseEntry; // enabled when the window is shown

    int normColumn() const;     // field index in the norm tables
    int classColumn() const;    // field index in the class and coefficient tables
    int doneFieldIndex() const; // field index in SerieSoferi.db

    static TestProfile plover();
    static TestProfile kestrel();
    static TestProfile merlin();
    static TestProfile osprey();
    // One of the four by program name; throws std::invalid_argument for any other.
    static TestProfile forProgram(const QString& program);
};
