#pragma once

#include "core/EntrySubject.h"
#include "domain/ManualTestFiles.h"

#include <QString>
#include <QVariantList>

#include <optional>
#include <vector>

// The tests whose results are typed in by hand: their names, the state of their tables and the storing of one
// row of values for the subject of SerieTesteCH.db.
class ManualEntry {
public:
    enum class TestState {
        Ready,        // results and entry table in order
        Missing,      // no results table, or a name that cannot be a file name: nothing opened or created
        NoEntryTable, // the entry table could not be made
        Unreadable,   // the results table cannot be opened
    };
    struct Test {
        QString name;
        int position = 0; // 0 to 14 in DenumireManual.db; its flag is TestEfSoferi.db's field 29 + position
        TestState state = TestState::Missing;
        std::optional<ManualTestFiles> files;
    };
    enum class LoadResult { Loaded, NoSubject, NoNames };
    enum class PostResult { Stored, Incomplete, ResultsFailed, FlagFailed };

    explicit ManualEntry(QString dataDir);

    // Reads the subject and the names, and re-creates every test's entry table empty.
    LoadResult load();
    const std::vector<Test>& tests() const { return tests_; }
    const std::optional<EntrySubject>& subject() const { return subject_; }

    // Stores the values (the entry table's columns, in order) in the test's results row for the subject, then
    // marks the test done where the subject has a row of TestEfSoferi.db. The flag comes after the row, so the
    // archive never lists a test that has no results. Nothing is stored when a value is empty or when the
    // tests-performed table cannot be read.
    PostResult post(const Test& test, const QVariantList& values);

    static constexpr int FirstFlagField = 29;
    static constexpr int MaxTests = 15;

private:
    TestState prepare(const ManualTestFiles& files);

    QString dataDir_;
    std::optional<EntrySubject> subject_;
    std::vector<Test> tests_;
};
