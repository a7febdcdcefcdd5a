/*
 * Reads the subject from the first row of the hand-off table, checks the subject's code, and
 * passes done-mark writes on to HandOff under that subject's code and examination date.
 */
#include "results/TestSubject.h"

#include "domain/Cnp.h"
#include "domain/DateValue.h"
#include "layouts/HandOff.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"

#include <cmath>

int TestSubject::age() const {
    // Only the years count: a subject born late in one year and examined early in the year thirty
    // years on counts as 30.
    return DateValue::toDate(examDate).year() - DateValue::toDate(birthDate).year();
}

// `subject` may be null when the caller only needs to know whether the code is valid, as start-up
// does.
TestSubject::Read TestSubject::read(const QString& dataDir, TestSubject* subject) {
    try {
        Table t(dataDir, Layouts::serieSoferi().fileName);
        t.open();
        // Only the first row is read; any later rows are ignored.
        t.first();
        if (t.eof())
            return Read::Missing;
        TestSubject s;
        s.name = t.asString(0);
        s.cnp = t.asString(1);
        s.studies = t.asString(2);
        s.function = t.asString(3);
        s.examDate = t.asFloat(4);
        // The register number is held as a float and rounded to the nearest integer.
        s.registerNumber = std::llround(t.asFloat(5));
        s.birthDate = t.asFloat(6);
        s.sex = t.asString(7);
        // The code is checked only after the whole row is read; on BadCnp and on Missing, *subject
        // is left untouched.
        if (!Cnp::isWellFormed(s.cnp))
            return Read::BadCnp;
        if (subject)
            *subject = s;
        return Read::Found;
    } catch (const DatabaseError&) {
        return Read::Missing;
    }
}

void TestSubject::setDone(const QString& dataDir, int doneFieldIndex, const QString& flag) const {
    HandOff::setDone(dataDir, cnp, examDate, doneFieldIndex, flag);
}
