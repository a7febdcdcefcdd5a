/*
 * Drives the paper-and-pencil entry. load reads the subject and the manual test names, and for
 * each name with known files it makes an entry table whose columns copy the results table's value
 * columns. post writes one test's values into its results table under the subject's CNP and exam
 * date, then marks the test done in the tests-performed table. load must run first, since post
 * refuses to work without a subject.
 */
#include "core/ManualEntry.h"

#include "layouts/Layouts.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <algorithm>

namespace {

// The results table's first five columns identify the subject; the test's values follow.
constexpr int FirstValueField = 5;

// Null or whitespace-only counts as not filled in: "  " is empty, but "0" is not.
bool isEmptyValue(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

ManualEntry::ManualEntry(QString dataDir) : dataDir_(std::move(dataDir)) {}

ManualEntry::LoadResult ManualEntry::load() {
    tests_.clear();
    subject_ = EntrySubject::read(dataDir_);
    if (!subject_)
        return LoadResult::NoSubject;
    // Slots past the table's column count, or all slots when the table has no row, stay empty and
    // yield no test.
    QStringList names(MaxTests);
    try {
        Table t(dataDir_, Layouts::denumireManual().fileName);
        t.open();
        t.first();
        if (!t.eof())
            for (int p = 0; p < MaxTests && p < t.fieldCount(); ++p)
                names[p] = t.asString(p);
        t.close();
    } catch (const DatabaseError&) {
        return LoadResult::NoNames;
    }
    // A name's slot p stays with its Test, because post uses it to pick the flag column
    // FirstFlagField + p.
    for (int p = 0; p < MaxTests; ++p) {
        if (names[p].isEmpty())
            continue;
        // A name without known files is kept as Missing.
        Test test{names[p], p, TestState::Missing, ManualTestFiles::forName(names[p])};
        if (test.files)
            test.state = prepare(*test.files);
        tests_.push_back(test);
    }
    return LoadResult::Loaded;
}

ManualEntry::TestState ManualEntry::prepare(const ManualTestFiles& files) {
    FieldList values;
    try {
        if (!TableFiles::exists(dataDir_, files.results))
            return TestState::Missing;
        Table results(dataDir_, files.results);
        results.open();
        // The entry table gets the columns from index 5 on, so a results table of 12 columns gives
        // an entry table of 7.
        for (int f = FirstValueField; f < results.fieldCount(); ++f)
            values.push_back(results.field(f));
        results.close();
    } catch (const DatabaseError&) {
        return TestState::Unreadable;
    }
    try {
        // Opening and closing the new table checks that it can be read before the test counts as
        // Ready.
        TableFiles::create(dataDir_, files.entry, values);
        Table entry(dataDir_, files.entry);
        entry.open();
        entry.close();
        return TestState::Ready;
    } catch (const DatabaseError&) {
        return TestState::NoEntryTable;
    }
}

// Without a loaded subject, or for a test without files, nothing is written.
ManualEntry::PostResult ManualEntry::post(const Test& test, const QVariantList& values) {
    if (!subject_ || !test.files)
        return PostResult::ResultsFailed;
    // One empty value rejects the whole post.
    if (values.isEmpty() || std::any_of(values.begin(), values.end(), isEmptyValue))
        return PostResult::Incomplete;
    const EntrySubject& s = *subject_;
    // The tests-performed table is read first, so a subject whose flag cannot be written gets no results either.
    Table done(dataDir_, Layouts::testEfSoferi().fileName);
    bool hasRow = false;
    try {
        done.open();
        // A subject without a row was examined elsewhere; the row is the console's to make.
        hasRow = done.locate(Layouts::ArchiveKey, {s.cnp, s.examDate});
    } catch (const DatabaseError&) {
        return PostResult::FlagFailed;
    }
    try {
        Table results(dataDir_, test.files->results);
        results.open();
        // Checked before writing: 7 values need at least 5 + 7 = 12 columns.
        if (results.fieldCount() < FirstValueField + int(values.size()))
            throw DatabaseError(test.files->results, QStringLiteral("fewer value columns than the entry table"));
        // The lookup-or-append, the five identifying columns and the values are written as one
        // transaction.
        results.inTransaction([&] {
            results.editOrAppend(Layouts::ClassKey, {s.cnp, s.examDate});
            results.setString(0, s.cnp);
            results.setString(1, s.name);
            results.setDateValue(2, s.birthDate);
            results.setString(3, s.sex);
            results.setDateValue(4, s.examDate);
            for (int i = 0; i < int(values.size()); ++i)
                results.setValue(FirstValueField + i, values[i]);
            results.post();
        });
        results.close();
    } catch (const DatabaseError&) {
        return PostResult::ResultsFailed;
    }
    // Without a row in tests-performed, the results are kept but no flag is set.
    if (!hasRow)
        return PostResult::Stored;
    try {
        done.edit();
        done.setString(FirstFlagField + test.position, QStringLiteral("D"));
        done.post();
        done.close();
    } catch (const DatabaseError&) {
        return PostResult::FlagFailed;
    }
    return PostResult::Stored;
}
