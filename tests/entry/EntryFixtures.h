#pragma once

#include "core/EntrySubject.h"
#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "support/SpoiledTable.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QFile>
#include <QtTest>

// Small data the paper-pencil and manual entry tests share.
namespace EntryFixtures {

inline EntrySubject subject() {
    EntrySubject s;
    s.name = QStringLiteral("POPESCU ION");
    s.birthDate = DateValue::fromDate(QDate(1980, 5, 17));
    s.sex = QStringLiteral("M");
    s.examDate = DateValue::fromDate(QDate(2026, 3, 9));
    s.cnp = QStringLiteral("1800517123456");
    return s;
}

// SerieTesteCH.db as the archive screen leaves it; `rows` 0 leaves it empty.
inline void writeHandOff(const QString& dir, const EntrySubject& s, int rows = 1) {
    const TableLayout layout = Layouts::serieTesteCH();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    for (int i = 0; i < rows; ++i) {
        t.append();
        t.setString(0, s.name);
        t.setDateValue(1, s.birthDate);
        t.setString(2, s.sex);
        t.setDateValue(5, s.examDate);
        t.setString(7, s.cnp);
        t.post();
    }
}

// Replaces a table file by bytes that are no table, so every open of it fails.
inline void spoil(const QString& dir, const QString& fileName) {
    QVERIFY(spoilTable(dir, fileName));
}

// Rows of `fileName` whose key is the subject's.
inline int keyedRows(const QString& dir, const QString& fileName, const QString& key, const EntrySubject& s) {
    Table t(dir, fileName);
    t.open();
    int n = 0;
    const QStringList fields = key.split(QLatin1Char(';'));
    for (t.first(); !t.eof(); t.next())
        if (t.asString(fields[0]) == s.cnp && t.asFloat(fields[1]) == s.examDate)
            ++n;
    return n;
}

} // namespace EntryFixtures

namespace EntryFixtures {

// A manual test's results table: the five subject columns, then an integer, a real and a text value.
inline void writeManualResults(const QString& dir, const QString& fileName, bool withValues = true) {
    FieldList f{{"CNP", FieldType::Text, 13},
                {"NumePrenume", FieldType::Text, 60},
                {"DataNasterii", FieldType::Date, 0},
                {"Sex", FieldType::Text, 1},
                {"Data_ex", FieldType::Date, 0}};
    if (withValues)
        f.insert(
            f.end(),
            {{"Corecte", FieldType::Integer, 0}, {"Timp", FieldType::Float, 0}, {"Observatii", FieldType::Text, 20}});
    TableFiles::create(dir, fileName, f);
}

// The names of DenumireManual.db, by position.
inline void writeManualNames(const QString& dir, const QMap<int, QString>& names) {
    const TableLayout layout = Layouts::denumireManual();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    t.append();
    for (auto it = names.begin(); it != names.end(); ++it)
        t.setString(it.key(), it.value());
    t.post();
}

// The subject's row of TestEfSoferi.db, as the console makes it.
inline void writeTestsPerformed(const QString& dir, const EntrySubject& s) {
    Table t(dir, "TestEfSoferi.db");
    t.open();
    t.append();
    t.setString(0, s.cnp);
    t.setDateValue(1, s.examDate);
    t.post();
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace EntryFixtures
