/*
 * Writes the examination's records in two steps. `handOff` takes the sex and birth date from the
 * CNP and writes the hand-off table: the subject, today's date and every test marked not done.
 * Later, `writeArchive` reads that row back. Its DataEx becomes the examination date and its
 * Test1..Test20 flags become the done marks. Both archive rows are then written in one
 * transaction, keyed by CNP and that date. `handOff` must therefore have run in the same `dir`
 * first. Database errors are caught and turned into result values.
 */
#include "ExaminationWriter.h"

#include "domain/Cnp.h"
#include "domain/TestFlag.h"
#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableGroup.h"
#include "ui/BusyRetry.h"

namespace ExaminationWriter {

QString activityCodeString(const ReasonSelection& s, int indexMotiv1, int indexMotiv2) {
    QString codes;
    // Only an index above zero adds codes. With first codes {"A","B"}, second codes {"C"} and
    // indexes 1 and 2 the result is "AB-C". With 1 and 0 it is "AB". With 0 and 2 it is "-C", with
    // a leading dash.
    if (indexMotiv1 > 0)
        codes += s.activityCodes[0].join(QString());
    if (indexMotiv2 > 0)
        codes += QLatin1Char('-') + s.activityCodes[1].join(QString());
    return codes;
}

HandOffResult handOff(const QString& dir, ExamenCurent& exam, const QDate& today) {
    exam.Sex = Cnp::sex(exam.CNP);
    exam.DataNasterii = Cnp::birthDate(exam.CNP);
    if (!exam.DataNasterii.isValid())
        return HandOffResult::BadBirthDate;
    try {
        const TableLayout layout = Layouts::serieSoferi();
        TableFiles::create(dir, layout.fileName, layout.fields);
        Table t(dir, layout.fileName);
        t.open();
        t.append();
        t.setString("NumePrenume", exam.NumePrenume);
        t.setString("CNP", exam.CNP);
        t.setString("Studii", exam.Studii);
        t.setString("Functie", exam.Functie);
        t.setDate("DataEx", today);
        t.setFloat("NrRegistru", double(exam.NrRegistru));
        t.setDate("DataNasterii", exam.DataNasterii);
        t.setString("Sex", exam.Sex);
        // Each test starts as not done, so every test program finds all of its tests still to do.
        for (int i = 1; i <= Layouts::TestCount; ++i)
            t.setString(QStringLiteral("Test%1").arg(i), TestFlag::NotDone);
        t.post();
    } catch (const DatabaseError&) {
        return HandOffResult::TableFailed;
    }
    return HandOffResult::Written;
}

namespace {

void writePilotRow(Table& pilot, const ExamenCurent& exam, const ReasonSelection& selection, const QVariantList& key,
                   const QDate& examDate) {
    // Editing the row found under the key, and not always appending, means a second write of the
    // same examination replaces its row instead of adding a duplicate.
    pilot.editOrAppend(Layouts::ArchiveKey, key);
    pilot.setInteger("NrRegistru", exam.NrRegistru);
    pilot.setString("CNP", exam.CNP);
    pilot.setString("NumePrenume", exam.NumePrenume);
    pilot.setString("Beneficiar", exam.Beneficiar);
    // The reason text is stored only when the index is exactly 1 (or exactly 2 for the second),
    // while the activity codes are taken for any index above zero.
    pilot.setString("Motivul1", exam.IndexMotiv1 == 1 ? selection.reasons.value(0) : QString());
    pilot.setString("Motivul2", exam.IndexMotiv2 == 2 ? selection.reasons.value(1) : QString());
    pilot.setString("TipActivitate", activityCodeString(selection, exam.IndexMotiv1, exam.IndexMotiv2));
    pilot.setString("Cod_Laborator", exam.CodLaborator);
    pilot.setString("CodPsihologi", exam.CodPsiholog);
    pilot.setString("Aviz", QStringLiteral("NIMIC"));
    pilot.setDate("Data_examinarii", examDate);
    pilot.setDateValue(pilot.fieldIndex("Data_Aviz"), 0);
    pilot.setInteger("ModTestare", exam.ModTestare);
    pilot.setString("LocalitNastere", exam.LocalitNastere);
    pilot.setString("DomiciliuActual", exam.Domiciliu);
    pilot.setString("Functia", exam.Functie);
    pilot.setString("NivelStudii", exam.Studii);
    pilot.setString("ParolaPsiholog", QString()); // nothing reads it back; no password is kept here
    pilot.setInteger("NrCrtSocietate", exam.NrCrtSocietate);
    pilot.setInteger("NrCrtMotiv", exam.NrCrtMotiv);
    pilot.setInteger("NrCrtFunctie", exam.NrCrtFunctie);
    pilot.post();
}

// The done marks of the examination's tests; a row that exists keeps the marks already done.
void writeDoneMarks(Table& tests, const ExamenCurent& exam, const QVariantList& key, const QDate& examDate,
                    const QStringList& done) {
    const bool found = tests.locate(Layouts::ArchiveKey, key);
    // An existing row is edited in place; a new row is appended and every mark field below is
    // filled.
    if (found)
        tests.edit();
    else
        tests.append();
    tests.setString(0, exam.CNP);
    tests.setDate(1, examDate);
    // Fields 2 to 21 hold the marks of tests 1 to 20, taken in order from the hand-off (field p
    // uses done[p-2]). An existing mark is overwritten only when it is empty or not done. A test
    // marked done in an earlier session therefore stays done even if this hand-off says not done.
    for (int p = 2; p <= 21; ++p) {
        const QString stored = found ? tests.asString(p) : QString();
        if (!found || stored.isEmpty() || stored == TestFlag::NotDone)
            tests.setString(p, done.value(p - 2));
    }
    // Fields 22 to 43 get nothing from the hand-off. A new row has them all set to not done; an
    // existing row keeps any value already there.
    for (int p = 22; p <= 43; ++p)
        if (!found || tests.asString(p).isEmpty())
            tests.setString(p, TestFlag::NotDone);
    tests.post();
}

} // namespace

WriteResult writeArchive(const QString& dir, const ExamenCurent& exam, const ReasonSelection& selection,
                         QDate* writtenDate) {
    // The hand-off row: its date is the examination's key, its Test fields the tests done.
    QDate examDate;
    QStringList done;
    try {
        Table serie(dir, Layouts::serieSoferi().fileName);
        serie.open();
        // An empty hand-off table has no date to key the archive on, so it counts as damaged.
        if (serie.isEmpty())
            return WriteResult::HandOffDamaged;
        // Read from the row that open() leaves current. That date, not today's, is the one the
        // test programs stored their results under.
        examDate = serie.asDate("DataEx");
        for (int i = 1; i <= 20; ++i)
            done << serie.asString(QStringLiteral("Test%1").arg(i));
    } catch (const DatabaseError&) {
        return WriteResult::HandOffDamaged;
    }
    // The same key is used for both tables, so an examination's pilot row and marks row always
    // match.
    const QVariantList key{exam.CNP, examDate};

    // The archive row and the examination's done marks are one store: both files commit together or neither does
    // (an archive row without its marks would list an examination whose tests are missing).
    const QString testsFile = Layouts::testEfSoferi().fileName;
    try {
        // The table group is built inside the retried callable, so each attempt opens both files
        // anew.
        BusyRetry::run([&] {
            TableGroup group(dir, {Layouts::pilotSoferi().fileName, testsFile});
            group.inTransaction([&] {
                // table(0) and table(1) follow the order of the file list above: pilot first, then
                // tests.
                writePilotRow(group.table(0), exam, selection, key, examDate);
                writeDoneMarks(group.table(1), exam, key, examDate, done);
            });
        });
    } catch (const DatabaseError& e) {
        // The error names the file that would not open or take its row; the commit is the archive's.
        return e.file().compare(testsFile, Qt::CaseInsensitive) == 0 ? WriteResult::TestsDamaged
                                                                     : WriteResult::PilotDamaged;
    }
    // The date is handed back only on success, and only when the caller gave somewhere to put it.
    if (writtenDate)
        *writtenDate = examDate;
    return WriteResult::Written;
}

} // namespace ExaminationWriter
