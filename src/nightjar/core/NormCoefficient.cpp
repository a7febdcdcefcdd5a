/*
 * Builds the list of every coefficient a norm classes, and gives each one its norm, class and
 * coefficient file names and columns through the layout and test-column helpers. The list is
 * filled once, on first call. It starts with the apparatus test definitions, where each
 * coefficient slot becomes one entry. Then each paper test that is not a personality test adds one
 * entry for A1 and one for A2. Each entry's meaning is looked up by its category code.
 */
#include "core/NormCoefficient.h"

#include "core/PaperTest.h"
#include "core/ProfileCategories.h"
#include "domain/TestColumns.h"
#include "domain/TestSlots.h"
#include "layouts/Layouts.h"

QString NormCoefficient::label() const {
    // trimmed() drops the trailing space left when the meaning is empty, so the label then ends at
    // the code.
    return QStringLiteral("%1 (%2) - %3 %4").arg(testName, program, code, meaning).trimmed();
}

int NormCoefficient::normColumn() const {
    return TestColumns::normColumn(test);
}
int NormCoefficient::valueColumn() const {
    return TestColumns::classColumn(test);
}
QString NormCoefficient::normTable() const {
    return Layouts::normTable(code).fileName;
}
QString NormCoefficient::classTable() const {
    return Layouts::classTable(code).fileName;
}
QString NormCoefficient::coefficientTable() const {
    return Layouts::coefTable(code).fileName;
}

namespace {

// A code missing from the profile categories gives an empty meaning instead of an error.
QString categoryName(const QString& code) {
    for (const ProfileCategories::Category& c : ProfileCategories::all())
        if (c.code == code)
            return c.rowName;
    return {};
}

} // namespace

namespace NormCoefficients {

const std::vector<NormCoefficient>& all() {
    // A static local filled by the lambda, so the list is built once and every later call returns
    // the same object; callers may keep references to its entries.
    static const std::vector<NormCoefficient> list = [] {
        std::vector<NormCoefficient> l;
        // The battery's names of the tests stand by their done flags: "Test<n>" at TestEfSoferi.db position n + 1.
        const QStringList shown = Layouts::testEfDisplayNames();
        for (const ApparatusTestDef& t : TestSlots::apparatusTests()) {
            // "Test7" loses its four letters and gives 7, which picks the seventh display name. A
            // field with no number gives 0, so the program's own name is used.
            const int flag = t.doneField.mid(4).toInt();
            const QString name = flag >= 1 && flag <= shown.size() ? shown[flag - 1] : QString();
            for (const CoefficientSlotDef& slot : t.coefficients)
                l.push_back({t.program, name.isEmpty() ? t.program : name, t.test, slot.code, categoryName(slot.code),
                             slot.direction});
        }
        // Heron classes both paper-pencil coefficients (operativity A1, exactitude A2) as larger-is-better.
        for (const PaperTest& p : PaperTest::all()) {
            if (p.isPersonality())
                continue;
            for (const QString& code : {QStringLiteral("A1"), QStringLiteral("A2")})
                l.push_back({QStringLiteral("Heron"), p.rowLabel, p.tableTest(), code, categoryName(code),
                             ClassScale::Direction::Ascending});
        }
        return l;
    }();
    return list;
}

} // namespace NormCoefficients
