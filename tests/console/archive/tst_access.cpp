/*
 * Drives the archive screen's password features end to end through its widgets. These cover
 * changing the stored password across the dialog's captions, an encoded old-style line being
 * replaced by a hash, a failed write, and a missing or empty password file. The rest delete a
 * person's examinations from every table and report file. init gives each test function, and each
 * data row, a fresh ArchiveFixture, and cleanup drops it, so no directory or widget state crosses
 * tests. fillArchive builds a known set of rows; expectNothingDeleted and expectEneAnaGone check
 * the states before and after by counting rows with SQL. The failure cases damage one file, run
 * the deletion, restore the file and run it again.
 */
#include "ArchiveFixture.h"
#include "WorkbookReadBack.h"
#include "archive/ReportWorkbook.h"
#include "archive/ReportWriter.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "launch/LaunchProgram.h"
#include "support/SpoiledTable.h"
#include "tables/Query.h"
#include "trials/TrialFile.h"

#include <QFile>
#include <QLineEdit>

// What the access password guards: changing it, and deleting a person from every table.
class TestAccess : public QObject {
    Q_OBJECT

    std::unique_ptr<ArchiveFixture> f_;
    // The code shared by every examination under both names; the other person uses a different
    // code throughout.
    const QString cnp = QStringLiteral("2800101123456");
    // d1 is also the other person's examination date, so the March 2023 report holds two people.
    const QDate d1{2023, 3, 5}, d2{2024, 6, 17}, d3{2025, 1, 9}, married{2025, 8, 1};

