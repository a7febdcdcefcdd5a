#include "core/PaperResultStore.h"

#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "profile/CoefficientSlot.h"
#include "results/NormLoader.h"
#include "results/ResultStore.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableGroup.h"
#include "ui/BusyRetry.h"
#include "ui/Messages.h"

PaperResultStore::PaperResultStore(QString dataDir, EntrySubject subject)
    : dataDir_(std::move(dataDir)), subject_(std::move(subject)) {}

PaperResultStore::Outcome PaperResultStore::store(const PaperTest& test, const PaperCounts& counts,
                                                  const std::function<void(const Outcome&)>& beforeArchive) {
    const int tableTest = test.tableTest();
    // A table that cannot be read leaves the thresholds last held; a read that breaks off halfway must not mix
    // rows of two tables, so a set is taken only whole. A short table leaves its missing thresholds at 0.
    CoefficientSlot operativity{1, QStringLiteral("A1")};
    CoefficientSlot exactitude{2, QStringLiteral("A2")};
    if (NormLoader::loadSlot(dataDir_, operativity, TestColumns::normColumn(tableTest)))
        operativity_ = operativity.thresholds;
    if (NormLoader::loadSlot(dataDir_, exactitude, TestColumns::normColumn(tableTest)))
        exactitude_ = exactitude.thresholds;

    Outcome out;
    out.coefficients = test.coefficients(counts);
    const auto up = ClassScale::Direction::Ascending;
    out.operativityClass = ClassScale::classify(out.coefficients.operativity, operativity_, up);
    out.exactitudeClass = ClassScale::classify(out.coefficients.exactitude, exactitude_, up);

    const int column = TestColumns::classColumn(tableTest);
    const auto write = [&](const QString& table, double value) {
        return ResultStore::writeKeyedColumn(dataDir_, table, subject_.cnp, subject_.examDate, column, value);
    };
    // All four are attempted even after one fails, so whatever can be kept is kept.
    bool ok = write(operativity.classTable(), out.operativityClass);
    ok = write(exactitude.classTable(), out.exactitudeClass) && ok;
    ok = write(operativity.coefficientTable(), out.coefficients.operativity) && ok;
    ok = write(exactitude.coefficientTable(), out.coefficients.exactitude) && ok;
    out.classesStored = ok;
    if (beforeArchive)
        beforeArchive(out);
    if (ok)
        out.archived = writeArchiveRows(test);
    return out;
}

bool PaperResultStore::writeArchiveRows(const PaperTest& test) {
    const QVariantList key{subject_.cnp, subject_.examDate};
    const QString pilotFile = Layouts::pilotSoferi().fileName;
    try {
        // The archive row and its done mark go in together or not at all.
        BusyRetry::run([&] {
            TableGroup group(dataDir_, {pilotFile, Layouts::testEfSoferi().fileName});
            Table& pilot = group.table(0);
            Table& done = group.table(1);
            group.inTransaction([&] {
                pilot.editOrAppend(Layouts::ArchiveKey, key);
                pilot.setString(1, subject_.cnp);
                pilot.setDateValue(10, subject_.examDate);
                pilot.post();
                done.editOrAppend(Layouts::ArchiveKey, key);
                done.setString(0, subject_.cnp);
                done.setDateValue(1, subject_.examDate);
                done.setString(TestColumns::classColumn(test.tableTest()), QStringLiteral("D"));
                done.post();
            });
        });
        return true;
    } catch (const DatabaseError&) {
        messages().plain(ArchiveFailedText);
        return false;
    }
}
