#pragma once

#include "layouts/ResultOutbox.h"
#include "profile/TestProfile.h"
#include "results/TestSubject.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Table;

// The store step at the end of FOND: reads the subject, classes and stores every slot's value in the shared class
// and coefficient tables, writes the program's detail row, and marks the test done. Every row is keyed by the
// subject's CNP and examination date, so running the test again for the same subject and date replaces them.
//
// The done mark is the store's commit record: it is cleared before the first result is written and set only once
// every result row is, so a store cut short (a crash, a power cut, a table that failed) leaves the test not done,
// never done without its results; running the test again stores it whole. When the archive is on a server and the
// connection to it is lost during the store, the rows it missed wait on the station (ResultOutbox), and the mark is
// set when they are delivered.
class ResultStore {
public:
    struct SlotValue {
        double value = 0;
        std::vector<int> overrideCounts; // only for a slot with an override
        // False for a value that stands for "no valid result" (a mean of nothing): it is stored as computed, but its
        // class is 0, "not classed", never the best class of its slot.
        bool classed = true;

        static SlotValue unclassed(double value) { return {value, {}, false}; }
    };
    // Sets the test's own fields (7 onwards) of the detail row; fields 0 to 6 are already set.
    using DetailWriter = std::function<void(Table& detail)>;

    ResultStore(QString dataDir, TestProfile profile);

    // Runs after the result rows and before the done mark (the trial file).
    using BeforeMark = std::function<void()>;

    // The whole step, in order. False when the subject could not be read or its hand-off row written: then nothing
    // at all was stored and "Nu se poate deschide baza de date personale" was shown. `values` has one entry per slot,
    // in slot order. True once the step ran; the test is marked done only when every row was written.
    bool storeResults(const std::vector<CoefficientSlot>& coefficients, const std::vector<SlotValue>& values,
                      const DetailWriter& detail, const BeforeMark& beforeMark = {});
    // Whether the last storeResults wrote every row and set the done mark.
    bool markedDone() const { return markedDone_; }
    // Whether the last storeResults lost the archive server on the way and left the rows it could not write on the
    // station, for the next program started there to deliver (the mark is set then).
    bool keptOnStation() const { return keptOnStation_; }

    // Classes the value (0 for an unclassed one), keeps the class and writes it into the slot's class table; returns
    // the class.
    int classAndStore(const CoefficientSlot& slot, const SlotValue& value);
    // Writes the value, rounded as the program rounds, into the slot's coefficient table.
    bool storeCoefficient(const CoefficientSlot& slot, double value);
    // Writes the detail row; a failure shows "Nu s-a putut face stocarea!Probabil baza de date aferenta probei este
    // alterata." in every program, never silence.
    bool storeDetail(const DetailWriter& detail);

    const std::optional<TestSubject>& subject() const { return subject_; }
    // The class of slot `number` (from 1); 0 while not classed.
    int classOf(int number) const;

    // Writes one value at `column` of the row keyed (CNP, examination date) of a class or coefficient table, appending
    // the row when there is none; every other column is left as it was. A table another program holds is asked about
    // ("Reincercati?"); a failure shows "Nu s-a putut stoca in  tabelul " and the table's name and returns false.
    static bool writeKeyedColumn(const QString& dataDir, const QString& tableName, const QString& cnp, double examDate,
                                 int column, double value);

    // Needs a subject: storeResults reads it, tests may set it.
    void setSubject(const TestSubject& subject) { subject_ = subject; }

private:
    using RowWriter = std::function<void(Table&)>;
    static RowWriter keyedColumn(const QString& cnp, double examDate, int column, double value);
    // Opens the table of `dir` and runs `write` in one transaction on it.
    static void writeIn(const QString& dir, const QString& tableName, const RowWriter& write);
    // Runs `write` in one transaction on the table, in the archive; once the archive server is lost, on the
    // station's copy in the outbox. Throws DatabaseError.
    void writeTable(const QString& tableName, const QString& keyFields, const RowWriter& write);
    bool writeColumn(const QString& tableName, double value);
    bool setDone(const QString& flag);

    QString dataDir_;
    TestProfile profile_;
    std::optional<TestSubject> subject_;
    std::vector<int> classes_;
    // Whether every row of the store in progress was written so far.
    bool allWritten_ = true;
    bool markedDone_ = false;
    bool keptOnStation_ = false;
    ResultOutbox outbox_;
};