    // Yields "?" when the file has no first line, so a missing line never equals a stored one.
    QByteArray storedLine() { return PasswordFile::firstLine(f_->dir.path()).value_or("?"); }
    // Replaces the whole file with one CRLF-ended line. A failed open returns only from this
    // helper.
    void writeLine(const QByteArray& line) {
        QFile file(PasswordFile::path(f_->dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line + "\r\n");
    }
    QWidget* dlg() { return &f_->passwordDlg; }
    // Every stage of the dialog reads this one field whatever its caption asks, so old, new and
    // confirmation passwords are all typed here.
    void typeOld(const QString& text) { f_->type(dlg(), "VecheaParola", text); }

    // Rows of this code in a table file.
    int rows(const QString& file, const QString& where, const QVariantList& params) {
        // The table name and the condition are spliced into the SQL text; only values go through
        // parameters, bound by position in list order.
        Query q(f_->dir.path(),
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(TableFiles::baseName(file), where));
        for (int i = 0; i < params.size(); ++i)
            q.setParam(i, params[i]);
        q.open();
        return int(q.asInteger(0));
    }
    int rowsOf(const QString& file, const QString& code) { return rows(file, "CNP = :c", {code}); }

    // Gives one examination a row in each result table. Plover.dbf gets name and code, PROBA.dbf a
    // single score, PERS.dbf name and date only, and PERSProfil.db code and date. The manual and
    // personality tables must exist first, which fillArchive arranges.
    void addResultRows(const QString& code, const QString& name, const QDate& date) {
        for (const QString& file : {QStringLiteral("B2.db"), QStringLiteral("CoefB2.db")}) {
            Table t(f_->dir.path(), file);
            t.open();
            t.append();
            t.setString("CNP", code);
            t.setDate("Data_ex", date);
            t.setFloat("T1", 2);
            t.post();
        }
        Table d(f_->dir.path(), "Plover.dbf");
        d.open();
        d.append();
        d.setString("NUMEPRENUM", name);
        d.setString("CNP", code);
        d.setDate("DATAEX", date);
        d.post();
        f_->addManualRow("PROBA", code, date, {1.5});
        // The personality test keeps the name and the date, no code.
        Table pers(f_->dir.path(), "PERS.dbf");
        pers.open();
        pers.append();
        pers.setString("NUMEPRENUM", name);
        pers.setDate("DATAEX", date);
        pers.post();
        Table p(f_->dir.path(), "PERSProfil.db");
        p.open();
        p.append();
        p.setString("CNP", code);
        p.setDate("Data_ex", date);
        p.post();
    }

    // ENE ANA examined three times; the same code later under her married name; another person beside them.
    void fillArchive() {
        // The manual test's name and table and the two personality tables are made before any
        // rows, since addResultRows writes into them.
        f_->setManualNames({"PROBA"});
        f_->createManualTable("PROBA", {floatField("SCOR")});
        TableFiles::create(f_->dir.path(), "PERSProfil.db",
                           {textField("CNP", 13), dateField("Data_ex"), floatField("S1")});
        TableFiles::create(f_->dir.path(), "PERS.dbf",
                           {textField("NUMEPRENUM", 60), dateField("DATANASTER"), dateField("DATAEX")});
        // This gives five examinations in PilotSoferi.db: four under cnp (three under the first
        // name, one under the married name) and one under the other code.
        for (const QDate& d : {d1, d2, d3}) {
            f_->addExam(cnp, "ENE ANA", d, {"Man1"});
            addResultRows(cnp, "ENE ANA", d);
        }
        f_->addExam(cnp, "POP ANA", married, {"Man1"});
        addResultRows(cnp, "POP ANA", married);
        f_->addExam("1700101123456", "IONESCU DAN", d1, {"Man1"});
        addResultRows("1700101123456", "IONESCU DAN", d1);
        // The serial table holds a single row, for the first name, so deleting that name should
        // empty it.
        TableFiles::create(f_->dir.path(), "SerieSoferi.db", Layouts::serieSoferi().fields);
        Table s(f_->dir.path(), "SerieSoferi.db");
        s.open();
        s.append();
        s.setString("CNP", cnp);
        s.setString("NumePrenume", "ENE ANA");
        s.post();
    }

    // The laboratory's code, which names the month's report tables and heads the workbook.
    QString lab() const {
        // The code is the first column of the table's first record.
        Table t(f_->dir.path(), "CodLaborator.db");
        t.open();
        t.first();
        return t.asString(0);
    }
    QString monthReport(int month) const { return Layouts::reportFileName(lab(), month); }

    // The activity report's files as the archive screen's buttons make them: March 2023 (ENE ANA and IONESCU DAN),
    // then 2023 to 2025 (every examination, also POP ANA's), whose copy, Excel list table and workbook stay.
    void writeReports() {
        QCOMPARE(ReportWriter::write(f_->dir.path(), lab(), QDate(2023, 3, 1), QDate(2023, 3, 31)).rows, 2);
        QCOMPARE(ReportWriter::write(f_->dir.path(), lab(), QDate(2023, 1, 1), QDate(2025, 12, 31)).rows, 5);
        // For this scope the opener reports a started launch, so building the workbook opens no
        // program. The messages raised on the way are then cleared so each test starts from an
        // empty log.
        ReportWorkbook::ScopedOpener opener([](const QString&) { return LaunchStarted; });
        ReportWorkbook::run(f_->dir.path(), lab());
        QVERIFY(QFile::exists(f_->dir.filePath(ReportWorkbook::FileName)));
        f_->messages.clear();
    }
    QStringList reportFiles() const {
        // March comes first on purpose: deletingAPersonFromTheReportFiles skips it with mid(1), as
        // it is the one file without the married name.
        return {monthReport(3), monthReport(1), Layouts::raportDecriptat().fileName, Layouts::listaRap().fileName};
    }
    // The names a report table holds, sorted.
    QStringList reportNames(const QString& file) {
        Table t(f_->dir.path(), file);
        t.open();
        QStringList names;
        for (t.first(); !t.eof(); t.next())
            names << t.asString(file == Layouts::listaRap().fileName ? "NUME" : "NumePrenume");
        names.sort();
        return names;
    }
    QStringList workbookNames() {
        QJsonObject book;
        WorkbookReadBack::read(f_->dir.filePath(ReportWorkbook::FileName), book);
        QStringList names;
        // Data rows start at row 6 and run to the last used row, with the name in column B.
        for (int row = 6; row <= book["maxRow"].toInt(); ++row)
            names << WorkbookReadBack::text(WorkbookReadBack::cell(book, QStringLiteral("B%1").arg(row)));
        return names;
    }

    // ENE ANA gone from every table and report file; POP ANA (the same code) and IONESCU DAN kept.
    void expectEneAnaGone() {
        // No row keeps both the code and the first name, while exactly one row of the code, the
        // married examination, is left.
        QCOMPARE(rows("PilotSoferi.db", "CNP = :c AND NumePrenume = :n", {cnp, "ENE ANA"}), 0);
        QCOMPARE(rowsOf("PilotSoferi.db", cnp), 1);
        // In each code-keyed table one row of cnp remains, and the other person's single row is
        // untouched.
        for (const char* file : {"TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"}) {
            QCOMPARE(rowsOf(file, cnp), 1);
            QCOMPARE(rowsOf(file, "1700101123456"), 1);
        }
        QCOMPARE(rows("Plover.dbf", "NUMEPRENUM = :n", {"POP ANA"}), 1);
        // PERS.dbf holds no code, so here the deletion can only go by name: 0 rows of the first
        // name, 2 others left.
        QCOMPARE(rows("PERS.dbf", "NUMEPRENUM = :n", {"ENE ANA"}), 0);
        QCOMPARE(rows("PERS.dbf", "NUMEPRENUM <> :n", {"ENE ANA"}), 2);
        // The serial table is left empty, as its only row belonged to the deleted name.
        QCOMPARE(rows("SerieSoferi.db", "1 = 1", {}), 0);
        QCOMPARE(f_->names(), (QStringList{"IONESCU DAN", "POP ANA"}));
    }

    // The delete button acts on the name just chosen in the list.
    void openDeletion() {
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        f_->click("ButonStergeFisa");
    }
    // The confirmation dialog works in two stages in one window: the password first, then name and
    // code, each sent with ButonConfirma.
    void confirmDeletion(const QString& password, const QString& name, const QString& code) {
        f_->type(&f_->form2, "Parola", password);
        f_->click(&f_->form2, "ButonConfirma");
        f_->type(&f_->form2, "NumePrenume", name);
        f_->type(&f_->form2, "EditCNP", code);
        f_->click(&f_->form2, "ButonConfirma");
    }
    // Everything of the code as it stood after fillArchive: 4 examinations of the code, 1 of the other person.
    void expectNothingDeleted() {
        // 4, not 3, because the married-name examination shares the code.
        QCOMPARE(rowsOf("PilotSoferi.db", cnp), 4);
        for (const char* file : {"TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"})
            QCOMPARE(rowsOf(file, cnp), 4);
        QCOMPARE(rowsOf("SerieSoferi.db", cnp), 1);
    }

private slots:
    // QTest calls init before every function and every data row, so each starts from a fresh
    // directory and fresh widgets.
    void init() {
        f_ = std::make_unique<ArchiveFixture>();
        QVERIFY(f_->dir.isValid());
    }
    void cleanup() { f_.reset(); }

    void changingThePassword() {
        f_->form.showScreen();
        f_->click("ColorButton2");
        QVERIFY(dlg()->isVisible());
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti vechea parola"));
        QVERIFY(!f_->button("ColorButton2")->isHidden());
        // At the first stage only confirm works; change stays disabled until the old password is
        // accepted.
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonSchimba")->isEnabled());
        QCOMPARE(f_->w<QLineEdit>(dlg(), "VecheaParola")->echoMode(), QLineEdit::Password);

        typeOld("TEST"); // another letter case
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu ati introdus parola corecta!"));
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti vechea parola"));
        // A refused old password empties the field and keeps the dialog at its first caption.
        QVERIFY(f_->w<QLineEdit>(dlg(), "VecheaParola")->text().isEmpty());

        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        // From here on the roles swap: confirm is disabled and change moves through the remaining
        // captions.
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonConfirma")->isEnabled());
        typeOld("");
        f_->click(dlg(), "ButonSchimba"); // an empty password is not taken
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Confirmati parola noua"));
        // A confirmation that differs only in letter case is refused. The dialog closes and the
        // file still matches the old password.
        typeOld("nou1");
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu ati confirmat parola nou introdusa"));
        QVERIFY(!dlg()->isVisible());
        QVERIFY(PasswordFile::matches(storedLine(), "test"));

        f_->messages.clear();
        // Reopening starts again at the old-password caption, so the whole sequence is repeated.
        f_->click("ColorButton2");
        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        QVERIFY(!dlg()->isVisible());
        QCOMPARE(f_->messages.texts(), QStringList{"Parola a fost schimbata"});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Information);
        // The new line is a hash that matches the new password and no longer the old one.
        QVERIFY(PasswordHash::isHash(QString::fromLatin1(storedLine())));
        QVERIFY(PasswordFile::matches(storedLine(), "Nou1"));
        QVERIFY(!PasswordFile::matches(storedLine(), "test"));

        // Cancelling keeps the file as it is, and changes nothing to tell.
        const QByteArray before = storedLine();
        f_->messages.clear();
        f_->click("ColorButton2");
        f_->click(dlg(), "ButonRenunta");
        QVERIFY(!dlg()->isVisible());
        QCOMPARE(storedLine(), before);
        QVERIFY2(f_->messages.isEmpty(), qPrintable(f_->messages.texts().join('|')));
    }

