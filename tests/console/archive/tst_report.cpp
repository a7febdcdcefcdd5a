/*
 * Tests the activity report in two ways. ReportWriter::write is called directly to check the month
 * table it writes (RaportL7 plus the start month's number), whether that table is protected, the
 * unprotected copy RaportDecriptat.db, the saved period in TempDataR.db and the outcome of each
 * failure. The screen is driven through the fixture's form: the "Led" box or a chosen examination,
 * the period panel and its validation button, "Raporteaza", and the view with its notice list.
 * Each test gets a fresh ArchiveFixture holding five examinations in March and April 2004 and the
 * laboratory code, plus an ArchiveReport whose calendar answers come from the picks_ queue.
 * cleanup destroys the report before the fixture and adds the table password back.
 */
#include "ArchiveFixture.h"
#include "archive/ArchiveReport.h"
#include "archive/PanelRaportareDate.h"
#include "archive/PanelVizualizare.h"
#include "archive/ReportList.h"
#include "archive/ReportWriter.h"
#include "domain/DateValue.h"
#include "shell/TDataSistemForma.h"
#include "support/SpoiledTable.h"
#include "tables/DatabaseError.h"
#include "tables/TableSession.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QListWidget>
#include <QTableView>
#include <QTimer>

#include <deque>

namespace {

// The laboratory code the tests write with; the report tables are named after it, as in
// "RaportL73.db" for March.
const QString Lab = QStringLiteral("L7");
// 45 characters: more than the 30 a report name once had room for.
const QString LongName = QStringLiteral("POPESCU-DUMITRESCU ALEXANDRU CONSTANTIN MIHAI");

// One physical record as read back by rowsOf.
struct Row {
    QString cnp;
    QString name;
    QDate date;
};

// The rows of a table file in physical order: CNP, name, examination date.
QList<Row> rowsOf(const QString& dir, const QString& file) {
    QList<Row> rows;
    Table t(dir, file);
    t.open();
    // Walks the table from first to eof, so an empty table gives an empty list.
    for (t.first(); !t.eof(); t.next())
        rows.append({t.asString("CNP"), t.asString("NumePrenume"), t.asDate("Data_examinarii")});
    return rows;
}

// Sorts the CNPs as strings so that comparisons do not depend on physical order; "0800…" sorts
// before every "1800…".
QStringList cnps(const QList<Row>& rows) {
    QStringList c;
    for (const Row& r : rows)
        c << r.cnp;
    std::sort(c.begin(), c.end());
    return c;
}

} // namespace

// The activity report: the period panel, the month's protected table and its unprotected copy, the view with its
// notice list, and "Activeaza butoane", on a small archive spanning a month's and a year's end.
class TestReport : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // Built in init on the fixture's form, and reset in cleanup before the fixture it refers to.
    std::unique_ptr<ArchiveReport> report_;
    std::deque<QDate> picks_; // what the calendar answers, in order; an invalid date abandons it

    // The fixture's temporary directory, where every table of a test lives.
    QString dir() const { return f_->dir.path(); }
    // isVisible is true only while the widget and all its ancestors are shown.
    bool shown(const QString& name) { return f_->w(name)->isVisible(); }
    bool enabled(const QString& name) { return f_->button(name)->isEnabled(); }

    // Always uses Lab; failuresNameTheirTable calls ReportWriter::write itself to pass another
    // code.
    ReportWriter::Result write(const QDate& from, const QDate& to) { return ReportWriter::write(dir(), Lab, from, to); }

    // Writes the code into field 0 of the first record of CodLaborator.db. An empty table gets a
    // record appended; otherwise the existing one is edited, so repeated calls do not add records.
    void setLabCode(const QString& code) {
        Table t(dir(), "CodLaborator.db");
        t.open();
        t.first();
        if (t.eof())
            t.append();
        else
            t.edit();
        t.setString(0, code);
        t.post();
    }

    // Queues two answers and then clicks From before To, so each click takes one answer from the
    // front. An invalid date makes that click abandon its calendar.
    void pickPeriod(const QDate& from, const QDate& to) {
        picks_ = {from, to};
        f_->click("PopupCalBtnFrom");
        f_->click("PopupCalToBtn");
    }

    // The notice code and its date as a day value; day 0 is how a notice never given is stored.
    void setNotice(const QString& cnp, const QString& aviz, double day = 0) {
        Table p(dir(), "PilotSoferi.db");
        p.open();
        // On failure QVERIFY returns only from this helper, and the calling test goes on.
        QVERIFY(p.locate("CNP", {cnp}));
        p.edit();
        p.setString("Aviz", aviz);
        p.setDateValue(p.fieldIndex("Data_Aviz"), day);
        p.post();
    }

