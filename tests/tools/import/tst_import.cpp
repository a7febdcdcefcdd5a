/*
 * Exercises the archive import within one process. A fixture writes old Paradox and dBase tables,
 * LegacyTable reads them back, and ArchiveImporter::run copies an old archive directory into a new
 * data directory whose tables are then opened with Table and checked field by field. Each test
 * builds its own temporary directories, so the only state shared across tests is the busy timeout
 * set once in initTestCase. The import tests check the source digest before and after to show it
 * is only read. They also run the importer again to check that rows already present are counted
 * rather than written twice.
 */
#include "OldArchive.h"
#include "import/ArchiveImporter.h"
#include "import/ParadoxTable.h"
#include "importfixture/LegacyArchiveWriter.h"

#include "domain/DateValue.h"
#include "domain/PasswordFile.h"
#include "domain/PasswordHash.h"
#include "domain/TextCipher.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Connection.h"
#include "tables/Statement.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// QtTest runs the private slots in declaration order, and each slot ending in _data supplies the
// rows for the test of the same name without that suffix.
class TestImport : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the 500 ms session busy timeout applies to every table
    // opened in every test below.
    void initTestCase() { TableSession::setBusyTimeoutMs(500); }

    // Texts come from the code page the table names, dates with their time of day; a protected table reads
    // without the password.
    void readsTheOldFormats_data() {
        // Each row names the format, the code page handed to the writer, whether the table is
        // written with a password, and the code page name the reader must report.
        QTest::addColumn<bool>("paradox");
        QTest::addColumn<int>("codePage");
        QTest::addColumn<bool>("isProtected");
        QTest::addColumn<QString>("expectedPage");
        QTest::newRow("Paradox DOS 852") << true << 852 << false << "CP852";
        QTest::newRow("Paradox Windows-1250") << true << 1250 << false << "CP1250";
        QTest::newRow("Paradox protected") << true << 852 << true << "CP852";
        // For dBase the writer gets a code page byte (0x64, 0xC8) instead of a number, yet the
        // reader must report the same names as the matching Paradox rows.
        QTest::newRow("dBase DOS 852") << false << 0x64 << false << "CP852";
        QTest::newRow("dBase Windows-1250") << false << 0xC8 << false << "CP1250";
    }
    void readsTheOldFormats() {
        QFETCH(bool, paradox);
        QFETCH(int, codePage);
        QFETCH(bool, isProtected);
        QFETCH(QString, expectedPage);
        QTemporaryDir temp;
        // LegacyTable::open below gets only this path, and the cast for Paradox rows relies on a
        // .db file coming back as a ParadoxTable.
        const QString path = temp.filePath(paradox ? "t.db" : "t.dbf");
        std::vector<W::Field> fields{{"NUME", W::Type::Text, 30},
                                     {"ZI", W::Type::Date, 0},
                                     {"N", W::Type::Number, 0},
                                     {"L", W::Type::Logical, 0},
                                     {"I", W::Type::Long, 0}};
        // Only Paradox gets the timestamp field; the row below always carries six values, of which
        // dBase has fields for the first five.
        if (paradox)
            fields.push_back({"MOMENT", W::Type::Timestamp, 0});
        const W::Row row{Stefanescu + QStringLiteral(" ÎÂşţă"), QDate(2004, 3, 5), 0.4512, true, 123,
                         QDateTime({2004, 3, 5}, {14, 45, 30})};
        // One default value per field; read back, every one of them must come out with Kind::Null.
        const W::Row empty(fields.size());
        if (paradox)
            W::writeParadox(path, fields, {row, empty}, codePage, isProtected ? "plank" : "");
        else
            W::writeDbase(path, fields, {row, empty}, codePage);

        // No password is passed to open, so the protected row shows that an encrypted Paradox
        // table still reads in full.
        auto t = LegacyTable::open(path);
        QCOMPARE(t->codePage(), expectedPage);
        if (paradox)
            QCOMPARE(static_cast<ParadoxTable*>(t.get())->isEncrypted(), isProtected);
        QCOMPARE(t->rowCount(), 2);
        std::vector<LegacyValue> v;
        QVERIFY(t->read(0, v));
        QCOMPARE(v[0].text, Stefanescu + QStringLiteral(" ÎÂşţă"));
        QCOMPARE(v[1].kind, LegacyValue::Kind::Date);
        QCOMPARE(DateValue::toDate(v[1].number), QDate(2004, 3, 5));
        // Exact equality with the whole-day value shows the date field has a zero fractional part.
        QCOMPARE(v[1].number, DateValue::fromDate(QDate(2004, 3, 5))); // a date carries no time
        QCOMPARE(v[2].number, 0.4512);
        QCOMPARE(v[3].number, 1.0);
        QCOMPARE(v[4].number, 123.0);
        if (paradox) {
            QCOMPARE(DateValue::toDate(v[5].number), QDate(2004, 3, 5));
            const double fraction = v[5].number - std::floor(v[5].number);
            // 14:45:30 is 53130 seconds, and 53130 / 86400 ≈ 0.614931 of a day; the 1e-7 tolerance
            // is under 9 ms.
            QVERIFY(std::fabs(fraction - (14 * 3600 + 45 * 60 + 30) / 86400.0) < 1e-7);
        }
        QVERIFY(t->read(1, v));
        // The loop covers every field, so the timestamp is checked only when the Paradox layout
        // added it.
        for (size_t i = 0; i < v.size(); ++i)
            QVERIFY2(v[i].kind == LegacyValue::Kind::Null, qPrintable(QString::number(i)));
    }

    void importsTheArchiveAndASecondRunAddsNothing() {
        OldArchive old;
        old.writeAll();
        const QByteArray before = digestOfFiles(old.dir);
        // The directory does not exist yet, so the import itself must create it.
        const QString newDir = old.temp.filePath("new"); // not there yet: made by the initializer

        const ArchiveImporter::Outcome first = ArchiveImporter::run({old.dir, newDir, false});
        const ImportReport& r = first.report;
        QVERIFY2(r.ok, qPrintable(r.error));
        // No password is generated because the old directory's password file is carried over, as
        // checked after the table checks.
        QVERIFY(first.generatedPassword.isEmpty()); // the old password is the directory's
        QCOMPARE(digestOfFiles(old.dir), before);

        const auto* pilot = resultOf(r, "PilotSoferi.db");
        QVERIFY(pilot);
        // Seven rows read: 3 written, 1 already present, and 3 refused, whose three reasons follow
        // in row order.
        QCOMPARE(pilot->read, 7);
        QCOMPARE(pilot->written, 3);
        QCOMPARE(pilot->alreadyPresent, 1);
        const QStringList why = reasons(*pilot);
        QCOMPARE(why.size(), 3);
        QVERIFY2(why[0].startsWith("CNP invalid") && why[0].contains("1851312123456"), qPrintable(why[0]));
        QVERIFY2(why[1].startsWith("data in afara intervalului") && why[1].contains("1/1/1850"), qPrintable(why[1]));
        QVERIFY2(why[2].contains("Beneficiar nu incape: 35 caractere, latimea este 30"), qPrintable(why[2]));
        // The first refusal's row number is 4, matching the "randul 4" line the report file must
        // contain.
        QCOMPARE(pilot->refusals[0].row, 4);

        // A table that cannot be imported at all carries a failure string instead of row counts.
        QVERIFY(resultOf(r, "CoefB2.db")->failure.startsWith("structura nu corespunde: campul Data_ex"));
        QVERIFY(resultOf(r, "B5.db")->failure.startsWith("tabel deteriorat"));
        QVERIFY2(resultOf(r, "Merlin.dbf")->failure.startsWith("tabel deteriorat: fisier trunchiat"),
                 qPrintable(resultOf(r, "Merlin.dbf")->failure));
        // The archive's row pair is written last, after every result table (the manual test's too).
        QCOMPARE(r.tables.size(), size_t(12));
        // With 12 results, indices 10 and 11 are the last two, so these two files are reported
        // after every other table.
        QCOMPARE(r.tables[10].file, QStringLiteral("TestEfSoferi.db"));
        QCOMPARE(r.tables[11].file, QStringLiteral("PilotSoferi.db"));
        // Files the import leaves out are named in their own lists, compared here in the order
        // shown.
        QCOMPARE(r.unknownTables, QStringList{"Ceva.db"});
        QCOMPARE(r.transientTables, (QStringList{"SerieSoferi.db", "TempPROBA X.dbf"}));

        // The archive as the programs read it.
        Table p(newDir, "PilotSoferi.db");
        p.open();
        QCOMPARE(p.recordCount(), 3);
        // locate positions the table on the row matching the archive key of person code and date,
        // and the as* accessors then read that row.
        QVERIFY(p.locate(Layouts::ArchiveKey, {Cnp1, QDate(2019, 5, 14)}));
        QCOMPARE(p.asString("NumePrenume"), Stefanescu);
        QCOMPARE(p.asString("ParolaPsiholog"), QString()); // no password copied into examination rows
        const double notice = p.asFloat("Data_Aviz");
        QCOMPARE(DateValue::toDate(notice), QDate(2019, 5, 14));
        // 10.5 / 24 = 0.4375 of a day, so the notice time must be 10:30 on that date.
        QVERIFY(std::fabs(notice - std::floor(notice) - 10.5 / 24) < 1e-7);
        QCOMPARE(p.asInteger("NrCrtSocietate"), -1);
        QVERIFY(p.locate(Layouts::ArchiveKey, {Cnp2, QDate(2021, 2, 2)}));
        QCOMPARE(p.asString("NumePrenume"), Ionescu);
        QCOMPARE(p.asString("Beneficiar"), QStringLiteral("SC ŢARA SRL"));

        Table flags(newDir, "TestEfSoferi.db");
        flags.open();
        QCOMPARE(flags.recordCount(), 3);
        QVERIFY(flags.locate(Layouts::ArchiveKey, {Cnp1, QDate(2022, 6, 1)}));
        QCOMPARE(flags.asString("TR"), QStringLiteral("D"));

        Table psy(newDir, "CodPsiholog.db");
        psy.open();
        QVERIFY(psy.locate("Cod_Psiholog", {"PS0101"}));
        // The stored password must be a hash that verifies against the plain text the fixture
        // used.
        QVERIFY(PasswordHash::isHash(psy.asString("Parola")));
        QCOMPARE(PasswordHash::verify(psy.asString("Parola"), "secret1"), PasswordHash::Result::Match);

        const auto line = PasswordFile::firstLine(newDir);
        QVERIFY(line && PasswordHash::isHash(QString::fromLatin1(*line)));
        // The first line of the new password file must be a hash that matches the old archive's
        // password.
        QVERIFY(PasswordFile::matches(*line, OldArchive::Password));

        Table act(newDir, "TipActivitate.db"); // the laboratory's own list replaces the defaults, in its order
        act.open();
        QCOMPARE(act.recordCount(), 3);
        act.last();
        // last() moves to the final row, so field 1 there shows that the laboratory's own order
        // was kept.
        QCOMPARE(act.asString(1), QStringLiteral("Taxi în oraş"));
        Table codes(newDir, "Activitati.db"); // the codes in force follow them
        codes.open();
        QCOMPARE(codes.recordCount(), 3);
        codes.last();
        QCOMPARE(codes.asString(0), QStringLiteral("2"));
        QCOMPARE(codes.asString(1), QStringLiteral("Taxi în oraş"));
        Table lab(newDir, "CodLaborator.db");
        lab.open();
        lab.first();
        // first() then a count of 1 shows that exactly one laboratory code was written.
        QCOMPARE(lab.asString(0), QStringLiteral("B12"));
        QCOMPARE(lab.recordCount(), 1);

        Table classes(newDir, "B2.db");
        classes.open();
        QVERIFY(classes.locate(Layouts::ClassKey, {Cnp1, QDate(2019, 5, 14)}));
        QCOMPARE(classes.asFloat(6), 4.0);
        Table plover(newDir, "Plover.dbf");
        plover.open();
        QVERIFY(plover.locate(Layouts::DetailKey, {Cnp1, QDate(2019, 5, 14)}));
        QCOMPARE(plover.asString(0), Stefanescu);
        QCOMPARE(plover.asString(4), QStringLiteral("ŞOFER"));
        QCOMPARE(plover.asInteger(8), 47);
        QCOMPARE(plover.asFloat(17), 0.4512);

        Table manual(newDir, "PROBA X.dbf"); // a manually entered test keeps its own values
        manual.open();
        // Seven fields show that the manual test's table keeps its own layout rather than a
        // standard one.
        QCOMPARE(manual.fieldCount(), 7);
        QVERIFY(manual.locate(Layouts::ClassKey, {Cnp1, QDate(2019, 5, 14)}));
        QCOMPARE(manual.asString(1), Stefanescu);
        QCOMPARE(manual.asFloat(5), 3.0);
        QCOMPARE(manual.asFloat(6), 12.5);
        {
            // A table the import made gets the schema's look-up index, or each row's key costs a scan.
            Connection db(QDir(newDir).filePath("PROBA X.dbf"), Connection::Mode::OpenExisting);
            // sqlite_master holds one row per schema object, so this counts the indexes in that
            // file; exactly one is allowed.
            Statement index(db.handle(), "SELECT count(*) FROM sqlite_master WHERE type = 'index'", "PROBA X.dbf");
            QVERIFY(index.step());
            QCOMPARE(index.column(0).toInt(), 1);
        }

        QFile report(QDir(newDir).filePath(ArchiveImporter::ReportFile));
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString reportText = QString::fromUtf8(report.readAll());
        // The report file on disk must equal r.text() character for character.
        QCOMPARE(reportText, r.text());
        QVERIFY(reportText.contains("randul 4 refuzat: CNP invalid"));
        QVERIFY(reportText.contains("Tabele necunoscute, neimportate: Ceva.db"));

        // Run again: nothing added, everything already there.
        const ArchiveImporter::Outcome second = ArchiveImporter::run({old.dir, newDir, false});
        QVERIFY2(second.report.ok, qPrintable(second.report.error));
        // Nothing is written anywhere on the second run; PilotSoferi's 4 already present are the
        // first run's 3 written plus the 1 present before.
        QCOMPARE(second.report.totalWritten(), 0);
        QCOMPARE(resultOf(second.report, "PilotSoferi.db")->alreadyPresent, 4);
        QCOMPARE(resultOf(second.report, "TipActivitate.db")->alreadyPresent, 3);
        QCOMPARE(resultOf(second.report, "Plover.dbf")->alreadyPresent, 1);
        QVERIFY(second.report.passwordFile.contains("exista deja"));
        // refresh rereads the table, so the count sees whatever the second run may have added.
        p.refresh();
        QCOMPARE(p.recordCount(), 3);
        psy.refresh();
        QCOMPARE(psy.recordCount(), 1);
        // After two runs the old directory is still byte for byte what it was.
        QCOMPARE(digestOfFiles(old.dir), before);
    }

    // Cut short while a table is being written, that table keeps nothing of the run; run again, it is completed
    // and nothing is there twice.
    // The old cipher may hold a line end: the password still arrives whole.
    void anAccessPasswordWithALineEndInItsCipherArrivesWhole() {
        // Searches "parola0", "parola1", … for a password whose cipher, without its last byte,
        // contains '\n', so the line end sits inside the text where reading only a first line
        // would cut it; the search stops at the first hit or after 100000 tries.
        QByteArray password;
        for (int i = 0; password.isEmpty() && i < 100000; ++i) {
            const QByteArray candidate = "parola" + QByteArray::number(i);
            if (EncryptText(candidate, TextCipher::PasswordKey, TextCipher::PasswordMultiplier,
                            TextCipher::PasswordIncrement)
                    .left(candidate.size() - 1)
                    .contains('\n'))
                password = candidate;
        }
        // An empty password here means no candidate had such a cipher, and the test cannot make
        // its point.
        QVERIFY(!password.isEmpty());
        OldArchive old;
        old.writeInstallation();
        old.writePasswordFile(password);
        const QString newDir = old.temp.filePath("new");
        const ImportReport r = ArchiveImporter::run({old.dir, newDir, false}).report;
        QVERIFY2(r.ok, qPrintable(r.error));
        const auto line = PasswordFile::firstLine(newDir);
        // The new password file must match the plain password, which it can only do if the whole
        // cipher was read.
        QVERIFY(line && PasswordFile::matches(*line, QString::fromLatin1(password)));
    }

    void anInterruptedRunIsCompletedByRunningAgain() {
        OldArchive old;
        old.writeInstallation();
        const TableLayout pilot = Layouts::pilotSoferi();
        std::vector<W::Row> rows;
        // Each code is "18503121" plus i padded to five digits, e.g. i = 7 gives "1850312100007",
        // so all 5000 codes differ; dates repeat every 700 days.
        for (int i = 0; i < 5000; ++i)
            rows.push_back(OldArchive::pilotRow(QStringLiteral("18503121%1").arg(i, 5, 10, QLatin1Char('0')),
                                                QStringLiteral("SUBIECT %1").arg(i), QDate(2020, 1, 1).addDays(i % 700),
                                                "SC ALFA SRL"));
        W::writeParadox(old.path(pilot.fileName), W::fieldsOf(pilot), rows);
        TestDataDir data(TestDataDir::Content::Installation);

        struct Stop {};
        bool stopped = false;
        try {
            // The callback gets the file, rows done and the total; with 5000 rows it throws at the
            // first report above 2500, and the exception leaves run unfinished.
            ArchiveImporter::run({old.dir, data.path(), false}, [](const QString& file, int done, int total) {
                if (file == "PilotSoferi.db" && done > total / 2 && done < total)
                    throw Stop{}; // in the middle of writing the table
            });
        } catch (const Stop&) {
            stopped = true;
        }
        QVERIFY(stopped);
        Table p(data.path(), pilot.fileName);
        p.open();
        // Zero rows: nothing of the interrupted table survives the cut.
        QCOMPARE(p.recordCount(), 0);
        Table psy(data.path(), "CodPsiholog.db");
        psy.open();
        // A table finished before the cut keeps its row.
        QCOMPARE(psy.recordCount(), 1); // written before the cut

        const ArchiveImporter::Outcome again = ArchiveImporter::run({old.dir, data.path(), false});
        QVERIFY2(again.report.ok, qPrintable(again.report.error));
        // The second run writes all 5000 rows and counts the earlier table's row as already
        // present instead of adding it again.
        QCOMPARE(resultOf(again.report, "PilotSoferi.db")->written, 5000);
        QCOMPARE(resultOf(again.report, "CodPsiholog.db")->alreadyPresent, 1);
        p.refresh();
        QCOMPARE(p.recordCount(), 5000);
        psy.refresh();
        QCOMPARE(psy.recordCount(), 1);
    }

    void refusesWhatItCannotImport_data() {
        // Each row names the kind of old directory, the kind of new directory and the merge flag;
        // an empty message means the import must succeed.
        QTest::addColumn<QString>("oldKind");
        QTest::addColumn<QString>("newKind");
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QString>("message");
        QTest::newRow("old is a file") << "file"
                                       << "fresh" << false << "nu este un director";
        QTest::newRow("old holds no table") << "empty"
                                            << "fresh" << false << "nu contine niciunul din tabelele arhivei";
        QTest::newRow("new is no data directory") << "archive"
                                                  << "other files" << false << "nu este un director de date";
        QTest::newRow("another laboratory") << "archive"
                                            << "other laboratory" << false << "tine arhiva laboratorului L9, iar";
        QTest::newRow("another laboratory, merged") << "archive"
                                                    << "other laboratory" << true << "";
    }
    void refusesWhatItCannotImport() {
        QFETCH(QString, oldKind);
        QFETCH(QString, newKind);
        QFETCH(bool, merge);
        QFETCH(QString, message);
        OldArchive old;
        QString oldDir = old.dir;
        // The old path points at an empty regular file named like a table, not at a directory.
        if (oldKind == "file") {
            oldDir = old.path("PilotSoferi.db");
            QFile f(oldDir);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (oldKind == "archive") {
            old.writeInstallation();
            old.writeArchive();
            old.writePasswordFile(OldArchive::Password);
        }
        // Only the laboratory case needs an installed directory, since it edits the CodLaborator
        // row the installation holds.
        TestDataDir data(newKind == "other laboratory" ? TestDataDir::Content::Installation
                                                       : TestDataDir::Content::Empty);
        if (newKind == "other files") {
            QFile f(data.filePath("notes.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (newKind == "other laboratory") {
            // edit, setString and post change the first row's laboratory code to L9.
            Table lab(data.path(), "CodLaborator.db");
            lab.open();
            lab.first();
            lab.edit();
            lab.setString(0, "L9");
            lab.post();
        }
        // Digest of the new directory before the run, to show that a refusal writes nothing.
        const QByteArray newBefore = digestOfFiles(data.path());

        const ImportReport r = ArchiveImporter::run({oldDir, data.path(), merge}).report;
        // The merge case passes: 3 pilot rows are written, and the existing laboratory code is
        // left as it was.
        if (message.isEmpty()) {
            QVERIFY2(r.ok, qPrintable(r.error));
            QCOMPARE(resultOf(r, "PilotSoferi.db")->written, 3);
            QVERIFY(resultOf(r, "CodLaborator.db")->note.contains("--merge"));
            Table lab(data.path(), "CodLaborator.db");
            lab.open();
            lab.first();
            QCOMPARE(lab.asString(0), QStringLiteral("L9")); // the directory's laboratory stays
            QVERIFY(r.passwordFile.contains("--merge"));
            return;
        }
        QVERIFY(!r.ok);
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
        QCOMPARE(digestOfFiles(data.path()), newBefore); // refused before anything was written
        // The report text carries the refusal prefix followed by the same error the report holds.
        QVERIFY(r.text().contains("IMPORT REFUZAT: " + r.error));
    }
};

// QTEST_GUILESS_MAIN builds a non-GUI application object, enough here since these tests open no
// widgets.
QTEST_GUILESS_MAIN(TestImport)
#include "tst_import.moc"
