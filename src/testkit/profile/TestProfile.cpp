/*
 * Builds the fixed description of each of the four apparatus programs. base() fills the parts they
 * share from the program's row in TestSlots: texts, files, table columns and one coefficient slot
 * per defined coefficient. Each named factory then sets its own title, window, rounding, class
 * overrides and menu. endMenu() comes last and appends the closing entries. forProgram() picks a
 * factory by program name.
 */
#include "profile/TestProfile.h"

#include "domain/TestColumns.h"
#include "domain/TestSlots.h"
#include "layouts/Layouts.h"

#include <cmath>
#include <stdexcept>

// Infinities and NaN are returned unchanged rather than passed through the text round trip.
double FixedPointRounding::apply(double value) const {
    if (!std::isfinite(value))
        return value;
    // Two passes through text: 3.14159265 with {7, 4} becomes "3.141593" here, then "3.1416"
    // below, so 3.1416 is stored.
    const double significantOnly = QString::number(value, 'g', significant).toDouble();
    return QString::number(significantOnly, 'f', decimals).toDouble();
}

int TestProfile::normColumn() const {
    return TestColumns::normColumn(test);
}
int TestProfile::classColumn() const {
    return TestColumns::classColumn(test);
}
int TestProfile::doneFieldIndex() const {
    return Layouts::serieSoferi().indexOf(doneField);
}

namespace {

MenuEntry entry(const char* id, const QString& text, std::vector<MenuEntry> children = {}) {
    return {QString::fromLatin1(id), text, std::move(children)};
}

// The parts every profile shares, from the program's row of the apparatus tests.
TestProfile base(const QString& program) {
    const ApparatusTestDef& def = TestSlots::byProgram(program);
    TestProfile p;
    p.program = program;
    p.hint = QStringLiteral("F1- Activeaza instructajul");
    p.helpFile = program + QStringLiteral("Help");
    p.instructionsFile = program + QStringLiteral(".rtf");
    p.detailTable = def.detailTable;
    p.test = def.test;
    p.doneField = def.doneField;
    int number = 0;
    for (const CoefficientSlotDef& c : def.coefficients) {
        CoefficientSlot slot;
        // Slot numbers run from 1, in the order the program's row lists its coefficients.
        slot.number = ++number;
        slot.code = c.code;
        slot.direction = c.direction;
        p.coefficients.push_back(slot);
    }
    // One 10 ms clock by default; Merlin replaces it with its two clocks.
    p.clockPeriodsMs = {10};
    p.firstPhaseEntry = QStringLiteral("menuAdaptare");
    return p;
}

// Appends HELP and TERMINARE after the profile's own entries. Each factory assigns p.menu first
// and calls this afterwards, because assigning the menu replaces whatever was there.
void endMenu(TestProfile& p) {
    p.menu.push_back(entry("menuHelp", QStringLiteral("HELP")));
    p.menu.push_back(entry("menuTerminare", QStringLiteral("TERMINARE")));
}

} // namespace

TestProfile TestProfile::plover() {
    TestProfile p = base(QStringLiteral("Plover"));
    p.title = QStringLiteral("TIMP REACTIE LA APARITIE CULOARE");
    p.windowMode = WindowMode::FixedSize;
    p.fixedSize = QSize(800, 558);
    // 7 significant digits, then 4 decimals.
    p.coefficientRounding = FixedPointRounding{7, 4};
    p.menu = {
        entry("menuAdaptare", QStringLiteral("ADAPTARE  STATICA")),
        entry("menuFond", QStringLiteral("FOND")),
        entry("menuAfisare", QStringLiteral("AFISARE"),
              {entry("menuHistograma", QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE")),
               entry("menuHistogramaIntervale",
                     QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE PE INTERVALE SI TIPOLOGIA TIMPILOR DE REACTIE"))}),
    };
    endMenu(p);
    return p;
}

TestProfile TestProfile::kestrel() {
    TestProfile p = base(QStringLiteral("Kestrel"));
    p.title = QStringLiteral("REZISTENTA NERVOASA");
    p.coefficientRounding = FixedPointRounding{8, 5};
    // Only the slot with code C1 gets the RNE1 override; every other slot keeps None.
    for (CoefficientSlot& s : p.coefficients)
        if (s.code == QLatin1String("C1"))
            s.classOverride = ClassOverride::Rne1;
    p.menu = {
        entry("menuAdaptare", QStringLiteral("ADAPTARE"),
              {entry("menuStatica", QStringLiteral("STATICA")), entry("menuDinamica", QStringLiteral("DINAMICA"))}),
        entry("menuFond", QStringLiteral("FOND")),
        entry("menuAfisare", QStringLiteral("AFISARE"),
              {entry("menuHistogramaSemafor", QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE  SEMAFOR")),
               entry("menuHistogramaMasina", QStringLiteral("HISTOGRAMA TIMPILOR DE REACTIE MASINA")),
               entry("menuLimiteSemafor", QStringLiteral("HISTOGRAMA TIMPILOR INAFARA LIMITELOR SEMAFOR")),
               entry("menuLimiteMasina", QStringLiteral("HISTOGRAMA TIMPILOR INAFARA LIMITELOR MASINA"))}),
    };
    endMenu(p);
    return p;
}

TestProfile TestProfile::merlin() {
    TestProfile p = base(QStringLiteral("Merlin"));
    // Merlin sets no title and no coefficient rounding, so its title stays empty and its rounding
    // unset.
    p.clockPeriodsMs = {2, 2}; // the scan clock and the test clock
    p.menu = {
        entry("menuAdaptare", QStringLiteral("ADAPTARE"),
              {entry("menuAdaptareImagini", QStringLiteral("ADAPTARE CU IMAGINI")),
               entry("menuExercitiu", QStringLiteral("EXERCITIU"))}),
        entry("menuFond", QStringLiteral("FOND")),
        entry("menuAfisare", QStringLiteral("AFISARE")),
    };
    endMenu(p);
    return p;
}

TestProfile TestProfile::osprey() {
    TestProfile p = base(QStringLiteral("Osprey"));
    p.title = QStringLiteral("RCB  AUTO");
    // Osprey replaces the shared hint and help file; its instructions file still follows the
    // program name.
    p.hint = QStringLiteral("F1-Activeaza instructajul");
    p.helpFile = QStringLiteral("RCM1Help");
    p.windowMode = WindowMode::MaximisedOnCreateAndShow;
    p.coefficientRounding = FixedPointRounding{8, 4};
    for (CoefficientSlot& s : p.coefficients)
        if (s.code == QLatin1String("C1"))
            s.classOverride = ClassOverride::Rmc1;
    p.menu = {
        entry("menuAdaptare", QStringLiteral("ADAPTARE"),
              {entry("menuStatic", QStringLiteral("STATIC")), entry("menuDinamic", QStringLiteral("DINAMIC"))}),
        entry("menuExercitiu", QStringLiteral("EXERCITIU")),
        entry("menuFond", QStringLiteral("FOND")),
        entry("menuAfisare", QStringLiteral("AFISARE")),
    };
    endMenu(p);
    return p;
}

// The name must match exactly, case included.
TestProfile TestProfile::forProgram(const QString& program) {
    if (program == QLatin1String("Plover"))
        return plover();
    if (program == QLatin1String("Kestrel"))
        return kestrel();
    if (program == QLatin1String("Merlin"))
        return merlin();
    if (program == QLatin1String("Osprey"))
        return osprey();
    throw std::invalid_argument("not an apparatus test program");
}