private slots:
    // Three March examinations and two April ones. The one given only "none" is the one the report
    // leaves out, as the first test shows.
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        f_->addExam("1800101080011", "IONESCU ION", QDate(2004, 3, 24), {"RCM1"});
        // The long name, three tests and activity "12-3" are what the first test reads back from
        // the report.
        f_->addExam("1800101080022", LongName, QDate(2004, 3, 25), {"TAC", "6PF_CH", "Man3"}, "12-3");
        f_->addExam("1800101080033", "FARA TESTE", QDate(2004, 3, 26), {"none"});
        f_->addExam("0800101080044", "VASILE ANA", QDate(2004, 4, 5), {"LAB"});
        f_->addExam("1800101080055", "GEORGESCU DAN", QDate(2004, 4, 6), {"RCM2"});
        setLabCode(Lab);
        // The console gives these their programs; here they only need an action to be enabled.
        for (const char* n : {"ButonListareTeste", "ButonSalveazaTabele", "ButonEtalonare", "ButonGenerareTeste"})
            f_->form.setAction(n, [] {});
        // Answers from the front of picks_, popping it. An invalid front is popped and gives
        // nullopt. An empty queue gives nullopt without popping, so extra clicks abandon the
        // calendar.
        report_ = std::make_unique<ArchiveReport>(f_->form, [this]() -> std::optional<QDate> {
            if (picks_.empty() || !picks_.front().isValid()) {
                if (!picks_.empty())
                    picks_.pop_front();
                return std::nullopt;
            }
            const QDate d = picks_.front();
            picks_.pop_front();
            return d;
        });
    }
    void cleanup() {
        report_.reset();
        f_.reset();
        // aPeriodAcrossTwoMonthsWritesTheFirstMonthsProtectedTable removes every password. Adding
        // this one back lets the next test open protected tables.
        TableSession::addPassword(Layouts::TablePassword);
    }

    // 25 Mar to 5 Apr: 24 Mar is before the start, 26 Mar has no tests row and 6 Apr is after the
    // end. That leaves the 25 Mar and 5 Apr rows, both written to March's table.
    void aPeriodAcrossTwoMonthsWritesTheFirstMonthsProtectedTable() {
        const auto r = write(QDate(2004, 3, 25), QDate(2004, 4, 5));
        QCOMPARE(r.outcome, ReportWriter::Outcome::Written);
        QCOMPARE(r.rows, 2);
        QVERIFY(r.periodSaved);
        QCOMPARE(r.reportFile, QStringLiteral("RaportL73.db"));

        // 53 fields in order; the examination without a tests row is left out, the end day is included.
        Table t(dir(), "RaportL73.db");
        t.open();
        QCOMPARE(t.fieldCount(), 53);
        // The exam was given test "6PF_CH", yet its column, and the "D" found at it below, is
        // named "6PFH_CH".
        QCOMPARE(t.field(37).name, QStringLiteral("6PFH_CH"));
        QVERIFY(t.isProtected());
        QCOMPARE(cnps(rowsOf(dir(), "RaportL73.db")), (QStringList{"0800101080044", "1800101080022"}));
        QVERIFY(t.locate("CNP", {"1800101080022"}));
        QCOMPARE(t.asString("NumePrenume"), LongName);
        QCOMPARE(t.asString("TipActivitate"), QStringLiteral("12-3"));
        // Expected as "LAB7", not the "L7" stored in CodLaborator.db.
        QCOMPARE(t.asString("Cod_Laborator"), QStringLiteral("LAB7"));
        QCOMPARE(t.asString("Motivul2"), QStringLiteral("PERIODIC"));
        QCOMPARE(t.asString("Nivelstudii"), QStringLiteral("liceale"));
        QCOMPARE(t.asDate("Data_examinarii"), QDate(2004, 3, 25));
        QStringList done;
        // Fields 15 to 52 are the test columns; a test that was done holds "D".
        for (int i = 15; i < 53; ++i)
            if (t.asString(i) == QLatin1String("D"))
                done << t.field(i).name;
        QCOMPARE(done, (QStringList{"TAC", "6PFH_CH", "Man3"}));

        // The copy holds the same rows, unprotected; the period is kept for the synthesis.
        const auto copy = rowsOf(dir(), "RaportDecriptat.db");
        QCOMPARE(cnps(copy), cnps(rowsOf(dir(), "RaportL73.db")));
        Table period(dir(), "TempDataR.db");
        period.open();
        QCOMPARE(period.recordCount(), 1);
        QCOMPARE(period.asDate(0), QDate(2004, 3, 25));
        QCOMPARE(period.asDate(1), QDate(2004, 4, 5));

        // With no passwords the protected table throws DatabaseError on open, while the copy still
        // opens.
        TableSession::removeAllPasswords();
        Table refused(dir(), "RaportL73.db");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, refused.open());
        Table copyOpen(dir(), "RaportDecriptat.db");
        copyOpen.open();
    }

    // Each row writes a first period, then a second, and checks both month tables and the copy
    // after the second.
    void periodsReplaceTheirMonthAndTheCopy_data() {
        QTest::addColumn<QDate>("firstFrom");
        QTest::addColumn<QDate>("firstTo");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("march"); // RaportL73 after both
        QTest::addColumn<QStringList>("april"); // RaportL74 after both; "absent" when never written
        QTest::addColumn<QStringList>("copy");
        // The second March write leaves only the 24 Mar examination; nothing earlier from March
        // survives.
        QTest::newRow("march twice: the second replaces the first")
            << QDate(2004, 3, 1) << QDate(2004, 3, 31) << QDate(2004, 3, 24) << QDate(2004, 3, 24)
            << QStringList{"1800101080011"} << QStringList{"absent"} << QStringList{"1800101080011"};
        // April writes its own table and leaves March's two rows (24 and 25 Mar) alone, but the
        // copy holds only April.
        QTest::newRow("april keeps march, replaces the copy")
            << QDate(2004, 3, 1) << QDate(2004, 3, 31) << QDate(2004, 4, 1) << QDate(2004, 4, 30)
            << QStringList{"1800101080011", "1800101080022"} << QStringList{"0800101080044", "1800101080055"}
            << QStringList{"0800101080044", "1800101080055"};
        // No examination falls from 27 Mar to 4 Apr. The write reports NoRows but still empties
        // March's table and the copy.
        QTest::newRow("an empty period empties its month and the copy")
            << QDate(2004, 3, 1) << QDate(2004, 3, 31) << QDate(2004, 3, 27) << QDate(2004, 4, 4) << QStringList{}
            << QStringList{"absent"} << QStringList{};
    }
    void periodsReplaceTheirMonthAndTheCopy() {
        QFETCH(QDate, firstFrom);
        QFETCH(QDate, firstTo);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, march);
        QFETCH(QStringList, april);
        QFETCH(QStringList, copy);
        QCOMPARE(write(firstFrom, firstTo).outcome, ReportWriter::Outcome::Written);
        const auto r = write(from, to);
        // An empty expected copy is the NoRows case; every other row expects Written.
        QCOMPARE(r.outcome, copy.isEmpty() ? ReportWriter::Outcome::NoRows : ReportWriter::Outcome::Written);
        QCOMPARE(cnps(rowsOf(dir(), "RaportL73.db")), march);
        // "absent" marks that no April table may exist at all.
        if (april == QStringList{"absent"})
            QVERIFY(!TableFiles::exists(dir(), "RaportL74.db"));
        else
            QCOMPARE(cnps(rowsOf(dir(), "RaportL74.db")), april);
        QCOMPARE(cnps(rowsOf(dir(), "RaportDecriptat.db")), copy);
    }

    void datesCompareAsDaysAcrossTheYearsEnd() {
        // As text "5/1/2005" sorts before "25/12/2004": a period over the new year would lose both ends.
        f_->addExam("1700101080066", "DECEMBRIE INAINTE", QDate(2004, 12, 20), {"RCM1"});
        f_->addExam("1700101080077", "DECEMBRIE", QDate(2004, 12, 30), {"RCM1"});
        f_->addExam("1700101080088", "IANUARIE", QDate(2005, 1, 3), {"RCM1"});
        f_->addExam("1700101080099", "IANUARIE DUPA", QDate(2005, 1, 10), {"RCM1"});
        // 20 Dec and 10 Jan fall outside. The table is named after the start month, 12, even
        // though the period ends in January.
        const auto r = write(QDate(2004, 12, 25), QDate(2005, 1, 5));
        QCOMPARE(r.reportFile, QStringLiteral("RaportL712.db"));
        QCOMPARE(cnps(rowsOf(dir(), "RaportL712.db")), (QStringList{"1700101080077", "1700101080088"}));
    }

    // The examination is stored at 0.8 of a day after midnight on 30 Apr. A period ending 30 Apr
    // must include the whole of that day, not just its start.
    void anExaminationLateOnTheLastDayCounts() {
        const QString cnp = QStringLiteral("1700101080100");
        const double evening = DateValue::fromDate(QDate(2004, 4, 30)) + 0.8;
        // Only CNP and date are set, in both the archive table and the tests table.
        for (const char* file : {"PilotSoferi.db", "TestEfSoferi.db"}) {
            Table t(dir(), file);
            t.open();
            t.append();
            t.setString("CNP", cnp);
            t.setDateValue(t.fieldIndex("Data_examinarii"), evening);
            t.post();
        }
        // The outcome is not checked; only the April table's contents matter here.
        write(QDate(2004, 4, 30), QDate(2004, 4, 30));
        QCOMPARE(cnps(rowsOf(dir(), "RaportL74.db")), QStringList{cnp});
    }

    void theCopyIsMadeWhenMissing() {
        // Removing the copy first shows that write creates it rather than only refilling it.
        QVERIFY(QFile::remove(f_->dir.filePath("RaportDecriptat.db")));
        QCOMPARE(write(QDate(2004, 4, 1), QDate(2004, 4, 30)).outcome, ReportWriter::Outcome::Written);
        QCOMPARE(cnps(rowsOf(dir(), "RaportDecriptat.db")), (QStringList{"0800101080044", "1800101080055"}));
    }

    // A table that cannot be made or read: its own message, never the one for an empty period, nothing half
    // filled.
    void failuresNameTheirTable_data() {
        QTest::addColumn<QString>("blocked"); // a directory in this file's place, or a spoiled table
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("periodSaved");
        QTest::addColumn<bool>("reportRows");
        // The report table's place is taken by a directory: the period is saved before the
        // failure, and no April rows appear in the copy.
        QTest::newRow("report table") << "dir:RaportL74.db" << Lab << int(ReportWriter::Outcome::ReportTableFailed)
                                      << true << false;
        // The copy cannot be made, but the report table already holds its two April rows.
        QTest::newRow("copy") << "dir:RaportDecriptat.db" << Lab << int(ReportWriter::Outcome::CopyFailed) << true
                              << true;
        // A spoiled tests table stops the write before any report rows are written.
        QTest::newRow("archive") << "spoil:TestEfSoferi.db" << Lab << int(ReportWriter::Outcome::ArchiveFailed) << true
                                 << false;
        // A failing period table does not stop the report: the outcome is Written with periodSaved
        // false.
        QTest::newRow("period table, then on")
            << "dir:TempDataR.db" << Lab << int(ReportWriter::Outcome::Written) << false << true;
        // No table is blocked. The code contains "..", and the check below makes sure no April
        // table appears in the parent directory.
        QTest::newRow("a code that names another directory")
            << ""
            << "../L7" << int(ReportWriter::Outcome::ReportTableFailed) << true << false;
    }
    void failuresNameTheirTable() {
        QFETCH(QString, blocked);
        QFETCH(QString, code);
        QFETCH(int, outcome);
        QFETCH(bool, periodSaved);
        QFETCH(bool, reportRows);
        // A copy from an earlier report: a failed report must not leave it to be printed as this one.
        QCOMPARE(write(QDate(2004, 3, 1), QDate(2004, 3, 31)).outcome, ReportWriter::Outcome::Written);
        // The part after the colon. The empty row gives an empty name and skips both branches.
        const QString file = blocked.section(':', 1);
        if (blocked.startsWith("dir:")) {
            // The file is removed and a directory of the same name made, so the table cannot be
            // created or opened there.
            QFile::remove(f_->dir.filePath(file));
            QVERIFY(QDir(dir()).mkdir(file));
        } else if (blocked.startsWith("spoil:")) {
            QVERIFY(spoilTable(dir(), file));
        }
        const auto r = ReportWriter::write(dir(), code, QDate(2004, 4, 1), QDate(2004, 4, 30));
        QCOMPARE(int(r.outcome), outcome);
        QCOMPARE(r.periodSaved, periodSaved);
        // Every failure has a message other than the empty-period text.
        if (r.outcome != ReportWriter::Outcome::Written)
            QVERIFY(ReportWriter::message(r.outcome) != ReportList::NoRowsText);
        QVERIFY(!QFile::exists(QDir(dir()).filePath("../RaportL74.db")));
        // The April table is skipped when it is the blocked directory, or when the code sent the
        // write elsewhere.
        if (file != "RaportL74.db" && code == Lab)
            QCOMPARE(rowsOf(dir(), "RaportL74.db").size(), reportRows ? 2 : 0);
        // The March copy had two rows. A failure that empties the copy must leave zero, not the
        // old rows.
        if (file != "RaportDecriptat.db")
            QCOMPARE(rowsOf(dir(), "RaportDecriptat.db").size(), reportRows ? 2 : 0);
    }

    void thePeriodIsCheckedBeforeItIsReported_data() {
        QTest::addColumn<QList<QDate>>("picks"); // from, to, and again from, to when four
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("canReport");
        const QDate a(2004, 3, 25), b(2004, 4, 5);
        // Both dates abandoned; the validation must refuse with NotSetText.
        QTest::newRow("nothing set") << QList<QDate>{QDate(), QDate()} << PanelRaportareDate::NotSetText << false;
        QTest::newRow("only the start") << QList<QDate>{a, QDate()} << PanelRaportareDate::NotSetText << false;
        QTest::newRow("end before start") << QList<QDate>{b, a} << PanelRaportareDate::ReversedText << false;
        QTest::newRow("one day") << QList<QDate>{a, a} << QString() << true;
        QTest::newRow("a period") << QList<QDate>{a, b} << QString() << true;
    }
    // The Led box enables "ButonRaportareDate". After the period is picked, FromEdit shows the
    // start in the system locale's short format, or nothing when abandoned.
    void thePeriodIsCheckedBeforeItIsReported() {
        QFETCH(QList<QDate>, picks);
        QFETCH(QString, message);
        QFETCH(bool, canReport);
        f_->form.showScreen();
        f_->messages.clear();
        f_->w<QCheckBox>("Led")->setChecked(true);
        QVERIFY(enabled("ButonRaportareDate"));
        f_->click("ButonRaportareDate");
        QVERIFY(shown("PanelRaportareDate"));
        QVERIFY(!enabled("ButonRaporteaza"));
        pickPeriod(picks[0], picks[1]);
        const QLocale system = QLocale::system();
        QCOMPARE(f_->w<QLineEdit>("FromEdit")->text(),
                 picks[0].isValid() ? system.toString(picks[0], QLocale::ShortFormat) : QString());
        // Validation shows at most one message and enables "Raporteaza" only for a valid period.
        f_->click("ButonValidareDataRaportare");
        QCOMPARE(f_->messages.texts(), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(enabled("ButonRaporteaza"), canReport);
        if (!canReport)
            return;
        // Choosing a date again takes "Raporteaza" away until the period is checked again.
        picks_ = {QDate(2004, 5, 1)};
        f_->click("PopupCalToBtn");
        QVERIFY(!enabled("ButonRaporteaza"));
        // Abandoning the calendar changes nothing.
        f_->click("ButonValidareDataRaportare");
        QCOMPARE(f_->messages.texts(), QStringList{});
        // An invalid answer makes the From click abandon the calendar, leaving the checked period
        // and "Raporteaza" as they were.
        picks_ = {QDate()};
        f_->click("PopupCalBtnFrom");
        QVERIFY(enabled("ButonRaporteaza"));
    }

    void reportingFromTheScreenThenViewingIt() {
        // One notice with a date, one with day 0, so the view shows a filled and an empty notice
        // date.
        setNotice("1800101080022", "125", DateValue::fromDate(QDate(2004, 3, 26)));
        setNotice("0800101080044", "NIMIC");
        f_->form.showScreen();
        QVERIFY(!enabled("ButonVizualizareDate"));
        // Choosing a name and its first examination enables the report button without the Led box.
        f_->chooseName(LongName);
        f_->chooseRow("Examinari", 0);
        QVERIFY(enabled("ButonRaportareDate"));
        f_->click("ButonRaportareDate");
        // While the period panel is open, these buttons are taken away.
        for (const char* n : {"ButonAviz", "ButonListareTeste", "ButonRaportareDate", "ButonEtalonare"})
            QVERIFY2(!enabled(n), n);
        pickPeriod(QDate(2004, 3, 25), QDate(2004, 4, 5));
        f_->click("ButonValidareDataRaportare");
        f_->messages.clear();
        f_->click("ButonRaporteaza");
        QVERIFY(f_->messages.isEmpty());
        QVERIFY(!shown("PanelRaportareDate"));
        // After a report with rows the panel closes and every one of these is enabled, the view
        // included.
        for (const char* n : {"ButonAviz", "ButonListareTeste", "ButonRaportareDate", "ButonEtalonare",
                              "ButonGenerareTeste", "ButonVizualizareDate"})
            QVERIFY2(enabled(n), n);

        f_->click("ButonVizualizareDate");
        QVERIFY(shown("PanelVizualizare"));
        auto* grid = f_->w<QTableView>("GrilaVizualizare");
        QCOMPARE(grid->model()->rowCount(), 2);
        QStringList headers;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            headers << grid->model()->headerData(c, Qt::Horizontal).toString();
        // 53 report fields less Cod_Laborator and CodPsihologi gives 51 columns.
        QCOMPARE(headers.size(), 51);
        QCOMPARE(headers.mid(0, 8), (QStringList{"CNP", "NumePrenume", "Beneficiar", "Motivul1", "Motivul2",
                                                 "TipActivitate", "Aviz", "Data_examinarii"}));
        QCOMPARE(headers.last(), QStringLiteral("Man15"));
        QVERIFY(!headers.contains("Cod_Laborator") && !headers.contains("CodPsihologi"));

        int longRow = -1, nimicRow = -1;
        for (int r = 0; r < 2; ++r)
            (grid->model()->index(r, 0).data().toString() == "1800101080022" ? longRow : nimicRow) = r;
        QCOMPARE(grid->model()->index(longRow, 1).data().toString(), LongName);
        // Column 7 is the examination date and column 8 the notice date, both as day/month/year
        // without leading zeros. A notice date stored as day 0 shows as empty.
        QCOMPARE(grid->model()->index(longRow, 7).data().toString(), QStringLiteral("25/3/2004"));
        QCOMPARE(grid->model()->index(longRow, 8).data().toString(), QStringLiteral("26/3/2004"));
        QCOMPARE(grid->model()->index(nimicRow, 8).data().toString(), QString());
        auto* list = f_->w<QListWidget>("ListaAviz");
        auto lines = [list] {
            QStringList l;
            for (int i = 0; i < list->count(); ++i)
                l << list->item(i)->text();
            return l;
        };
        // Outside the notice column nothing happens; on it the notices read in words, the second reason's
        // activity named after the "-".
        f_->doubleClick(grid, grid->model()->index(longRow, 1));
        QVERIFY(!list->isVisible());
        f_->doubleClick(grid, grid->model()->index(longRow, 6));
        QVERIFY(list->isVisible());
        QCOMPARE(lines(), (QStringList{"APT PENTRU CATEGORIA B", "INAPT PENTRU CATEGORIA BE", "APT"}));
        QTest::mouseClick(list->viewport(), Qt::LeftButton);
        QVERIFY(!list->isVisible());
        f_->doubleClick(grid, grid->model()->index(longRow, 6));
        QVERIFY(list->isVisible());
        f_->doubleClick(grid, grid->model()->index(nimicRow, 6));
        QVERIFY(!list->isVisible());

        // The end button is looked up inside PanelVizualizare; closing the view also removes the
        // grid's model.
        f_->click(f_->w("PanelVizualizare"), "ButonTerminareVizualizare");
        QVERIFY(!shown("PanelVizualizare"));
        QVERIFY(grid->model() == nullptr);
    }

    // Writing through ReportWriter first is not enough to view; the report is made again from the
    // screen (see below).
    void aNoticeTypeMissingFromTheDictionaryLeavesAnEmptyLine() {
        setNotice("1800101080011", "15");
        setNotice("1800101080022", "19");
        QCOMPARE(write(QDate(2004, 3, 24), QDate(2004, 3, 25)).outcome, ReportWriter::Outcome::Written);
        f_->form.showScreen();
        f_->w<QCheckBox>("Led")->setChecked(true);
        // The view opens the last report written while the screen is shown.
        f_->click("ButonRaportareDate");
        pickPeriod(QDate(2004, 3, 24), QDate(2004, 3, 25));
        f_->click("ButonValidareDataRaportare");
        f_->click("ButonRaporteaza");
        f_->click("ButonVizualizareDate");
        auto* grid = f_->w<QTableView>("GrilaVizualizare");
        auto* list = f_->w<QListWidget>("ListaAviz");
        for (int r = 0; r < 2; ++r)
            if (grid->model()->index(r, 0).data().toString() == "1800101080011")
                f_->doubleClick(grid, grid->model()->index(r, 6));
        // The list is refilled for each notice, not appended to: still two lines after the second
        // double-click.
        QCOMPARE(list->count(), 2);
        for (int r = 0; r < 2; ++r)
            if (grid->model()->index(r, 0).data().toString() == "1800101080022")
                f_->doubleClick(grid, grid->model()->index(r, 6));
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QStringLiteral("APT PENTRU CATEGORIA B"));
        QCOMPARE(list->item(1)->text(), QString());
    }

    // 27 Mar to 4 Apr has no examinations, so "Raporteaza" shows NoRowsText.
    void reportMessagesOnTheScreen() {
        f_->form.showScreen();
        f_->w<QCheckBox>("Led")->setChecked(true);
        f_->click("ButonRaportareDate");
        pickPeriod(QDate(2004, 3, 27), QDate(2004, 4, 4));
        f_->click("ButonValidareDataRaportare");
        f_->messages.clear();
        f_->click("ButonRaporteaza");
        QCOMPARE(f_->messages.texts(), QStringList{ReportList::NoRowsText});
        // The month's table exists, empty: it can be viewed.
        QVERIFY(enabled("ButonVizualizareDate"));
        // The examination's buttons need a chosen examination; the laboratory's are back.
        QVERIFY(!enabled("ButonAviz"));
        QVERIFY(enabled("ButonRaportareDate"));

        // With the month's table gone the view refuses with CannotOpenText and stays hidden.
        QFile::remove(f_->dir.filePath("RaportL73.db"));
        f_->messages.clear();
        f_->click("ButonVizualizareDate");
        QCOMPARE(f_->messages.texts(), QStringList{PanelVizualizare::CannotOpenText});
        QVERIFY(!shown("PanelVizualizare"));

        // The screen shown again forgets the report.
        f_->form.showScreen();
        QVERIFY(!enabled("ButonVizualizareDate"));
    }

    // Checking the Led box enables the four laboratory buttons and takes away the view, even
    // though it was enabled just before. Unchecking takes all five away.
    void theLedGivesAndTakesTheLaboratorysButtons() {
        f_->form.showScreen();
        auto* led = f_->w<QCheckBox>("Led");
        QCOMPARE(led->text(), QStringLiteral("Activeaza butoane"));
        f_->form.enableButtons({"ButonVizualizareDate"});
        led->setChecked(true);
        for (const char* n : {"ButonRaportareDate", "ButonSalveazaTabele", "ButonEtalonare", "ButonGenerareTeste"})
            QVERIFY2(enabled(n), n);
        QVERIFY(!enabled("ButonVizualizareDate"));
        QVERIFY(!enabled("ButonAviz"));
        led->setChecked(false);
        for (const char* n : {"ButonRaportareDate", "ButonSalveazaTabele", "ButonEtalonare", "ButonGenerareTeste",
                              "ButonVizualizareDate"})
            QVERIFY2(!enabled(n), n);
    }

    // The real calendar dialog. exec blocks until it closes, so each answer is scheduled with a
    // zero timer before the click, and it runs inside exec's loop.
    void theRealCalendarFillsTheBoxes() {
        TDataSistemForma calendar;
        ArchiveReport withCalendar(f_->form, [&calendar]() -> std::optional<QDate> {
            if (calendar.exec() != QDialog::Accepted)
                return std::nullopt;
            return calendar.date();
        });
        auto* panel = withCalendar.panelRaportareDate();
        panel->open();
        QTimer::singleShot(0, &calendar, [&calendar] {
            calendar.findChild<QCalendarWidget*>("Calendar1")->setSelectedDate(QDate(2004, 3, 25));
            QTest::mouseClick(calendar.findChild<QPushButton*>("OkBtn"), Qt::LeftButton);
        });
        // OK accepts the selected date, so the From box gets it.
        QTest::mouseClick(panel->findChild<QPushButton*>("PopupCalBtnFrom"), Qt::LeftButton);
        QCOMPARE(panel->from(), QDate(2004, 3, 25));
        QTimer::singleShot(0, &calendar, [&calendar] {
            QTest::mouseClick(calendar.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        });
        // Cancel makes the source return nullopt: the end stays invalid and the start is
        // unchanged.
        QTest::mouseClick(panel->findChild<QPushButton*>("PopupCalToBtn"), Qt::LeftButton);
        QVERIFY(!panel->to().isValid());
        QCOMPARE(panel->findChild<QLineEdit*>("FromEdit")->text(),
                 QLocale::system().toString(QDate(2004, 3, 25), QLocale::ShortFormat));
    }
};

// Creates the application and runs every private slot as a test, with init and cleanup around
// each.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
