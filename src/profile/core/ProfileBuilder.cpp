#include "core/ProfileBuilder.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableGroup.h"
#include "tables/TableSession.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

ProfileBuilder::ProfileBuilder(QString dataDir, Report report)
    : dataDir_(std::move(dataDir)), report_(std::move(report)) {}

QString ProfileBuilder::categoryFailedText(const QString& table) {
    return QStringLiteral("Nu se poate deschide tabelul ") + table +
           QStringLiteral(" deci nu se poate construi profilul");
}

QString ProfileBuilder::weightText(double weightSum) {
    return QString::number(weightSum, 'f', 2).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

std::optional<Profile> ProfileBuilder::build() {
    TableSession::addPassword(Layouts::TablePassword);
    Profile p;
    if (!readSubject(p) || !readTakenTests(p))
        return std::nullopt;
    readScores(p, Layouts::persProfil().fileName, AutomaticPersonalityFailedText);
    readScores(p, Layouts::redstartProfil().fileName, ManualPersonalityFailedText);
    if (!writeCategories(p))
        return std::nullopt;
    return p;
}

bool ProfileBuilder::readSubject(Profile& p) {
    try {
        Table t(dataDir_, Layouts::temporarSoferi().fileName);
        t.open();
        // A hand-off without a subject would match the rows with an empty code that a broken run may have left,
        // and rewrite them: it is as unreadable as a missing table.
        if (t.isEmpty()) {
            report_(HandOffFailedText);
            return false;
        }
        t.first();
        p.key.cnp = t.asString(0);
        p.key.date = t.asDate(1);
        p.name = t.asString(2);
    } catch (const DatabaseError&) {
        report_(HandOffFailedText);
        return false;
    }
    if (p.key.cnp.isEmpty()) {
        report_(HandOffFailedText);
        return false;
    }
    return true;
}

bool ProfileBuilder::readTakenTests(Profile& p) {
    p.taken.fill(false);
    try {
        Table t(dataDir_, Layouts::testEfSoferi().fileName);
        t.open();
        if (!t.locate(Layouts::ArchiveKey, p.key.values()))
            return true;
        for (const ProfileTests::Test& test : ProfileTests::all())
            if (test.flagPosition != ProfileTests::NeverTaken && test.flagPosition < t.fieldCount())
                p.taken[size_t(test.number)] = t.asString(test.flagPosition) == QLatin1String("D");
    } catch (const DatabaseError&) {
        report_(ArchiveFailedText);
        return false;
    }
    return true;
}

void ProfileBuilder::readScores(Profile& p, const QString& fileName, const QString& failedText) {
    try {
        Table t(dataDir_, fileName);
        t.open();
        if (!t.locate(Layouts::ClassKey, p.key.values()))
            return;
        PersonalityScores scores{};
        for (int i = 0; i < int(scores.size()); ++i) {
            // An empty score is no score: read as 0 it would meet the 0..3 ranges and describe a subject who has
            // none.
            const QVariant v = t.value(i + 2);
            scores[size_t(i)] = v.isNull() ? Tendencies::NoScore : int(t.asInteger(i + 2));
        }
        p.scores = scores;
    } catch (const DatabaseError&) {
        report_(failedText);
    }
}

namespace {

using ProfileCategories::Category;

// Category tables written with one commit, and what each examination row held before the write, so that a group
// already committed can be put back when a later one fails.
struct CategoryGroup {
    std::vector<const Category*> categories;
    std::unique_ptr<TableGroup> tables;
    // Value and weight sum before the write, by category of the group; nothing where the examination has no row.
    std::vector<std::optional<std::pair<QVariant, QVariant>>> before;
    bool committed = false;
};

// The category whose table a failure to open a group names; SQLite's open and attach errors carry the file's own
// name, found ignoring letter case.
const Category& failedToOpen(const CategoryGroup& g, const DatabaseError& e) {
    const QString file = QFileInfo(e.file()).fileName();
    for (const Category* c : g.categories)
        if (file.compare(c->tableName(), Qt::CaseInsensitive) == 0)
            return *c;
    return *g.categories.front();
}

// Computes category c from the examination's row of its table and writes value and weight sum into that row.
void writeCategory(Profile& p, const Category& c, Table& t, std::optional<std::pair<QVariant, QVariant>>& before) {
    CategoryResult& r = p.categories[size_t(c.number - 1)];
    r = CategoryResult{};
    before.reset();
    if (!t.locate(Layouts::ClassKey, p.key.values()))
        return;
    int n = 0;
    double sum = 0;
    for (const auto& [test, weight] : c.weights) {
        if (!p.taken[size_t(test)])
            continue;
        ++n;
        r.weightSum += weight;
        // A taken test whose class was not stored counts as class 0.
        sum += t.asFloat(test + 1) * weight;
        r.testList += ProfileTests::byNumber(test).name;
    }
    // Every weight is positive, so W > 0 whenever a test counted.
    r.value = n > 0 ? sum / r.weightSum : 0;
    before.emplace(t.value(Layouts::ClassProfileValueField), t.value(Layouts::ClassProfileWeightField));
    t.edit();
    t.setFloat(Layouts::ClassProfileValueField, r.value);
    t.setFloat(Layouts::ClassProfileWeightField, r.weightSum);
    t.post();
    r.written = true;
    r.weightText = ProfileBuilder::weightText(r.weightSum);
}

// Writes groups k, k - 1 ... 0, each one's transaction inside the one before: nothing is committed until every row
// of every group is written, group 0 commits first and group k, holding the last category, last. `failing` is left
// on the category whose write failed, or on the first of the group whose commit failed.
void writeGroups(Profile& p, std::vector<CategoryGroup>& groups, size_t k, const Category*& failing) {
    CategoryGroup& g = groups[k];
    try {
        g.tables->inTransaction([&] {
            for (size_t i = 0; i < g.categories.size(); ++i) {
                failing = g.categories[i];
                writeCategory(p, *g.categories[i], g.tables->table(int(i)), g.before[i]);
            }
            failing = nullptr;
            if (k > 0)
                writeGroups(p, groups, k - 1, failing);
        });
    } catch (const DatabaseError&) {
        if (!failing)
            failing = g.categories.front();
        throw;
    }
    g.committed = true;
}

// Puts back what the examination's rows of a committed group held before the build.
void restore(const Profile& p, CategoryGroup& g) {
    try {
        g.tables->inTransaction([&] {
            for (size_t i = 0; i < g.categories.size(); ++i) {
                Table& t = g.tables->table(int(i));
                if (!g.before[i] || !t.locate(Layouts::ClassKey, p.key.values()))
                    continue;
                t.edit();
                t.setValue(Layouts::ClassProfileValueField, g.before[i]->first);
                t.setValue(Layouts::ClassProfileWeightField, g.before[i]->second);
                t.post();
            }
        });
        g.committed = false;
    } catch (const DatabaseError&) {
        // The failure that brought us here is said all the same.
    }
}

} // namespace

bool ProfileBuilder::writeCategories(Profile& p) {
    // One connection holds at most TableGroup::MaxFiles table files, so the 21 tables go in groups of that many, in
    // category order. Every group is opened before anything is written: a table that cannot be opened stores
    // nothing.
    const std::vector<Category>& all = ProfileCategories::all();
    std::vector<CategoryGroup> groups;
    for (size_t first = 0; first < all.size(); first += TableGroup::MaxFiles) {
        CategoryGroup g;
        QStringList files;
        for (size_t i = first; i < std::min(all.size(), first + size_t(TableGroup::MaxFiles)); ++i) {
            g.categories.push_back(&all[i]);
            files << all[i].tableName();
        }
        g.before.resize(g.categories.size());
        try {
            g.tables = std::make_unique<TableGroup>(dataDir_, files);
        } catch (const DatabaseError& e) {
            report_(categoryFailedText(failedToOpen(g, e).tableName()));
            return false;
        }
        groups.push_back(std::move(g));
    }

    const Category* failing = nullptr;
    try {
        writeGroups(p, groups, groups.size() - 1, failing);
    } catch (const DatabaseError&) {
        // Only a commit after the first can fail once a group is stored: the groups stored before it are undone.
        for (CategoryGroup& g : groups)
            if (g.committed)
                restore(p, g);
        report_(categoryFailedText(failing->tableName()));
        return false;
    }
    return true;
}
