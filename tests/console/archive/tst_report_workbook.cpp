/*
 * Tests the step that turns the last decrypted report's rows into a sorted list table and a
 * spreadsheet workbook, then hands the workbook to an opener. Each test builds a Fixture: a data
 * directory holding four persons in the report table, recorded message boxes, and an opener that
 * records each path it gets and returns a chosen launch result. After ReportWorkbook::run for
 * laboratory "L7", the tests check the list table's rows and the workbook read back as JSON
 * through WorkbookReadBack. They also check the messages and questions, the file modes, and what
 * is left on disk. Data rows cover overwriting an earlier workbook, a missing or spoiled report
 * table, an empty report, the outcomes of the desktop's xdg-open, and folders standing where the
 * files go.
 */
#include "WorkbookReadBack.h"
#include "archive/DesktopOpener.h"
#include "archive/ReportWorkbook.h"
#include "archive/ReportWriter.h"
#include "launch/LaunchProgram.h"
#include "layouts/Layouts.h"
#include "support/SpoiledTable.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// A 60-character name: in the workbook's name column, 27 characters wide, it wraps onto several
// lines and makes its row taller, which dataCells checks.
const QString Name60 = QStringLiteral("CONSTANTINESCU-BRATIANU ALEXANDRU MIHAI GHEORGHE VALENTIN I.");
// Longer than the list table's 30-character ACTIVIT field.
const QString LongActivity = QStringLiteral("0123456789ABCDEFGHIJKLMNOP-RSTU0");

// One report row; an invalid date stands for a row without an examination date, whose field
// Fixture leaves unset.
struct Person {
    QString cnp, name, activity, psychologist, notice;
    QDate date;
};

// Stored out of order; the lists' order is date (a row without one first), psychologist, name.
const QList<Person> Stored = {
    {"2850505123456", "ANDREI MARIA", "B-C", "2", "1", QDate(2004, 3, 25)},
    {"1900909123456", "ZAHARIA DAN", "B", "1", "2", QDate()},
    {"1800101123456", "POPESCU ION", "C", "1", "NIMIC", QDate(2004, 3, 25)},
    {"0123456789012", Name60, LongActivity, "3", "12", QDate(2004, 3, 24)},
};
// Indexes into Stored, in the order the list must hold them. ZAHARIA, without a date, comes first,
// then the 2004-03-24 row (Name60). On 2004-03-25 psychologist "1" (POPESCU) comes before "2"
// (ANDREI).
const QList<int> ListOrder = {1, 3, 2, 0};

// A data directory whose last report holds the persons above, with the opener replaced by one that records.
struct Fixture {
    // Writes every Stored person into the report table under laboratory L7, the code run() passes,
    // so all four rows belong to the listed laboratory.
    Fixture() {
        Table t(dir.path(), Layouts::raportDecriptat().fileName);
        t.open();
        for (const Person& p : Stored) {
            t.append();
            t.setString("CNP", p.cnp);
            t.setString("NumePrenume", p.name);
            t.setString("TipActivitate", p.activity);
            t.setString("CodPsihologi", p.psychologist);
            t.setString("Aviz", p.notice);
            t.setString("Cod_Laborator", "L7");
            // The date stays null for an invalid QDate, so the list must sort and show a row
            // without a date.
            if (p.date.isValid())
                t.setDate("Data_examinarii", p.date);
            t.post();
        }
    }
    // The laboratory code here is the one the title in B2 must carry.
    void run() { ReportWorkbook::run(dir.path(), QStringLiteral("L7")); }
    QString workbook() const { return dir.filePath(ReportWorkbook::FileName); }
    bool listTableExists() const { return QFile::exists(dir.filePath(Layouts::listaRap().fileName)); }

