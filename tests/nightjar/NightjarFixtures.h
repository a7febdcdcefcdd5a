#pragma once

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

// Rows written straight through the table engine, as the test programs and Heron leave them.
namespace NightjarFixtures {

struct Exam {
    QString cnp;
    QDate date;
    double value = 0;
    QVariant cls; // the class stored beside the value; a null QVariant leaves it empty
    QString reason1;
    QString reason2;
    QString activities; // TipActivitate: activity codes, "-" between those of the two reasons
};

// Makes the archive, class and coefficient tables of `code` in a directory that has none (a bare one, or one on the
// archive server).
inline void createTables(const QString& dir, const QString& code) {
    TableSession::addPassword(Layouts::TablePassword);
    const TableLayout pilot = Layouts::pilotSoferi();
    TableFiles::create(dir, pilot.fileName, pilot.fields, Layouts::TablePassword);
    for (const TableLayout& t : {Layouts::classTable(code), Layouts::coefTable(code)})
        TableFiles::create(dir, t.fileName, t.fields);
}

// One archive row per examination; the class and coefficient at the test's column.
inline void writeExams(const QString& dir, const QString& code, int test, const std::vector<Exam>& exams) {
    Table pilot(dir, Layouts::pilotSoferi().fileName);
    Table classes(dir, Layouts::classTable(code).fileName);
    Table coefs(dir, Layouts::coefTable(code).fileName);
    pilot.open();
    classes.open();
    coefs.open();
    pilot.inTransaction([&] {
        for (const Exam& e : exams) {
            pilot.append();
            pilot.setString("CNP", e.cnp);
            pilot.setDate("Data_examinarii", e.date);
            pilot.setString("Motivul1", e.reason1);
            pilot.setString("Motivul2", e.reason2);
            pilot.setString("TipActivitate", e.activities);
            pilot.post();
        }
    });
    classes.inTransaction([&] {
        for (const Exam& e : exams) {
            classes.append();
            classes.setString(0, e.cnp);
            classes.setDate(1, e.date);
            if (!e.cls.isNull())
                classes.setValue(test + 1, e.cls);
            classes.post();
        }
    });
    coefs.inTransaction([&] {
        for (const Exam& e : exams) {
            coefs.append();
            coefs.setString(0, e.cnp);
            coefs.setDate(1, e.date);
            coefs.setFloat(test + 1, e.value);
            coefs.post();
        }
    });
}

// A norm table of four rows: row k holds base[k] + column in every column, so each column's thresholds differ.
inline void writeNorms(const QString& dir, const QString& code, const std::array<double, 4>& base) {
    const TableLayout norms = Layouts::normTable(code);
    TableFiles::create(dir, norms.fileName, norms.fields);
    Table t(dir, norms.fileName);
    t.open();
    t.inTransaction([&] {
        for (double b : base) {
            t.append();
            for (int f = 0; f < t.fieldCount(); ++f)
                t.setFloat(f, b + f);
            t.post();
        }
    });
}

inline std::vector<std::vector<double>> normRows(const QString& dir, const QString& file) {
    Table t(dir, file);
    t.open();
    std::vector<std::vector<double>> rows;
    for (t.first(); !t.eof(); t.next()) {
        std::vector<double> row;
        for (int f = 0; f < t.fieldCount(); ++f)
            row.push_back(t.asFloat(f));
        rows.push_back(row);
    }
    return rows;
}

// Codes that differ in their last digits, all valid enough for the tables (which do not check them).
inline QString cnp(int i) {
    return QStringLiteral("1800101%1").arg(i, 6, 10, QLatin1Char('0'));
}

} // namespace NightjarFixtures
