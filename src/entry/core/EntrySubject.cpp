/*
 * Reads the subject from the first row of the entry table by column position: 0 name, 1 birth
 * date, 2 sex, 5 exam date and 7 CNP. Any database error yields no subject.
 */
#include "core/EntrySubject.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"

std::optional<EntrySubject> EntrySubject::read(const QString& dataDir) {
    try {
        Table t(dataDir, Layouts::serieTesteCH().fileName);
        t.open();
        t.first();
        if (t.eof())
            return std::nullopt;
        EntrySubject s;
        s.name = t.asString(0);
        s.birthDate = t.asFloat(1);
        s.sex = t.asString(2);
        s.examDate = t.asFloat(5);
        s.cnp = t.asString(7);
        t.close();
        if (s.cnp.trimmed().isEmpty())
            return std::nullopt;
        return s;
    } catch (const DatabaseError&) {
        return std::nullopt;
    }
}