    // Declared first so the directory exists before the constructor body fills it; the members
    // below depend on this order.
    TestDataDir dir{TestDataDir::Content::Installation};
    RecordingMessages messages;
    // Routes every message box to the recorder for the Fixture's lifetime.
    ScopedMessages scopedMessages{messages};
    QStringList opened;
    // The default result reports a started launch, so a normal run says nothing; a test sets
    // another result before run().
    int openResult = LaunchStarted;
    // Replaces the opener while the Fixture lives; the lambda reads openResult only when called,
    // so later changes take effect.
    ReportWorkbook::ScopedOpener scopedOpener{[this](const QString& path) {
        opened << path;
        return openResult;
    }};
};

using WorkbookReadBack::cell;
using WorkbookReadBack::text;

// Flattens a cell's borders into "style color" strings so all four sides compare as one list.
QStringList borders(const QJsonObject& c) {
    QStringList s;
    for (const QJsonValue& b : c["borders"].toArray())
        s << b["style"].toString() + QLatin1Char(' ') + b["color"].toString();
    return s;
}

} // namespace

// Each _data slot supplies the rows for the test slot of the same name that follows it.
class TestReportWorkbook : public QObject {
    Q_OBJECT
private slots:
    void listTable();
    void dataCells();
    void titleHeaderAndPage();
    void overwrite_data();
    void overwrite();
    void nothingToList_data();
    void nothingToList();
    void anEmptyReportReplacesTheList_data();
    void anEmptyReportReplacesTheList();
    void theWorkbookTakesTheDirectorysMode_data();
    void theWorkbookTakesTheDirectorysMode();
    void openerFails();
    void theDesktopCannotOpenIt_data();
    void theDesktopCannotOpenIt();
    void cannotWrite_data();
    void cannotWrite();
};

// The list table must hold one row per person in ListOrder, with NrCrt left null and ACTIVIT cut
// to its 30 characters.
void TestReportWorkbook::listTable() {
    Fixture f;
    f.run();
    // Shows the unexpected texts when the run said anything.
    QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));

    Table t(f.dir.path(), Layouts::listaRap().fileName);
    t.open();
    QCOMPARE(t.recordCount(), Stored.size());
    t.first();
    for (int i : ListOrder) {
        const Person& p = Stored[i];
        QVERIFY(t.value("NrCrt").isNull());
        QCOMPARE(t.asString("NUME"), p.name);
        QCOMPARE(t.asString("CNP"), p.cnp);
        QCOMPARE(t.asString("CODPSIHO"), p.psychologist);
        QCOMPARE(t.asString("ACTIVIT"), p.activity.left(30));
        QCOMPARE(t.value("DATA_EX").isNull(), !p.date.isValid());
        if (p.date.isValid())
            QCOMPARE(t.asDate("DATA_EX"), p.date);
        QCOMPARE(t.asString("AVIZ"), p.notice);
        t.next();
    }
}

