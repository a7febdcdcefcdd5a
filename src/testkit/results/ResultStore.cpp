/*
 * Stores one subject's results in a fixed order: it reads the subject from the hand-off table,
 * clears its done mark, writes each slot's class and then each slot's coefficient, writes the
 * detail row, runs the caller's hook, and sets the mark last. Every table write goes through
 * writeTable. It retries a busy table, and once the archive server is lost it sends that table and
 * each later one to the outbox on the station. allWritten_ gathers failures across the steps and
 * decides whether the mark is set, sealed into the outbox, or left cleared. classes_ keeps each
 * slot's last class for classOf.
 */
#include "results/ResultStore.h"

#include "domain/TestFlag.h"
#include "layouts/Layouts.h"
#include "layouts/ResultOutbox.h"
#include "results/Classing.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "ui/BusyRetry.h"
#include "ui/Messages.h"

#include <stdexcept>

// classes_ starts with one zero per coefficient of the profile, so classOf answers 0 before any
// store.
ResultStore::ResultStore(QString dataDir, TestProfile profile)
    : dataDir_(std::move(dataDir)), profile_(std::move(profile)), classes_(profile_.coefficients.size(), 0),
      outbox_(dataDir_) {}

bool ResultStore::storeResults(const std::vector<CoefficientSlot>& coefficients, const std::vector<SlotValue>& values,
                               const DetailWriter& detail, const BeforeMark& beforeMark) {
    // Thrown before the flags are reset or any table is touched, so a mismatch stores nothing.
    if (values.size() != coefficients.size())
        throw std::invalid_argument("one value per coefficient slot");
    // The flags and the outbox are reset for each run, so markedDone and keptOnStation describe
    // only this call.
    markedDone_ = false;
    keptOnStation_ = false;
    outbox_ = ResultOutbox(dataDir_);
    TestSubject s;
    const TestSubject::Read read = TestSubject::read(dataDir_, &s);
    // The subject is dropped so that no write can run under the bad code: writeColumn and
    // storeDetail would throw logic_error rather than store.
    if (read == TestSubject::Read::BadCnp) {
        subject_.reset();
        messages().error(QString::fromLatin1(TestSubject::BadCnpText));
        return false;
    }
    subject_ = s;
    // The hand-off row must take a write before any result is stored; clearing the mark is that write, and an
    // earlier run's mark must not stand for the results this one is replacing.
    if (read == TestSubject::Read::Missing || !setDone(TestFlag::NotDone)) {
        // The || short-circuits: when no subject row was found, the mark is never touched, and the
        // default subject set just above is dropped again.
        subject_.reset();
        messages().plain(QStringLiteral("Nu se poate deschide baza de date personale"));
        return false;
    }
    // Starts true for this run; each failed row clears it, yet the writes after it still run, so
    // one bad table does not stop the others.
    allWritten_ = true;
    for (size_t i = 0; i < coefficients.size(); ++i)
        classAndStore(coefficients[i], values[i]);
    for (size_t i = 0; i < coefficients.size(); ++i)
        storeCoefficient(coefficients[i], values[i].value);
    storeDetail(detail);
    // Runs once every result row has been tried, whether or not each succeeded, and always before
    // the mark.
    if (beforeMark)
        beforeMark();
    // Three outcomes: every row was written but some went to the outbox, so seal it; every row
    // reached the archive, so set the mark; any row failed, so the mark stays NotDone. The step
    // still returns true in all three.
    if (allWritten_ && outbox_.active()) {
        // The rows the server missed wait on the station; their delivery sets the mark.
        QString why;
        // The sealed record carries what a later delivery needs to set this subject's mark; `why`
        // receives the reason when sealing fails.
        keptOnStation_ = outbox_.seal(
            {profile_.program, subject_->name, subject_->cnp, subject_->examDate, profile_.doneFieldIndex()}, &why);
        messages().warning(keptOnStation_ ? QString::fromLatin1(ResultOutbox::KeptText)
                                          : QStringLiteral("Nu s-a putut face stocarea!") + QLatin1Char(' ') + why);
    } else if (allWritten_) {
        markedDone_ = setDone(TestFlag::Done);
        if (!markedDone_)
            messages().plain(QStringLiteral("Nu se poate deschide baza de date personale"));
    }
    // True means only that the step ran; callers learn the outcome from markedDone and
    // keptOnStation.
    return true;
}

