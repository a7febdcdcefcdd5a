#include "core/ProfileBuilder.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableSession.h"

#include <QLocale>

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
    for (const ProfileCategories::Category& c : ProfileCategories::all())
        if (!buildCategory(p, c))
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

bool ProfileBuilder::buildCategory(Profile& p, const ProfileCategories::Category& c) {
    CategoryResult& r = p.categories[size_t(c.number - 1)];
    r = CategoryResult{};
    try {
        Table t(dataDir_, c.tableName());
        t.open();
        if (!t.locate(Layouts::ClassKey, p.key.values()))
            return true;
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
        t.edit();
        t.setFloat(Layouts::ClassProfileValueField, r.value);
        t.setFloat(Layouts::ClassProfileWeightField, r.weightSum);
        t.post();
        r.written = true;
        r.weightText = weightText(r.weightSum);
    } catch (const DatabaseError&) {
        report_(categoryFailedText(c.tableName()));
        return false;
    }
    return true;
}