void TestReportWorkbook::dataCells() {
    Fixture f;
    f.run();
    // The opener is handed exactly one path, the workbook's.
    QCOMPARE(f.opened, QStringList{f.workbook()});
    QJsonObject book;
    WorkbookReadBack::read(f.workbook(), book);
    // A failed read is recorded by QTest, so comparing against the empty object would only add
    // noise.
    if (QTest::currentTestFailed())
        return;

    // Four title and header rows plus the blank row 1 come before the data, which starts at row 6:
    // four persons give a last row of 9.
    QCOMPARE(book["maxRow"].toInt(), 5 + Stored.size());
    int row = 6;
    for (int i : ListOrder) {
        const Person& p = Stored[i];
        const auto at = [&](char column) { return cell(book, QStringLiteral("%1%2").arg(column).arg(row)); };
        // Row 6 shows "1.", row 9 shows "4.".
        QCOMPARE(text(at('A')), QStringLiteral("%1.").arg(row - 5));
        QCOMPARE(text(at('B')), p.name);
        QCOMPARE(text(at('C')), p.cnp); // a text cell: the leading zero stays, no apostrophe in the value
        QCOMPARE(text(at('D')), p.psychologist);
        QCOMPARE(text(at('E')), p.activity); // whole, though the list table keeps 30 characters
        QCOMPARE(text(at('G')), p.notice);
        const QJsonObject date = at('F');
        if (p.date.isValid()) {
            QCOMPARE(date["value"]["type"].toString(), QStringLiteral("date"));
            QCOMPARE(date["value"]["value"].toString(), p.date.toString(Qt::ISODate));
        } else {
            QVERIFY(date["value"].isNull());
        }
        // The date format is set on the cell even when it holds no value.
        QCOMPARE(date["format"].toString(), QStringLiteral("d/m/yyyy"));
        // A row is as tall as its wrapped name, at least three lines for 60 characters in a column of 27; a
        // short name keeps the default height.
        const QJsonValue height = book["heights"][QString::number(row)];
        // With 15 points a line, three lines need at least 45.
        if (p.name == Name60)
            QVERIFY2(height.toDouble() >= 45, qPrintable(QString::number(height.toDouble())));
        else
            QVERIFY(height.isNull());

        // Column A keeps the default horizontal alignment and the rest are centred; only B, C and
        // F wrap.
        for (char column : QByteArray("ABCDEFG")) {
            const QJsonObject c = at(column);
            const QString where = QStringLiteral("%1%2").arg(column).arg(row);
            QVERIFY2(c["vertical"].toString() == "top", qPrintable(where));
            QVERIFY2(c["horizontal"].toString() == (column == 'A' ? "" : "center"), qPrintable(where));
            QVERIFY2(c["wrap"].toBool() == QByteArray("BCF").contains(column), qPrintable(where));
            QVERIFY2(!c["bold"].toBool(), qPrintable(where));
        }
        ++row;
    }
}

// Checks the merged title in row 2, the yellow captions in row 5, the column widths and the page
// setup.
void TestReportWorkbook::titleHeaderAndPage() {
    Fixture f;
    f.run();
    QJsonObject book;
    WorkbookReadBack::read(f.workbook(), book);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(book["merged"].toArray(), QJsonArray{"B2:G2"});
    const QJsonObject title = cell(book, "B2");
    QCOMPARE(text(title), QStringLiteral("LISTA PERSOANELOR TESTATE  Cod laborator:  L7"));
    QVERIFY(title["bold"].toBool());
    QCOMPARE(title["horizontal"].toString(), QStringLiteral("center"));
    QCOMPARE(title["vertical"].toString(), QStringLiteral("top"));
    QVERIFY(title["wrap"].toBool());

    const QStringList captions = {"Nr. crt",        "Nume prenume", "CNP", "Cod psiholog",
                                  "Tip activitate", "Data ex.",     "Aviz"};
    // Column widths in characters, from A to G.
    const QList<int> widths = {3, 27, 14, 12, 11, 10, 10};
    const QString yellow = QStringLiteral("FFFFFF99");
    for (int i = 0; i < captions.size(); ++i) {
        const QString column(QChar('A' + i));
        const QJsonObject h = cell(book, column + "5");
        QCOMPARE(text(h), captions[i]);
        QVERIFY(h["bold"].toBool());
        QCOMPARE(h["horizontal"].toString(), QStringLiteral("center"));
        QCOMPARE(h["vertical"].toString(), QStringLiteral("center"));
        QCOMPARE(h["wrap"].toBool(), !QStringList({"D", "E"}).contains(column));
        QCOMPARE(h["fill"].toString(), QStringLiteral("solid"));
        QCOMPARE(h["fillColor"].toString(), yellow);
        QCOMPARE(borders(h), QStringList(4, "medium " + yellow));
        // The file holds the width in characters plus the cell padding: 5 pixels at 7 pixels a digit.
        const double stored = book["widths"][column].toDouble();
        // For the name column: 27 + 5/7 ≈ 27.714.
        QVERIFY2(qAbs(stored - (widths[i] + 5.0 / 7.0)) < 0.01, qPrintable(column + QString::number(stored)));
    }

    QCOMPARE(book["heights"][QStringLiteral("5")].toDouble(), 30.0); // "Nr. crt" takes two lines in its narrow column

    QCOMPARE(book["paperSize"].toInt(), 9);
    QCOMPARE(book["orientation"].toString(), QStringLiteral("portrait"));
    QVERIFY(book["centredHorizontally"].toBool());
    QCOMPARE(book["marginLeft"].toDouble(), 0.354330708661417);
    QCOMPARE(book["marginRight"].toDouble(), 0.354330708661417);
    // The header row, not the second person's row, is repeated on every printed page.
    QCOMPARE(book["printTitleRows"].toString(), QStringLiteral("$5:$5"));
}

