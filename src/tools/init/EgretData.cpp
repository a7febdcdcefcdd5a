/*
 * Creates the two personality score tables and fills the demonstration's Egret data. writeDemo
 * reads the examinations already in the archive table and picks some by row. It writes their
 * scores and paper-pencil classes, flags the matching tests in the archive, and creates the
 * hand-off table with one subject. Nothing is written unless the archive holds at least six rows.
 */
#include "EgretData.h"

#include "domain/TestColumns.h"
#include "layouts/Layouts.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QDate>

namespace EgretData {

namespace {

struct DemoScores {
    int examination; // row of TestEfSoferi.db, 0-based
    int scores[6];
    bool manual; // RedstartProfil.db rather than PERSProfil.db
};

// Paper-pencil classes of one examination: tests 21 to 26, operativity into A1 and exactitude into A2; 0 not solved.
struct DemoPaperClasses {
    int examination;
    int operativity[6];
    int exactitude[6];
};

// Finds or adds the row keyed by CNP and date. The six scores fill columns 2 to 7, after the two
// key columns.
void writeScores(const QString& dir, const QString& fileName, const QString& cnp, const QDate& date,
                 const int (&scores)[6]) {
    Table t(dir, fileName);
    t.open();
    t.editOrAppend(Layouts::ClassKey, {cnp, date});
    for (int i = 0; i < 6; ++i)
        t.setInteger(i + 2, scores[i]);
    t.post();
}

} // namespace

void createTables(const QString& dir) {
    for (const TableLayout& layout : {Layouts::persProfil(), Layouts::redstartProfil()})
        TableFiles::create(dir, layout.fileName, layout.fields);
}

void writeDemo(const QString& dir) {
    Table archive(dir, Layouts::testEfSoferi().fileName);
    archive.open();
    struct Exam {
        QString cnp;
        QDate date;
    };
    std::vector<Exam> exams;
    for (archive.first(); !archive.eof(); archive.next())
        exams.push_back({archive.asString(0), archive.asDate(1)});
    // The row indexes below reach 5, so an archive with fewer than six examinations gets no
    // demonstration data at all.
    if (exams.size() < 6)
        return;

    // Rows 0, 2, 3 and 5 get scores; only row 3 goes to the manual table.
    static const DemoScores scores[] = {
        {0, {5, 7, 2, 2, 9, 5}, false},
        {2, {3, 5, 5, 7, 5, 5}, false},
        {3, {9, 9, 2, 2, 2, 2}, true},
        {5, {6, 6, 6, 6, 6, 6}, false},
    };
    for (const DemoScores& s : scores) {
        const Exam& e = exams[size_t(s.examination)];
        writeScores(dir, s.manual ? Layouts::redstartProfil().fileName : Layouts::persProfil().fileName, e.cnp, e.date,
                    s.scores);
    }

    static const DemoPaperClasses paper[] = {
        {0, {5, 4, 3, 0, 4, 2}, {4, 4, 2, 0, 5, 3}},
        {2, {3, 0, 4, 4, 0, 5}, {2, 0, 3, 5, 0, 4}},
        {5, {2, 3, 0, 0, 1, 0}, {3, 2, 0, 0, 2, 0}},
    };
    for (const DemoPaperClasses& p : paper) {
        const Exam& e = exams[size_t(p.examination)];
        for (const auto& [code, classes] :
             {std::pair{QStringLiteral("A1"), p.operativity}, std::pair{QStringLiteral("A2"), p.exactitude}}) {
            Table t(dir, Layouts::classTable(code).fileName);
            t.open();
            t.editOrAppend(Layouts::ClassKey, {e.cnp, e.date});
            // A class of 0 means the test was not solved, and it leaves its column unwritten.
            for (int i = 0; i < 6; ++i)
                if (classes[i] > 0)
                    t.setFloat(TestColumns::classColumn(TestColumns::PaperPencilFirst + i), classes[i]);
            t.post();
        }
        // Test 21 + i is flagged at position 22 + i.
        archive.moveTo(p.examination + 1);
        archive.edit();
        // Only tests with an operativity class are flagged. Row 0 has 0 for test 24, so position
        // 25 stays as it was.
        for (int i = 0; i < 6; ++i)
            if (p.operativity[i] > 0)
                archive.setString(22 + i, QStringLiteral("D"));
        archive.post();
    }

    // The hand-off table is created here, not in createTables, and gets one row: the first archive
    // examination, under DemoName.
    const TableLayout handOff = Layouts::temporarSoferi();
    TableFiles::create(dir, handOff.fileName, handOff.fields);
    Table t(dir, handOff.fileName);
    t.open();
    t.append();
    t.setString(0, exams[0].cnp);
    t.setDate(1, exams[0].date);
    t.setString(2, DemoName);
    t.post();
}

} // namespace EgretData
