#pragma once

#include "domain/ExamKey.h"
#include "layouts/Layouts.h"
#include "support/SpoiledTable.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QFile>
#include <QtTest>

#include <optional>

// Data the profile's tests share: the hand-off, the archive's taken-flags, stored classes and personality scores of
// one examination, and a way to spoil a table.
namespace ProfileFixtures {

inline ExamKey exam() {
    return {QStringLiteral("1800517123456"), QDate(2026, 3, 9)};
}
inline const QString Name = QStringLiteral("POPESCU ION");

// TemporarSoferi.db as the archive screen leaves it; `rows` 0 leaves it empty.
inline void handOver(const QString& dir, const ExamKey& key = exam(), int rows = 1) {
    const TableLayout layout = Layouts::temporarSoferi();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setString(0, key.cnp);
        t.setDate(1, key.date);
        t.setString(2, Name);
        t.post();
    }
}

// The examination's row of TestEfSoferi.db with `flags` (position -> text) set.
inline void setFlags(const QString& dir, const ExamKey& key, const QMap<int, QString>& flags) {
    Table t(dir, Layouts::testEfSoferi().fileName);
    t.open();
    t.editOrAppend(Layouts::ArchiveKey, key.values());
    for (auto it = flags.begin(); it != flags.end(); ++it)
        t.setString(it.key(), it.value());
    t.post();
}

// The examination's row of a category table, created when missing; test -> class (a NaN class leaves the field
// empty).
inline void setClasses(const QString& dir, const QString& code, const ExamKey& key, const QMap<int, double>& classes) {
    Table t(dir, Layouts::classTable(code).fileName);
    t.open();
    t.editOrAppend(Layouts::ClassKey, key.values());
    for (auto it = classes.begin(); it != classes.end(); ++it)
        t.setFloat(it.key() + 1, it.value());
    t.post();
}

inline void setScores(const QString& dir, const QString& fileName, const ExamKey& key, const QVariantList& scores) {
    Table t(dir, fileName);
    t.open();
    t.editOrAppend(Layouts::ClassKey, key.values());
    for (int i = 0; i < scores.size(); ++i)
        t.setValue(i + 2, scores[i]);
    t.post();
}

// A field of the row keyed by `key`; nothing when there is no such row.
inline std::optional<QVariant> stored(const QString& dir, const QString& fileName, const QString& keyFields,
                                      const ExamKey& key, int pos) {
    Table t(dir, fileName);
    t.open();
    if (!t.locate(keyFields, key.values()))
        return std::nullopt;
    return t.value(pos);
}

inline int rowCount(const QString& dir, const QString& fileName) {
    Table t(dir, fileName);
    t.open();
    return t.recordCount();
}

// Replaces a table file by bytes that are no table, so every open of it fails.
inline void spoil(const QString& dir, const QString& fileName) {
    QVERIFY(spoilTable(dir, fileName));
}

} // namespace ProfileFixtures