    void aLegacyLineWorksUntilReplaced() {
        // A line in the encoded old form is accepted as the old password, and the change writes a
        // hash in its place.
        writeLine(PasswordFile::encodeLine("Vechi"));
        f_->form.showScreen();
        f_->click("ColorButton2");
        typeOld("Vechi");
        f_->click(dlg(), "ButonConfirma");
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti noua parola"));
        typeOld("Alta");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Alta");
        f_->click(dlg(), "ButonSchimba");
        QVERIFY(PasswordHash::isHash(QString::fromLatin1(storedLine())));
        QVERIFY(PasswordFile::matches(storedLine(), "Alta"));
        QCOMPARE(f_->messages.texts(), QStringList{"Parola a fost schimbata"});
    }

    void aFailedWriteKeepsTheOldPassword() {
        f_->form.showScreen();
        f_->click("ColorButton2");
        typeOld("test");
        f_->click(dlg(), "ButonConfirma");
        typeOld("Nou1");
        f_->click(dlg(), "ButonSchimba");
        typeOld("Nou1");
        // A directory in the file's place cannot be replaced, whoever runs the program.
        const QString path = PasswordFile::path(f_->dir.path());
        // The real file is moved aside and a directory with a child is made at its path, so the
        // write fails while the original waits to be put back.
        QVERIFY(QFile::rename(path, path + ".keep"));
        QVERIFY(QDir().mkpath(path + "/x"));
        f_->click(dlg(), "ButonSchimba");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Parola noua nu a putut fi scrisa in fisierul cu parola!"));
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(QFile::rename(path + ".keep", path));
        // Once restored, the file still matches the old password: the failed change left nothing
        // behind.
        QVERIFY(PasswordFile::matches(storedLine(), "test"));
    }

