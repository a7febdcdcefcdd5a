/*
 * Checks what varden-init leaves in a data directory. Most tests read a directory prepared by
 * TestDataDir through Table and Query, and compare it with Layouts, the dictionaries, the norms,
 * the password file and a demonstration archive whose stored classes must follow from its stored
 * coefficients. The last test starts the command-line program itself through run and reads its
 * exit code and text. protectedTablesRefuseWithoutThePassword drops every session password and
 * adds the table password back at its end, so tests after it can open protected tables again.
 */
#include "domain/ClassScale.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "domain/TestColumns.h"
#include "domain/TestSlots.h"
#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "support/ProcessTesting.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"
#include "tables/Query.h"
#include "tables/Table.h"
#include "tables/TableSession.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

class TestInitializer : public QObject {
    Q_OBJECT

    static QString run(const QStringList& args, int* exitCode) {
        // Waits up to two minutes and turns any exit other than a normal one into -1. Standard
        // output comes before standard error in the returned text, so callers search both in one
        // string.
        QProcess p;
        p.start(QStringLiteral(VARDEN_BIN_DIR "/varden-init"), args);
        p.waitForFinished(120000);
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const QString output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        // A leak or a memory error fails whatever the exit code asked for, with the report shown.
        if (const QString report = ProcessTesting::sanitizerReport(output); !report.isEmpty()) {
            qWarning("%s", qPrintable(output));
            *exitCode = -1;
        }
        return output;
    }

private slots:
    void everyTableHasItsExactFields() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        // Every installation layout is checked, so a layout added to Layouts is covered here
        // without a change to this test. The file name is compared too, so the file on disk
        // carries the layout's exact name.
        for (const TableLayout& layout : Layouts::installationTables()) {
            Table t(dir.path(), layout.fileName);
            t.open();
            QCOMPARE(QFileInfo(t.path()).fileName(), layout.fileName);
            QCOMPARE(t.fields(), layout.fields);
            QCOMPARE(t.isProtected(), layout.isProtected);
        }
        // Hand-off tables are the programs' to make.
        QVERIFY(!QFileInfo::exists(dir.filePath("SerieSoferi.db")));
        // The group may read the directory, and others may not.
        QVERIFY(QFileInfo(dir.path()).permissions().testFlag(QFileDevice::ReadGroup));
        QVERIFY(!QFileInfo(dir.path()).permissions().testFlag(QFileDevice::ReadOther));
        // Every file, drawn pictures included, is as closed as the directory.
        for (const QFileInfo& file : QDir(dir.path()).entryInfoList(QDir::Files))
            QVERIFY2(!file.permissions().testFlag(QFileDevice::ReadOther), qPrintable(file.fileName()));
    }

    void protectedTablesRefuseWithoutThePassword() {
        TestDataDir dir;
        // With no password in the session, each protected table must throw DatabaseError when
        // opened. MotivEx.db, which is not protected, must still open and hold rows.
        TableSession::removeAllPasswords();
        for (const char* name : {"PilotSoferi.db", "TestEfSoferi.db", "CodPsiholog.db"}) {
            Table t(dir.path(), QString::fromLatin1(name));
            QVERIFY_THROWS_EXCEPTION(DatabaseError, t.open());
        }
        Table open(dir.path(), "MotivEx.db");
        open.open();
        QVERIFY(!open.isEmpty());
        // Restores the table password for the tests that follow, which open protected tables such
        // as CodPsiholog.db.
        TableSession::addPassword(Layouts::TablePassword);
    }

    void dictionariesNormsAndPasswordFile() {
        TestDataDir dir;
        Table lab(dir.path(), "CodLaborator.db");
        lab.open();
        QCOMPARE(lab.asString(0), DataDirInitializer::LaboratoryCode);

        // Activity types are coded in sequence, and Activitati.db holds the same codes.
        Query q(dir.path(), "SELECT t.NrCrt, a.codA FROM TipActivitate t JOIN Activitati a "
                            "ON a.DenumireActivit = t.DenumireActivit ORDER BY a.rowid");
        q.open();
        QVERIFY(q.recordCount() > 10);
        // Rows follow Activitati's rowid. The row reached by moveTo(11) must carry code A both as
        // TipActivitate's NrCrt and as Activitati's codA, so the two tables code that activity
        // alike.
        q.moveTo(11);
        QCOMPARE(q.asString(0), QStringLiteral("A"));
        QCOMPARE(q.asString(1), QStringLiteral("A"));

        // Every notice's CuTipActivitate must be DA or NU. The query picks out any other value, so
        // it must come back empty.
        Query notices(dir.path(), "SELECT Aviz, CuTipActivitate FROM Aviz WHERE CuTipActivitate NOT IN ('DA', 'NU')");
        notices.open();
        QVERIFY(notices.isEmpty());

        // Every norm table has four ascending rows in each column.
        for (const QString& code : {QStringLiteral("B2"), QStringLiteral("C6")}) {
            Table et(dir.path(), "Et" + code + ".db");
            et.open();
            QCOMPARE(et.recordCount(), 4);
            // Starts far below any norm value, so the first row always passes. Only the Rne1
            // column is checked, for B2 and C6.
            double previous = -1e9;
            for (et.first(); !et.eof(); et.next()) {
                QVERIFY(et.asFloat(TestColumns::normColumn(TestColumns::Rne1)) > previous);
                previous = et.asFloat(TestColumns::normColumn(TestColumns::Rne1));
            }
        }
        // The access password is kept as a hash: reading the directory does not give it away.
        const QByteArray line = PasswordFile::firstLine(dir.path()).value_or("?");
        QVERIFY(PasswordHash::isHash(QString::fromLatin1(line)));
        QVERIFY(PasswordFile::matches(line, "test"));
        QVERIFY(!PasswordFile::matches(line, "TEST"));
        QVERIFY(!QFile::exists(dir.filePath("Antet.rtf"))); // the laboratory writes its own letterhead
    }

    void demoArchiveReadsBack() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        Table psych(dir.path(), "CodPsiholog.db");
        psych.open();
        // The demonstration psychologist's stored password is checked with PasswordHash::verify,
        // not compared as text, because only its hash is kept.
        QVERIFY(psych.locate("NrCrt", {1}));
        QCOMPARE(PasswordHash::verify(psych.asString("Parola"), DataDirInitializer::DemoPsychologistPassword),
                 PasswordHash::Result::Match);
        // The college notice's letterhead, with its drawn logo.
        QFile letterhead(dir.filePath("Antet.rtf"));
        QVERIFY(letterhead.open(QIODevice::ReadOnly));
        const QByteArray rtf = letterhead.readAll();
        // The letterhead is RTF with an embedded PNG picture and the laboratory heading.
        QVERIFY(rtf.startsWith("{\\rtf1") && rtf.contains("\\pngblip") && rtf.contains("LABORATOR DE PSIHOLOGIA"));

        // The join needs both the CNP and the examination date, so each row is one examination.
        // The first row's TR flag must be D. The same cursor is walked again further down for
        // every examination.
        Query exams(dir.path(), "SELECT p.CNP, p.Data_examinarii, t.TR FROM PilotSoferi p JOIN TestEfSoferi t "
                                "ON p.CNP = t.CNP AND p.Data_examinarii = t.Data_examinarii");
        exams.open();
        QVERIFY(exams.recordCount() >= 10);
        QCOMPARE(exams.asString("TR"), QStringLiteral("D"));

        // What the archive screen shows: one name under two codes, a stress flag, two manual tests whose flags each
        // have their results row.
        Query codes(dir.path(), "SELECT COUNT(DISTINCT CNP) FROM PilotSoferi WHERE NumePrenume = 'POPESCU ION'");
        codes.open();
        QCOMPARE(codes.asInteger(0), 2);
        Query stres(dir.path(), "SELECT COUNT(*) FROM TestEfSoferi WHERE STRES = 'D'");
        stres.open();
        QCOMPARE(stres.asInteger(0), 1);
        Table names(dir.path(), "DenumireManual.db");
        names.open();
        // Field k-1 of DenumireManual.db's current record names the .dbf results table of manual
        // test k, whose flag is column Man k. The results table must hold exactly one row per
        // flagged examination, found by its code and date.
        for (int k = 1; k <= 2; ++k) {
            Table results(dir.path(), names.asString(k - 1) + ".dbf");
            results.open();
            Query flagged(dir.path(),
                          QStringLiteral("SELECT CNP, Data_examinarii FROM TestEfSoferi WHERE Man%1 = 'D'").arg(k));
            flagged.open();
            QVERIFY(flagged.recordCount() > 0);
            QCOMPARE(results.recordCount(), flagged.recordCount());
            for (flagged.first(); !flagged.eof(); flagged.next())
                QVERIFY(results.locate(Layouts::ClassKey, {flagged.asString(0), flagged.asDate(1)}));
        }

        // Each stored class is the class of the stored coefficient against the norms.
        const ApparatusTestDef& tr = TestSlots::byProgram("Plover");
        // For each of Plover's coefficient slots, the first four rows of its Et norm table in the
        // test's column give the class thresholds. ClassScale::classify, with the slot's
        // direction, must reproduce the class stored for every demonstration examination.
        for (const CoefficientSlotDef& slot : tr.coefficients) {
            Table norm(dir.path(), "Et" + slot.code + ".db");
            norm.open();
            ClassScale::Thresholds th{};
            // Reads a row, then advances the norm table, so the four thresholds come from four
            // consecutive rows.
            for (int i = 0; i < 4; ++i, norm.next())
                th[size_t(i)] = norm.asFloat(TestColumns::normColumn(tr.test));
            Table cls(dir.path(), slot.code + ".db");
            Table coef(dir.path(), "Coef" + slot.code + ".db");
            cls.open();
            coef.open();
            // The coefficient table and the class table hold the same number of rows.
            QCOMPARE(coef.recordCount(), cls.recordCount());
            for (exams.first(); !exams.eof(); exams.next()) {
                const QVariantList key{exams.asString(0), exams.asDate(1)};
                QVERIFY(cls.locate(Layouts::ClassKey, key));
                QVERIFY(coef.locate(Layouts::ClassKey, key));
                const double value = coef.asFloat(TestColumns::classColumn(tr.test));
                QCOMPARE(cls.asInteger(TestColumns::classColumn(tr.test)),
                         ClassScale::classify(value, th, slot.direction));
            }
        }
        Table detail(dir.path(), "Plover.dbf");
        detail.open();
        // The detail row of an examination has four outcome counts that must add up to 50.
        QVERIFY(detail.locate(Layouts::DetailKey, {exams.asString(0), exams.asDate(1)}));
        QCOMPARE(detail.asInteger("CORECTE") + detail.asInteger("ANTICIPATE") + detail.asInteger("INTARZIATE") +
                     detail.asInteger("OMISIUNI"),
                 50);
    }

    void commandLineRefusesToOverwriteWithoutForce() {
        TestDataDir dir(TestDataDir::Content::Empty);
        const QString target = dir.filePath("lab");
        int rc = -1;
        // The first run makes the directory. A password given on the command line is not printed
        // back.
        QString out = run({target, "--password", "secret"}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY2(out.contains("Data directory ready"), qPrintable(out));
        QVERIFY(!out.contains("Access password")); // given, so not printed

        Table lab(target, "CodLaborator.db");
        lab.open();
        // The laboratory code is changed to MINE so that any later overwrite shows.
        lab.edit();
        lab.setString(0, "MINE");
        lab.post();
        lab.close();

        // Without --force, a directory that already holds tables is refused with exit code 1, and
        // the output points to --force. The tables and the password stay as they were.
        out = run({target, "--demo"}, &rc);
        QCOMPARE(rc, 1);
        QVERIFY2(out.contains("already holds tables") && out.contains("--force"), qPrintable(out));
        lab.open();
        QCOMPARE(lab.asString(0), QStringLiteral("MINE"));
        QVERIFY(PasswordFile::matches(PasswordFile::firstLine(target).value_or("?"), "secret"));
        lab.close();

        // Only a missing password file is written, and no table changes with it.
        out = run({target, "--password-file-only", "--password", "other"}, &rc);
        // --password-file-only also refuses (exit 1) while a password file exists. Once the file
        // is removed, it writes a file for the new password and leaves the table's modification
        // time and contents untouched.
        QCOMPARE(rc, 1);
        QVERIFY(PasswordFile::matches(PasswordFile::firstLine(target).value_or("?"), "secret"));
        QVERIFY(QFile::remove(PasswordFile::path(target)));
        const QDateTime tableTime = QFileInfo(dir.filePath("lab/CodLaborator.db")).lastModified();
        out = run({target, "--password-file-only", "--password", "other"}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY(PasswordFile::matches(PasswordFile::firstLine(target).value_or("?"), "other"));
        QCOMPARE(QFileInfo(dir.filePath("lab/CodLaborator.db")).lastModified(), tableTime);
        lab.open();
        QCOMPARE(lab.asString(0), QStringLiteral("MINE"));
        lab.close();

        // --force rebuilds the directory: the laboratory code is back, and the generated password
        // is printed once.
        out = run({target, "--force"}, &rc);
        QCOMPARE(rc, 0);
        QVERIFY2(out.contains("Access password"), qPrintable(out)); // generated and shown once
        lab.open();
        QCOMPARE(lab.asString(0), DataDirInitializer::LaboratoryCode);

        // With no arguments at all, the program exits with code 2.
        out = run({}, &rc);
        QCOMPARE(rc, 2);
    }
};

QTEST_GUILESS_MAIN(TestInitializer)
#include "tst_initializer.moc"
