#include "results/TestSubject.h"

#include "domain/DateValue.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"

#include <cmath>

int TestSubject::age() const {
    return DateValue::toDate(examDate).year() - DateValue::toDate(birthDate).year();
}

std::optional<TestSubject> TestSubject::readAndMarkDone(const QString& dataDir, int doneFieldIndex) {
    try {
        Table t(dataDir, Layouts::serieSoferi().fileName);
        t.open();
        t.first();
        // An empty hand-off has no subject to key the rows by; storing under an empty code would only make rows
        // nobody can find.
        if (t.eof())
            return std::nullopt;
        TestSubject s;
        s.name = t.asString(0);
        s.cnp = t.asString(1);
        s.studies = t.asString(2);
        s.function = t.asString(3);
        s.examDate = t.asFloat(4);
        s.registerNumber = std::llround(t.asFloat(5));
        s.birthDate = t.asFloat(6);
        s.sex = t.asString(7);
        t.edit();
        t.setString(doneFieldIndex, QStringLiteral("D"));
        t.post();
        t.close();
        return s;
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}