    void withoutAPasswordFile() {
        QVERIFY(QFile::remove(PasswordFile::path(f_->dir.path())));
        // Without the file, deletion is refused before its dialog opens. The password dialog opens
        // at a one-stage caption where change does nothing, and cancelling reports the missing
        // file again.
        f_->addExam(cnp, "ENE ANA", d1);
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        f_->click("ButonStergeFisa");
        QCOMPARE(
            f_->messages.last().text,
            QStringLiteral("Nu aveti fisierul cu  parola si fara aceasta nu veti putea face operatia de stergere"));
        QVERIFY(!f_->form2.isVisible());

        f_->click("ColorButton2");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu aveti parola; introduceti o parola"));
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti  parola"));
        QVERIFY(!f_->w<QPushButton>(dlg(), "ButonConfirma")->isEnabled());
        typeOld("noua");
        f_->click(dlg(), "ButonSchimba"); // nothing under this caption
        QCOMPARE(dlg()->windowTitle(), QStringLiteral("Introduceti  parola"));
        f_->click(dlg(), "ButonRenunta");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Nu aveti fiserul cu parola!!!"));
        QVERIFY(!PasswordFile::exists(f_->dir.path())); // the console never makes the file
    }

    void anEmptyFirstLineIsAltered() {
        // A present but empty first line counts as altered; both buttons report it, and neither
        // dialog opens.
        writeLine("");
        f_->addExam(cnp, "ENE ANA", d1);
        f_->form.showScreen();
        f_->chooseName("ENE ANA");
        for (const char* b : {"ButonStergeFisa", "ColorButton2"}) {
            f_->messages.clear();
            f_->click(b);
            QCOMPARE(f_->messages.last().text, QStringLiteral("Fisierul cu parola este alterat"));
        }
        QVERIFY(!f_->form2.isVisible() && !dlg()->isVisible());
    }