// The answer given to the question about overwriting the existing workbook.
void TestReportWorkbook::overwrite_data() {
    QTest::addColumn<bool>("answer");
    QTest::newRow("Da replaces it") << true;
    QTest::newRow("Nu leaves it") << false;
}

// With Nu nothing follows the question: no list table is written and nothing is opened, so the
// question comes before either.
void TestReportWorkbook::overwrite() {
    QFETCH(bool, answer);
    Fixture f;
    {
        QFile old(f.workbook());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an older workbook");
    }
    // Queues the answer for the next question only.
    f.messages.answerNext(answer);
    f.run();

    QCOMPARE(f.messages.questions(), QStringList{"Fisierul exista! Scrieti peste el?"});
    QCOMPARE(f.messages.count(), 1);
    QFile now(f.workbook());
    QVERIFY(now.open(QIODevice::ReadOnly));
    // Da replaces the contents; Nu leaves the older bytes as they were.
    QCOMPARE(now.readAll() == "an older workbook", !answer);
    QCOMPARE(f.opened.size(), answer ? 1 : 0);
    QCOMPARE(f.listTableExists(), answer);
}

void TestReportWorkbook::nothingToList_data() {
    QTest::addColumn<QString>("copy"); // what happens to RaportDecriptat.db
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << "remove"
                             << "Nu pot deschide tabelul RaportDecriptat.db";
    QTest::newRow("unreadable") << "spoil"
                                << "Nu pot deschide tabelul RaportDecriptat.db";
}

// Without a readable report table the run says one thing and writes and opens nothing.
void TestReportWorkbook::nothingToList() {
    QFETCH(QString, copy);
    QFETCH(QString, message);
    Fixture f;
    const QString table = Layouts::raportDecriptat().fileName;
    // Either the table file is deleted or its contents are spoiled, and both give the same
    // message.
    if (copy == "remove")
        QVERIFY(QFile::remove(f.dir.filePath(table)));
    else
        QVERIFY(spoilTable(f.dir.path(), table));
    f.run();

    QCOMPARE(f.messages.texts(), QStringList{message});
    QVERIFY(!QFile::exists(f.workbook()));
    QVERIFY(!f.listTableExists());
    QVERIFY(f.opened.isEmpty());
}

void TestReportWorkbook::anEmptyReportReplacesTheList_data() {
    QTest::addColumn<bool>("earlierList");
    QTest::addColumn<bool>("answer"); // to replacing the earlier workbook
    QTest::newRow("no earlier list") << false << false;
    QTest::newRow("an earlier list, Da replaces it") << true << true;
    QTest::newRow("an earlier list, Nu keeps it") << true << false;
}