bool ResultStore::setDone(const QString& flag) {
    try {
        // Dereferences subject_ unchecked, so a subject must be set. Only DatabaseError turns into
        // false; any other exception goes on to the caller.
        BusyRetry::run([&] { subject_->setDone(dataDir_, profile_.doneFieldIndex(), flag); });
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

int ResultStore::classAndStore(const CoefficientSlot& slot, const SlotValue& value) {
    // An unclassed value gets 0 without calling Classing at all.
    const int c = value.classed ? Classing::classify(slot, value.value, value.overrideCounts) : 0;
    // Slot numbers count from 1: slot 3 of five is kept in classes_[2]. A number out of range is
    // still written to its table but not kept.
    if (slot.number >= 1 && size_t(slot.number) <= classes_.size())
        classes_[size_t(slot.number - 1)] = c;
    // The class is written as a double into the same kind of keyed column as the coefficient.
    if (!writeColumn(slot.classTable(), double(c)))
        allWritten_ = false;
    return c;
}

bool ResultStore::storeCoefficient(const CoefficientSlot& slot, double value) {
    // Rounding is optional in the profile; without it the value is stored as computed.
    const double stored = profile_.coefficientRounding ? profile_.coefficientRounding->apply(value) : value;
    const bool written = writeColumn(slot.coefficientTable(), stored);
    // The write above always runs; only the flag depends on earlier rows.
    allWritten_ = allWritten_ && written;
    return written;
}

bool ResultStore::writeColumn(const QString& tableName, double value) {
    // A missing subject is a programming error, kept apart from the DatabaseError caught below,
    // which counts as a failed row.
    if (!subject_)
        throw std::logic_error("no subject to store for");
    try {
        // Class and coefficient tables alike use ClassKey and the profile's class column.
        writeTable(tableName, Layouts::ClassKey,
                   keyedColumn(subject_->cnp, subject_->examDate, profile_.classColumn(), value));
        return true;
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu s-a putut stoca in  tabelul ") + tableName);
        return false;
    }
}

// Captures by value, so the writer holds its own copies of the key and value. It finds the row by
// (CNP, date) or appends one, rewrites the two key fields, sets one column and posts, leaving
// every other column as it was.
ResultStore::RowWriter ResultStore::keyedColumn(const QString& cnp, double examDate, int column, double value) {
    return [=](Table& t) {
        t.editOrAppend(Layouts::ClassKey, {cnp, examDate});
        t.setString(0, cnp);
        t.setDateValue(1, examDate);
        t.setFloat(column, value);
        t.post();
    };
}

// Each call opens and closes the table, so no table stays open between writes.
void ResultStore::writeIn(const QString& dir, const QString& tableName, const RowWriter& write) {
    Table t(dir, tableName);
    t.open();
    t.inTransaction([&] { write(t); });
    t.close();
}

void ResultStore::writeTable(const QString& tableName, const QString& keyFields, const RowWriter& write) {
    // Once the outbox is active, the archive is not tried again during this run.
    if (!outbox_.active()) {
        try {
            BusyRetry::run([&] { writeIn(dataDir_, tableName, write); });
            return;
        } catch (const DatabaseError& e) {
            // Only a lost server falls through to the outbox; any other database error reaches
            // writeColumn or storeDetail, which report it.
            if (!ResultOutbox::isServerLost(e))
                throw;
        }
    }
    // The archive server is gone: this table and every one after it wait on the station.
    writeIn(outbox_.take(tableName, keyFields), tableName, write);
}

// Static and independent of any store in progress, and without the outbox fallback: a lost server
// is simply a failure here.
bool ResultStore::writeKeyedColumn(const QString& dataDir, const QString& tableName, const QString& cnp,
                                   double examDate, int column, double value) {
    try {
        BusyRetry::run([&] { writeIn(dataDir, tableName, keyedColumn(cnp, examDate, column, value)); });
        return true;
    } catch (const DatabaseError&) {
        messages().plain(QStringLiteral("Nu s-a putut stoca in  tabelul ") + tableName);
        return false;
    }
}

bool ResultStore::storeDetail(const DetailWriter& detail) {
    if (!subject_)
        throw std::logic_error("no subject to store for");
    try {
        // The detail row is keyed by DetailKey on (CNP, date); fields 0 to 6 come from the
        // subject, and the test's own fields come from the writer.
        writeTable(profile_.detailTable, Layouts::DetailKey, [&](Table& t) {
            t.editOrAppend(Layouts::DetailKey, {subject_->cnp, subject_->examDate});
            t.setString(0, subject_->name);
            t.setString(1, subject_->cnp);
            t.setInteger(2, subject_->age());
            t.setString(3, subject_->studies);
            t.setString(4, subject_->function);
            t.setDateValue(5, subject_->examDate);
            t.setInteger(6, subject_->registerNumber);
            if (detail)
                detail(t);
            if (t.state() != Table::State::Browse) // the writer may have posted already
                t.post();
        });
        return true;
    } catch (const DatabaseError&) {
        // Cleared here because storeDetail owns this failure, so the mark is not set after a
        // failed detail row.
        allWritten_ = false;
        messages().plain(
            QStringLiteral("Nu s-a putut face stocarea!Probabil baza de date aferenta probei este alterata."));
        return false;
    }
}

int ResultStore::classOf(int number) const {
    // Any number out of range, 0 and negatives included, gives 0, the same as "not classed".
    return number >= 1 && size_t(number) <= classes_.size() ? classes_[size_t(number - 1)] : 0;
}
