/*
 * Creates the empty outside detail tables from their layouts and fills the Harrier detail table
 * with demonstration rows. writeDemoRows walks the tests table and keeps the examinations whose
 * STRES field counts as done. It finds each one's pilot row under the archive key and appends a
 * detail row. That row copies identity fields from both tables and adds scores that grow by one
 * with each appended row.
 */
#include "ListingData.h"

#include "domain/TestFlag.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

namespace ListingData {

void createTables(const QString& dir) {
    for (const TableLayout& layout : Layouts::outsideDetailTables())
        TableFiles::create(dir, layout.fileName, layout.fields);
}

void writeDemoRows(const QString& dir) {
    Table tests(dir, Layouts::testEfSoferi().fileName);
    Table pilot(dir, Layouts::pilotSoferi().fileName);
    Table stress(dir, Layouts::harrierDetail().fileName);
    tests.open();
    pilot.open();
    stress.open();
    // The flag's field index is looked up once, before the loop, rather than by name on every row.
    const int flag = tests.fieldIndex(QStringLiteral("STRES"));
    int n = 0;
    for (tests.first(); !tests.eof(); tests.next()) {
        if (!TestFlag::isDone(tests.asString(flag)))
            continue;
        // Fields 0 and 1 of the tests row are the same values written below as CNP and DATAEX, so
        // the key pairs the person with the examination's date.
        const QVariantList key{tests.asString(0), tests.asDate(1)};
        // An examination with no matching pilot row is skipped before append, so n counts only
        // rows actually written.
        if (!pilot.locate(Layouts::ArchiveKey, key))
            continue;
        stress.append();
        stress.setString(QStringLiteral("NUMEPRENUM"), pilot.asString(QStringLiteral("NumePrenume")));
        stress.setString(QStringLiteral("CNP"), tests.asString(0));
        stress.setString(QStringLiteral("STUDII"), pilot.asString(QStringLiteral("NivelStudii")));
        stress.setString(QStringLiteral("FUNCTIE"), pilot.asString(QStringLiteral("Functia")));
        stress.setDate(QStringLiteral("DATAEX"), tests.asDate(1));
        stress.setInteger(QStringLiteral("NRREGISTRU"), pilot.asInteger(QStringLiteral("NrRegistru")));
        // Five scores of the questionnaire and its whole score, a little apart for each examination.
        const double scores[] = {18.4, 12.6, 21.1, 15.3, 16.85};
        // Fields 7 to 11 take the scores plus n, and field 12 the whole score: the third appended
        // row (n = 2) gets 20.4, 14.6, 23.1, 17.3, 18.85 and 54.
        for (int i = 0; i < 5; ++i)
            stress.setFloat(7 + i, scores[i] + n);
        stress.setInteger(12, 52 + n);
        stress.post();
        ++n;
    }
}

} // namespace ListingData