// A period without examinations: the list of an earlier report must not stand as this report's.
void TestReportWorkbook::anEmptyReportReplacesTheList() {
    QFETCH(bool, earlierList);
    QFETCH(bool, answer);
    Fixture f;
    QByteArray earlier;
    if (earlierList) {
        // The first run produces the earlier workbook and list from the four stored persons.
        f.run();
        QFile book(f.workbook());
        QVERIFY(book.open(QIODevice::ReadOnly));
        earlier = book.readAll();
    }
    // "Raporteaza" on a period without examinations.
    QCOMPARE(ReportWriter::write(f.dir.path(), "L7", QDate(2010, 1, 1), QDate(2010, 1, 31)).outcome,
             ReportWriter::Outcome::NoRows);
    // Clears what the first run recorded, so only the second run's messages and openings are
    // compared.
    f.messages.clear();
    f.opened.clear();
    f.messages.answerNext(answer);
    f.run();

    // The no-rows message comes before the overwrite question, which is asked only when a workbook
    // exists.
    QStringList said{ReportList::NoRowsText};
    if (earlierList)
        said << ReportWorkbook::OverwriteText;
    QCOMPARE(f.messages.texts(), said);
    QVERIFY(f.opened.isEmpty()); // an empty list is not worth opening
    // For example, earlierList true and answer false gives replaced false, so four rows remain.
    const bool replaced = !earlierList || answer;
    Table list(f.dir.path(), Layouts::listaRap().fileName);
    list.open();
    QCOMPARE(list.recordCount(), replaced ? 0 : Stored.size());
    if (!replaced) {
        QFile book(f.workbook());
        QVERIFY(book.open(QIODevice::ReadOnly));
        QCOMPARE(book.readAll(), earlier);
        return;
    }
    QJsonObject book;
    WorkbookReadBack::read(f.workbook(), book);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(text(cell(book, "B2")), QStringLiteral("LISTA PERSOANELOR TESTATE  Cod laborator:  L7"));
    QCOMPARE(text(cell(book, "B5")), QStringLiteral("Nume prenume"));
    // Only the title and caption rows remain, the last being row 5.
    QCOMPARE(book["maxRow"].toInt(), 5);
}

// The file name that exists before the run; an empty name means nothing is there.
void TestReportWorkbook::theWorkbookTakesTheDirectorysMode_data() {
    QTest::addColumn<QString>("before"); // what stands in the workbook's place, made readable by everybody
    QTest::newRow("no workbook yet") << "";
    QTest::newRow("an older workbook") << "ListaRap.xlsx";
    QTest::newRow("a half-made one left behind") << "ListaRap.xlsx.part";
}

// Whatever the umask, the list takes the data directory's access: a 0750 directory gives 0640 files.
void TestReportWorkbook::theWorkbookTakesTheDirectorysMode() {
    // A 0750 directory and a umask of 0 would leave new files with wider modes, so the 0640 result
    // comes from the directory.
    QFETCH(QString, before);
    Fixture f;
    QVERIFY(QFile::setPermissions(f.dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ExeGroup));
    // umask(0) returns the previous mask, which the guard restores when the test ends.
    const auto restoreMask = qScopeGuard([previous = ::umask(0)] { ::umask(previous); });
    if (!before.isEmpty()) {
        QFile old(f.dir.filePath(before));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        // An older file set to 0666 shows that the mode is reset on replacement, not kept.
        QVERIFY(::chmod(QFile::encodeName(old.fileName()).constData(), 0666) == 0);
    }
    // Da answers the overwrite question in the rows where an older workbook exists.
    f.messages.setDefaultAnswer(true);
    f.run();

    QCOMPARE(f.opened, QStringList{f.workbook()});
    for (const QString& file : {ReportWorkbook::FileName, Layouts::listaRap().fileName}) {
        struct stat st {};
        QVERIFY(::stat(QFile::encodeName(f.dir.filePath(file)).constData(), &st) == 0);
        QVERIFY2((st.st_mode & 07777) == 0640, qPrintable(file + QString::number(st.st_mode & 07777, 8)));
    }
    // The Files filter leaves only the workbook, so the ".part" file must be gone.
    QCOMPARE(QDir(f.dir.path()).entryList({"ListaRap.xlsx*"}, QDir::Files), QStringList{ReportWorkbook::FileName});
}

// A launch that finds no application still leaves the written workbook, and the user is told where
// it is.
void TestReportWorkbook::openerFails() {
    Fixture f;
    f.openResult = LaunchNoAssociation;
    f.run();

    QCOMPARE(f.opened, QStringList{f.workbook()});
    QCOMPARE(f.messages.texts(),
             QStringList{QStringLiteral("Registrul a fost scris in %1; deschideti-l cu un program de calcul tabelar.")
                             .arg(f.workbook())});
    QVERIFY(QFileInfo(f.workbook()).size() > 0);
}