    void deletingAPersonFromEveryTable() {
        fillArchive();
        // A trial file of the other person on d1, to show which deletion removes trial files.
        const QString trial = TrialFile::path(f_->dir.path(), "1700101123456", d1, "TR");
        QVERIFY(TrialFile::write(f_->dir.path(), "1700101123456", d1, "TR", {}));
        openDeletion();
        QVERIFY(f_->form2.isVisible());
        QCOMPARE(f_->form2.windowTitle(), QStringLiteral("Introduceti  parola"));
        // The dialog runs a timer from the moment it opens; a refused password stops it along with
        // closing the dialog.
        QVERIFY(f_->form2.timerActive());
        QVERIFY(!f_->w(&f_->form2, "NumePrenume")->isVisible());

        // Letter case counts, so "Test" is refused. The dialog closes, and the deletion has to be
        // started again from the screen.
        f_->type(&f_->form2, "Parola", "Test");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->messages.last().text,
                 QStringLiteral("Nu aceasta este parola, deci nu veti putea sterge nici-o fisa!"));
        QVERIFY(!f_->form2.isVisible() && !f_->form2.timerActive());
        expectNothingDeleted();

        f_->click("ButonStergeFisa");
        f_->type(&f_->form2, "Parola", "test");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->form2.windowTitle(), QStringLiteral("Introduceti numele, prenumele si codul numeric personal"));
        QVERIFY(f_->w(&f_->form2, "Label2")->isVisible());
        f_->type(&f_->form2, "NumePrenume", "ene ana"); // upper-cased as typed
        // A code differing in its last digit is refused. The dialog stays open for another try,
        // and nothing is deleted.
        f_->type(&f_->form2, "EditCNP", "2800101123457");
        f_->click(&f_->form2, "ButonConfirma");
        QCOMPARE(f_->messages.last().text, QStringLiteral("Verificati numele, prenumele si codul numeric personal"));
        QVERIFY(f_->form2.isVisible());
        expectNothingDeleted();

        f_->messages.clear();
        // Only the code is retyped; the name field keeps what was typed before.
        f_->type(&f_->form2, "EditCNP", cnp);
        f_->click(&f_->form2, "ButonConfirma");
        QVERIFY(!f_->form2.isVisible() && !f_->form2.timerActive());
        QCOMPARE(f_->messages.texts(), QStringList{"Persoana a fost stearsa din arhiva"});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Information);

        // ENE ANA's three examinations are gone; POP ANA keeps hers, the other person keeps everything.
        expectEneAnaGone();
        QVERIFY(!f_->button("ButonStergeFisa")->isEnabled());
        // The first deletion leaves the other person's trial file, since only that person's own
        // deletion takes it.
        QVERIFY(QFile::exists(trial));

        // The other person: no other name holds the code, so the trial files go too.
        f_->chooseName("IONESCU DAN");
        f_->click("ButonStergeFisa");
        confirmDeletion("test", "IONESCU DAN", "1700101123456");
        for (const char* file :
             {"PilotSoferi.db", "TestEfSoferi.db", "B2.db", "CoefB2.db", "Plover.dbf", "PROBA.dbf", "PERSProfil.db"})
            QCOMPARE(rowsOf(file, "1700101123456"), 0);
        QVERIFY(!QFile::exists(trial));
        QCOMPARE(f_->names(), QStringList{"POP ANA"});
    }

    // The report's files name the person too: every month's table, the copy, the Excel list's table and the
    // workbook lose the person's rows and keep the others'.
    void deletingAPersonFromTheReportFiles() {
        fillArchive();
        writeReports();
        QCOMPARE(reportNames(monthReport(3)), (QStringList{"ENE ANA", "IONESCU DAN"}));
        // One workbook row per examination: d1's two, then d2, d3 and the married date.
        QCOMPARE(workbookNames(), (QStringList{"ENE ANA", "IONESCU DAN", "ENE ANA", "ENE ANA", "POP ANA"}));
        openDeletion();
        confirmDeletion("test", "ENE ANA", cnp);
        QCOMPARE(f_->messages.texts(), QStringList{"Persoana a fost stearsa din arhiva"});

        expectEneAnaGone();
        QCOMPARE(reportNames(monthReport(3)), QStringList{"IONESCU DAN"});
        // mid(1) skips the March table; the other report files came from the whole range and so
        // also held the married name.
        for (const QString& file : reportFiles().mid(1))
            QCOMPARE(reportNames(file), (QStringList{"IONESCU DAN", "POP ANA"}));
        // Deleted rows are overwritten, not left in the files' free space.
        for (const QString& file : reportFiles()) {
            QFile raw(f_->dir.filePath(file));
            QVERIFY(raw.open(QIODevice::ReadOnly));
            QVERIFY2(!raw.readAll().contains("ENE ANA"), qPrintable(file));
        }
        QJsonObject book;
        WorkbookReadBack::read(f_->dir.filePath(ReportWorkbook::FileName), book);
        // read reports its failures through QVERIFY inside its own function, so the test stops
        // here instead of checking an empty object.
        if (QTest::currentTestFailed())
            return;
        // Two data rows remain, numbered in column A from 1: row 6 gives "1." and row 7 gives
        // "2.".
        QCOMPARE(book["maxRow"].toInt(), 7);
        // The title cell is the title text followed by the laboratory's code.
        QCOMPARE(WorkbookReadBack::text(WorkbookReadBack::cell(book, "B2")), ReportWorkbook::TitleText + lab());
        for (int row : {6, 7}) {
            const auto at = [&](char column) {
                return WorkbookReadBack::text(
                    WorkbookReadBack::cell(book, QStringLiteral("%1%2").arg(column).arg(row)));
            };
            QCOMPARE(at('A'), QStringLiteral("%1.").arg(row - 5));
            QCOMPARE(at('B'), row == 6 ? QStringLiteral("IONESCU DAN") : QStringLiteral("POP ANA"));
            QCOMPARE(at('C'), row == 6 ? QStringLiteral("1700101123456") : cnp);
        }
    }

    // A table the deletion cannot empty stops it, named, before the archive lets the person go; once the table is put
    // right, the deletion runs again to its end.
    void aTableThatFailsStopsTheDeletion_data() {
        // Each row names a file and how it is broken: spoil makes it no database, tree damages its
        // tree, index hides the person's rows from its CNP index, and folder puts a directory in
        // its place. "month" stands for the range's report table.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("fault");
        QTest::newRow("not a database") << "CoefC6.db"
                                        << "spoil";
        QTest::newRow("damaged tree") << "B2.db"
                                      << "tree";
        QTest::newRow("index without the person's rows") << "Plover.dbf"
                                                         << "index";
        QTest::newRow("folder in the table's place") << "Plover.dbf"
                                                     << "folder";
        QTest::newRow("archive's index without the person's rows") << "PilotSoferi.db"
                                                                   << "index";
        QTest::newRow("month's report table not a database") << "month"
                                                             << "spoil";
        QTest::newRow("month's report table, damaged tree") << "month"
                                                            << "tree";
        QTest::newRow("report copy's index without the person's rows") << "RaportDecriptat.db"
                                                                       << "index";
        QTest::newRow("folder where the Excel list table goes") << "ListaRap.dbf"
                                                                << "folder";
    }

    void aTableThatFailsStopsTheDeletion() {
        QFETCH(QString, file);
        QFETCH(QString, fault);
        fillArchive();
        writeReports();
        // "month" can only be resolved here, since the laboratory's code is read from this test's
        // directory.
        if (file == "month")
            file = monthReport(1);
        const QString path = f_->dir.filePath(file);
        const QString kept = path + ".kept";
        // An intact copy is kept beside the file so that it can be restored for the second run.
        QVERIFY(QFile::copy(path, kept));
        if (fault == "spoil")
            QVERIFY(spoilTable(f_->dir.path(), file));
        else if (fault == "tree")
            QVERIFY(damageTableTree(f_->dir.path(), file));
        else if (fault == "index")
            QVERIFY(hideRowsFromIndex(f_->dir.path(), file, "CNP", cnp));
        else
            QVERIFY(QFile::remove(path) && QDir().mkpath(path + "/x"));
        // Yields an empty array when the path cannot be opened as a file, as with the directory
        // case.
        const auto bytes = [&path] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray damaged = bytes();

        openDeletion();
        confirmDeletion("test", "ENE ANA", cnp);
        // PilotSoferi.db has its own message; every other file's message ends with the file's
        // name.
        const QString expected = file == "PilotSoferi.db"
                                     ? QStringLiteral("Nu se poate deschide Arhiva PilotSoferi.db")
                                     : QStringLiteral("Nu se poate deschide Arhiva cu testele ") + file;
        QCOMPARE(f_->messages.texts(), QStringList{expected});
        QCOMPARE(f_->messages.last().kind, Messages::Kind::Error);
        QCOMPARE(bytes(), damaged); // the failed table itself is left as it was
        f_->form.showScreen();
        // Shown again, the screen still lists the name: the archive kept the person.
        QVERIFY(f_->names().contains("ENE ANA"));

        // Put right, the file shows that nothing was deleted anywhere; a second run finishes.
        QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        QVERIFY(QFile::rename(kept, path));
        // With the file restored, every table, every report file and the workbook still hold the
        // person, so the failed run left no partial deletion anywhere.
        expectNothingDeleted();
        for (const QString& report : reportFiles())
            QVERIFY2(reportNames(report).contains("ENE ANA"), qPrintable(report));
        QVERIFY(workbookNames().contains("ENE ANA"));
        f_->messages.clear();
        // The second run ends in the same state as a deletion that never failed.
        f_->chooseName("ENE ANA");
        f_->click("ButonStergeFisa");
        confirmDeletion("test", "ENE ANA", cnp);
        QCOMPARE(f_->messages.texts(), QStringList{"Persoana a fost stearsa din arhiva"});
        expectEneAnaGone();
        for (const QString& report : reportFiles())
            QVERIFY2(!reportNames(report).contains("ENE ANA"), qPrintable(report));
        QCOMPARE(workbookNames(), (QStringList{"IONESCU DAN", "POP ANA"}));
    }
};

QTEST_MAIN(TestAccess)
#include "tst_access.moc"
