#pragma once

#include "profile/TestProfile.h"
#include "results/TestSubject.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Table;

// The store step at the end of FOND: reads the subject and marks the test done, classes and stores every slot's
// value in the shared class and coefficient tables, and writes the program's detail row. Every row is keyed by the
// subject's CNP and examination date, so running the test again for the same subject and date replaces them.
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

    // The whole step, in order. False when the subject could not be read: then nothing at all was stored and
    // "Nu se poate deschide baza de date personale" was shown. `values` has one entry per slot, in slot order.
    bool storeResults(const std::vector<CoefficientSlot>& coefficients, const std::vector<SlotValue>& values,
                      const DetailWriter& detail);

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
    // the row when there is none; every other column is left as it was. A failure shows "Nu s-a putut stoca in
    // tabelul " and the table's name and returns false.
    static bool writeKeyedColumn(const QString& dataDir, const QString& tableName, const QString& cnp, double examDate,
                                 int column, double value);

    // Needs a subject: storeResults reads it, tests may set it.
    void setSubject(const TestSubject& subject) { subject_ = subject; }

private:
    bool writeColumn(const QString& tableName, double value);

    QString dataDir_;
    TestProfile profile_;
    std::optional<TestSubject> subject_;
    std::vector<int> classes_;
};
