#pragma once

// Small fixtures the test-kit tests share: the subject the console hands over, and reading stored rows back.

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "tables/Connection.h"
#include "tables/Statement.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDate>
#include <QString>

namespace KitFixtures {

struct Subject {
    QString name = QStringLiteral("POPESCU ION");
    QString cnp = QStringLiteral("1750612123456");
    QString studies = QStringLiteral("medii");
    QString function = QStringLiteral("sofer");
    QDate examDate = QDate(2004, 3, 5);
    int registerNumber = 117;
    QDate birthDate = QDate(1975, 6, 12);
};

// SerieSoferi.db as the battery leaves it: one row, every test field "N".
inline void handOver(const QString& dir, const Subject& s = Subject()) {
    const TableLayout layout = Layouts::serieSoferi();
    TableFiles::create(dir, layout.fileName, layout.fields);
    Table t(dir, layout.fileName);
    t.open();
    t.append();
    t.setString(0, s.name);
    t.setString(1, s.cnp);
    t.setString(2, s.studies);
    t.setString(3, s.function);
    t.setDate(4, s.examDate);
    t.setFloat(5, s.registerNumber);
    t.setDate(6, s.birthDate);
    t.setString(7, QStringLiteral("M"));
    for (int i = 8; i < int(layout.fields.size()); ++i)
        t.setString(i, QStringLiteral("N"));
    t.post();
}

// The rows of a class, coefficient or detail table for one subject and date: how many there are, and the
// value of `field` in the first.
struct Stored {
    int rows = 0;
    QVariant value;
};

inline Stored stored(const QString& dir, const QString& table, const QString& key, const Subject& s, int field) {
    Table t(dir, table);
    t.open();
    Stored result;
    const double date = DateValue::fromDate(s.examDate);
    const bool detail = key == Layouts::DetailKey;
    const int cnpField = detail ? 1 : 0;
    const int dateField = detail ? 5 : 1;
    for (t.first(); !t.eof(); t.next())
        if (t.asString(cnpField) == s.cnp && t.asFloat(dateField) == date && result.rows++ == 0)
            result.value = t.value(field);
    return result;
}

// Puts `cnp` into the hand-off as another program could, past the field's width.
inline void setHandOffCnp(const QString& dir, const QString& cnp) {
    Connection db(TableFiles::resolveOrThrow(dir, Layouts::serieSoferi().fileName), Connection::Mode::OpenExisting);
    Statement s(db.handle(), QStringLiteral("UPDATE SerieSoferi SET CNP = ?"), QStringLiteral("SerieSoferi.db"));
    s.bind(1, cnp);
    s.step();
}

inline QString serieField(const QString& dir, const QString& name) {
    Table t(dir, Layouts::serieSoferi().fileName);
    t.open();
    t.first();
    return t.asString(name);
}

} // namespace KitFixtures