// The desktop's opener, as the program uses it, given an xdg-open of the test's own: xdg-open starts, and only its end
// tells whether an application took the workbook.
void TestReportWorkbook::theDesktopCannotOpenIt_data() {
    QTest::addColumn<QString>("xdgOpen"); // the script's body; empty: there is no xdg-open at all
    QTest::addColumn<bool>("told");
    QTest::newRow("an application takes it") << "exit 0" << false;
    QTest::newRow("no application for spreadsheets") << "exit 3" << true;
    QTest::newRow("the application fails") << "exit 4" << true;
    QTest::newRow("xdg-open killed") << "kill -9 $$" << true;
    QTest::newRow("no xdg-open") << "" << true;
}

// Puts the real desktop opener over the Fixture's recording one for this test; the fake xdg-open
// writes its first argument to "opened" and then runs the row's body.
void TestReportWorkbook::theDesktopCannotOpenIt() {
    QFETCH(QString, xdgOpen);
    QFETCH(bool, told);
    Fixture f;
    ReportWorkbook::ScopedOpener desktop{&ReportWorkbook::openWithDesktop};
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QString opened = bin.filePath("opened");
    if (!xdgOpen.isEmpty()) {
        QFile script(bin.filePath("xdg-open"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // printf '%s' writes the path without reading escapes in it; the file shows what xdg-open
        // was given.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(opened, xdgOpen).toUtf8());
        script.close();
        QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    // PATH holds only the temporary folder, so the "no xdg-open" row finds no program; the guard
    // restores the old PATH.
    const QByteArray path = qgetenv("PATH");
    const auto restorePath = qScopeGuard([path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(bin.path()));
    f.run();
    // The message depends on how xdg-open ends, so the test waits until no launched process is
    // still running.
    QTRY_COMPARE(DesktopOpener::running(), 0);

    if (!xdgOpen.isEmpty()) {
        QFile given(opened);
        QVERIFY(given.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(given.readAll()), f.workbook());
    }
    const QStringList expected{
        QStringLiteral("Registrul a fost scris in %1; deschideti-l cu un program de calcul tabelar.")
            .arg(f.workbook())};
    // Only an exit of 0 stays silent; other exits, a kill and a missing program all bring the
    // message.
    QCOMPARE(f.messages.texts(), told ? expected : QStringList());
    QVERIFY(QFileInfo(f.workbook()).size() > 0);
}

void TestReportWorkbook::cannotWrite_data() {
    QTest::addColumn<QString>("inTheWay");
    QTest::newRow("a folder where the list table goes") << "ListaRap.dbf";
    QTest::newRow("a folder where the workbook goes") << "ListaRap.xlsx";
}

// Run as root, a read-only folder would not stop the writes: a folder in the way does.
void TestReportWorkbook::cannotWrite() {
    // A folder, with a file inside, stands where the list table or the workbook must be written.
    QFETCH(QString, inTheWay);
    Fixture f;
    QVERIFY(QDir(f.dir.path()).mkpath(inTheWay + "/kept"));
    // A folder at the workbook's name brings the overwrite question; Da lets the run go on to the
    // write that fails.
    if (inTheWay == "ListaRap.xlsx")
        f.messages.answerNext(true);
    f.run();

    const QString expected = inTheWay == "ListaRap.dbf" ? QStringLiteral("Nu pot scrie tabelul ListaRap.dbf")
                                                        : QStringLiteral("Nu pot scrie registrul ") + f.workbook();
    // Only the last message is checked, since the workbook case first records the question.
    QCOMPARE(f.messages.last().text, expected);
    QCOMPARE(f.messages.last().kind, Messages::Kind::Error);
    QVERIFY(f.opened.isEmpty());
    QVERIFY(!QFileInfo(f.workbook()).isFile());
    // Nothing half-made is left beside the workbook.
    QCOMPARE(QDir(f.dir.path()).entryList({"ListaRap.xlsx*"}, QDir::Files), QStringList());
}

// Runs every private slot, each with the rows from its _data slot.
QTEST_MAIN(TestReportWorkbook)
#include "tst_report_workbook.moc"
