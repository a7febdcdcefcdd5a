/*
 * Exercises the examination writer and the battery screens in a scratch data directory, under a
 * manual clock set to 10 March 2026. The helpers work on the tables directly. They build a subject
 * and its reasons, set fields of the hand-off table SerieSoferi.db to D the way a test program
 * does, and read back the 42 done marks of the archive row in TestEfSoferi.db by personal code and
 * date. Most tests call handOff and then writeArchive directly, then inspect PilotSoferi.db and
 * TestEfSoferi.db. The end-to-end test drives the Console's battery screen with a shell script
 * installed as the test program. init changes the working directory and installs the message sink
 * and the clock; cleanup undoes them in reverse.
 */
#include "BatteryTesting.h"
#include "battery/ExaminationWriter.h"
#include "battery/PanelProbe.h"
#include "battery/TAlbatrossForma.h"
#include "dictionaries/DictionaryPanel.h"
#include "dictionaries/TMotivExForma.h"
#include "dictionaries/TTipActivitateForma.h"
#include "domain/Clock.h"
#include "layouts/Layouts.h"
#include "shell/Console.h"
#include "support/SpoiledTable.h"
#include "support/TestDataDir.h"
#include "tables/DatabaseError.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/RecordingMessages.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

// From the hand-off to the archive rows: SerieSoferi.db, the test buttons and the final write.
class TestExamination : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataDir> dir_;
    RecordingMessages messages_;
    std::unique_ptr<ScopedMessages> scoped_;
    // init sets today back to 10 March because some tests move it forward.
    ManualClock clock_{QDateTime(QDate(2026, 3, 10), QTime(10, 0))};
    Clock* previousClock_ = nullptr;
    QString previousDir_;

    // The default personal code begins with 5 and carries 010915, which handOff turns into sex M
    // and a birth date of 15 September 2001.
    static ExamenCurent subject(const QString& cnp = "5010915460023") {
        ExamenCurent e;
        e.CodPsiholog = "PS9";
        e.CodLaborator = "L7";
        e.NumePrenume = "NOU SUBIECT";
        e.CNP = cnp;
        e.Beneficiar = "SC BETA SRL";
        e.NrRegistru = 12;
        e.Domiciliu = "Urban";
        e.Functie = "SOFER";
        e.Studii = "sc. profesionala";
        e.ModTestare = 1;
        return e;
    }
    // Keeps the first count reasons, but both activity lists are filled every time, so
    // activityCodes[1] can be cleared even when only one reason is kept.
    static ReasonSelection reasons(int count) {
        ReasonSelection s;
        s.reasons = QStringList{"ANGAJARE", "CONTROL PERIODIC SI SUPLIMENTAR"}.mid(0, count);
        s.activityNames[0] = {"CATEGORIA A", "CONDUCATOR AUTO TRANSPORT MARFA"};
        s.activityCodes[0] = {"0", "A"};
        s.activityNames[1] = {"CATEGORIA BE"};
        s.activityCodes[1] = {"2"};
        return s;
    }
    // Sets the listed fields of the hand-off row to D in a single edit and post, as a test program
    // does once it has stored.
    void markDone(const QStringList& fields) {
        Table t(dir_->path(), "SerieSoferi.db");
        t.open();
        t.edit();
        for (const QString& f : fields)
            t.setString(f, "D");
        t.post();
    }
    // Reads field positions 2 to 43, so list index i is field i + 2; an empty list means no
    // archive row for that code and date.
    QStringList flags(const QString& cnp, const QDate& date) {
        Table t(dir_->path(), "TestEfSoferi.db");
        t.open();
        if (!t.locate(Layouts::ArchiveKey, {cnp, date}))
            return {};
        QStringList f;
        for (int p = 2; p <= 43; ++p)
            f << t.asString(p);
        return f;
    }
    int rows(const QString& table) {
        Table t(dir_->path(), table);
        t.open();
        return t.recordCount();
    }
    // A stand-in for a test program: it marks its own field done, as a test program does when it has stored, and
    // with `closeFile` stays open (its window still up) until that file appears.
    void installTestProgram(const QString& name, const QString& field, const QString& closeFile = QString()) {
        QFile f(dir_->filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // It waits for a table the test is reading at that moment, as the programs' table engine does.
        QString script =
            QStringLiteral("#!/bin/sh\nsqlite3 -cmd '.timeout 8000' SerieSoferi.db \"UPDATE SerieSoferi SET %1='D'\"\n")
                .arg(field);
        // With closeFile set, the script polls every 50 ms after its update, so the test decides
        // when the program exits by creating that file.
        if (!closeFile.isEmpty())
            script += QStringLiteral("while [ ! -e %1 ]; do sleep 0.05; done\n").arg(closeFile);
        f.write(script.toUtf8());
        f.close();
        // Owner read, write and execute, so the script can be started as a program.
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QByteArray fileBytes(const QString& table) const {
        // A missing or unreadable table reads as empty bytes, and these still compare equal before
        // and after a write that did nothing.
        QFile f(TableFiles::resolve(dir_->path(), table));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Unlike a bare findChild, a missing widget aborts the run with qFatal instead of returning
    // null.
    template <typename T = QWidget> static T* child(QWidget* root, const char* name) {
        T* w = root->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget %s", name);
        return w;
    }
private slots:
    void init() {
        dir_ = std::make_unique<TestDataDir>();
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir_->path());
        messages_.clear();
        scoped_ = std::make_unique<ScopedMessages>(messages_);
        clock_.setToday(QDate(2026, 3, 10));
        // The clock that was current is kept so cleanup can restore it.
        previousClock_ = setCurrentClock(&clock_);
    }
    void cleanup() {
        // Teardown runs in reverse of init: clock, message scope, then working directory.
        setCurrentClock(previousClock_);
        scoped_.reset();
        QDir::setCurrent(previousDir_);
    }

    void activityCodeString_data() {
        QTest::addColumn<int>("reasonCount");
        QTest::addColumn<bool>("secondHasActivities");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one reason") << 1 << true << "0A";
        QTest::newRow("two reasons") << 2 << true << "0A-2";
        QTest::newRow("second reason without activities") << 2 << false << "0A-";
    }
    void activityCodeString() {
        QFETCH(int, reasonCount);
        QFETCH(bool, secondHasActivities);
        QFETCH(QString, expected);
        ReasonSelection s = reasons(reasonCount);
        if (!secondHasActivities)
            s.activityCodes[1].clear();
        // When there is no second reason, -1 is passed as the last argument. Each reason's codes
        // are joined, 0 and A giving 0A, and a dash separates the reasons, leaving 0A- when the
        // second has no codes.
        QCOMPARE(ExaminationWriter::activityCodeString(s, 1, reasonCount == 2 ? 2 : -1), expected);
    }

    void handOffReplacesTheTableForTheNextSubject() {
        ExamenCurent first = subject();
        QCOMPARE(ExaminationWriter::handOff(dir_->path(), first, clock_.today()),
                 ExaminationWriter::HandOffResult::Written);
        QCOMPARE(first.Sex, QStringLiteral("M")); // born 2001: the century comes from the first digit
        QCOMPARE(first.DataNasterii, QDate(2001, 9, 15));
        // These marks belong to the first subject and must not carry over into the second
        // subject's row.
        markDone({"Test5", "Test8"});

        ExamenCurent second = subject("6040229123456");
        // The table is replaced, not extended: one row with the second subject's data, and every
        // field from position 8 on back to N.
        ExaminationWriter::handOff(dir_->path(), second, QDate(2026, 3, 11));
        Table t(dir_->path(), "SerieSoferi.db");
        t.open();
        QCOMPARE(t.recordCount(), 1);
        QCOMPARE(t.fieldCount(), 58);
        QCOMPARE(t.asString("CNP"), QStringLiteral("6040229123456"));
        // A code starting with 6 gives F and a birth in the 2000s, so 040229 is read as 29
        // February 2004.
        QCOMPARE(t.asString("Sex"), QStringLiteral("F"));
        QCOMPARE(t.asDate("DataNasterii"), QDate(2004, 2, 29));
        QCOMPARE(t.asDate("DataEx"), QDate(2026, 3, 11));
        QCOMPARE(t.asString("Studii"), QStringLiteral("sc. profes")); // cut to 10
        for (int i = 8; i < 58; ++i)
            QCOMPARE(t.asString(i), QStringLiteral("N"));

        // A first digit of 9 yields no sex, leaving the field empty.
        ExamenCurent odd = subject("9750101123456");
        ExaminationWriter::handOff(dir_->path(), odd, clock_.today());
        QCOMPARE(odd.Sex, QString());
    }

    // The hand-off holds a name and a personal code: it gets the data directory's access, whatever the umask.
    void handOffTableTakesTheDirectoryMode_data() {
        QTest::addColumn<int>("directoryMode");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("group may read") << 0750 << 0640;
        QTest::newRow("group may write") << 0770 << 0660;
        QTest::newRow("owner only") << 0700 << 0600;
    }
    void handOffTableTakesTheDirectoryMode() {
        QFETCH(int, directoryMode);
        QFETCH(int, fileMode);
        const auto modeOf = [](const QString& path) {
            struct stat st {};
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // The old file is removed so that handOff creates it anew. The mode seen is then the
        // directory's bits without execute, for example 0750 giving 0640.
        QCOMPARE(::chmod(QFile::encodeName(dir_->path()).constData(), mode_t(directoryMode)), 0);
        QFile::remove(dir_->filePath("SerieSoferi.db"));
        ExamenCurent e = subject();
        QCOMPARE(ExaminationWriter::handOff(dir_->path(), e, clock_.today()),
                 ExaminationWriter::HandOffResult::Written);
        QCOMPARE(modeOf(dir_->filePath("SerieSoferi.db")), fileMode);
        markDone({"Test5"}); // a write through the journal keeps the mode
        QCOMPARE(modeOf(dir_->filePath("SerieSoferi.db")), fileMode);
    }

    void writesBothArchiveRows() {
        ExamenCurent e = subject();
        // Two reason indexes give the archive both Motivul fields and the dashed activity string.
        e.IndexMotiv1 = 1;
        e.IndexMotiv2 = 2;
        ExaminationWriter::handOff(dir_->path(), e, clock_.today());
        markDone({"Test1"}); // Osprey only
        QCOMPARE(ExaminationWriter::writeArchive(dir_->path(), e, reasons(2)), ExaminationWriter::WriteResult::Written);

        Table p(dir_->path(), "PilotSoferi.db");
        p.open();
        QVERIFY(p.locate(Layouts::ArchiveKey, {e.CNP, clock_.today()}));
        QCOMPARE(p.asString("Motivul1"), QStringLiteral("ANGAJARE"));
        QCOMPARE(p.asString("Motivul2"), QStringLiteral("CONTROL PERIODIC SI SUPLIM")); // cut to 26
        QCOMPARE(p.asString("TipActivitate"), QStringLiteral("0A-2"));
        QCOMPARE(p.asString("Aviz"), QStringLiteral("NIMIC"));
        // No verdict has been written yet: Aviz is NIMIC and its date zero.
        QCOMPARE(p.asFloat("Data_Aviz"), 0.0);
        QCOMPARE(p.asString("CodPsihologi"), QStringLiteral("PS9"));
        QCOMPARE(p.asString("Cod_Laborator"), QStringLiteral("L7"));
        QCOMPARE(p.asString("ParolaPsiholog"), QString());
        QCOMPARE(p.asInteger("ModTestare"), 1);
        QCOMPARE(p.asInteger("NrCrtSocietate"), -1);

        // Test1 is the first mark, so only index 0 is D and the other 41 stay N.
        QStringList expected(42, "N");
        expected[0] = "D";
        QCOMPARE(flags(e.CNP, clock_.today()), expected);
    }

    void secondExaminationTheSameDayMergesMarks() {
        ExamenCurent e = subject();
        e.IndexMotiv1 = 1;
        ExaminationWriter::handOff(dir_->path(), e, clock_.today());
        markDone({"Test1"});
        ExaminationWriter::writeArchive(dir_->path(), e, reasons(1));
        // Paper-pencil results entered in between.
        {
            Table t(dir_->path(), "TestEfSoferi.db");
            t.open();
            QVERIFY(t.locate(Layouts::ArchiveKey, {e.CNP, clock_.today()}));
            t.edit();
            t.setString("BARAJ", "D");
            t.setString("Man3", QString());
            t.post();
        }
        // The same personal code on the same day, with a new name and a different finished test.
        ExamenCurent again = subject();
        again.NumePrenume = "NUME NOU";
        again.IndexMotiv1 = 1;
        ExaminationWriter::handOff(dir_->path(), again, clock_.today());
        markDone({"Test5"});
        ExaminationWriter::writeArchive(dir_->path(), again, reasons(1));

        // Still one row in each table: the code and date locate the row written first, which is
        // updated, not duplicated.
        QCOMPARE(rows("PilotSoferi.db"), 1);
        QCOMPARE(rows("TestEfSoferi.db"), 1);
        const QStringList f = flags(e.CNP, clock_.today());
        QCOMPARE(f[0], QStringLiteral("D"));  // RCM1 from the first
        QCOMPARE(f[4], QStringLiteral("D"));  // TR from the second
        QCOMPARE(f[20], QStringLiteral("D")); // BARAJ survives
        QCOMPARE(f[1], QStringLiteral("N"));
        QCOMPARE(f.last(), QStringLiteral("N"));
        QCOMPARE(f[31 - 2], QStringLiteral("N")); // Man3 (position 31), emptied, becomes "N"
        Table p(dir_->path(), "PilotSoferi.db");
        p.open();
        // The personal data follow the latest hand-off, while the marks accumulate.
        QCOMPARE(p.asString("NumePrenume"), QStringLiteral("NUME NOU"));
    }

    void writeAfterMidnightKeepsTheHandOffDate() {
        ExamenCurent e = subject();
        e.IndexMotiv1 = 1;
        ExaminationWriter::handOff(dir_->path(), e, QDate(2026, 3, 10));
        markDone({"Test5"});
        clock_.setToday(QDate(2026, 3, 11));
        // The archive row is keyed on the hand-off date, not on the clock's day, so crossing
        // midnight between hand-off and write keeps it on 10 March.
        ExaminationWriter::writeArchive(dir_->path(), e, reasons(1));
        QCOMPARE(flags(e.CNP, QDate(2026, 3, 10)).value(4), QStringLiteral("D"));
        QVERIFY(flags(e.CNP, QDate(2026, 3, 11)).isEmpty());
    }

    // The archive row and its done marks commit together: a marks table that cannot take the row leaves no archive
    // row behind (the listing would show an examination without its tests).
    void archiveRowAndMarksAreOneWrite_data() {
        QTest::addColumn<QString>("spoiled");
        QTest::addColumn<int>("result");
        QTest::newRow("marks table damaged") << "TestEfSoferi.db" << int(ExaminationWriter::WriteResult::TestsDamaged);
        QTest::newRow("archive damaged") << "PilotSoferi.db" << int(ExaminationWriter::WriteResult::PilotDamaged);
    }
    void archiveRowAndMarksAreOneWrite() {
        QFETCH(QString, spoiled);
        QFETCH(int, result);
        ExamenCurent e = subject();
        e.IndexMotiv1 = 1;
        ExaminationWriter::handOff(dir_->path(), e, clock_.today());
        markDone({"Test5"});
        // The marks table holds a row the write cannot edit: its page torn, the row seen but not reached.
        const QString other = spoiled == "PilotSoferi.db" ? "TestEfSoferi.db" : "PilotSoferi.db";
        // Captured before the spoiled table is touched, so the comparison below shows the failed
        // write left the other table's file byte for byte as it was.
        const QByteArray otherBefore = fileBytes(other);
        {
            Table t(dir_->path(), spoiled);
            t.open();
            // Two other subjects around the examined one make three rows, so their rowids can be
            // put out of order.
            for (const QString& cnp : {QString("1111111111111"), QString("3333333333333"), e.CNP}) {
                t.append();
                t.setString("CNP", cnp);
                t.setDate("Data_examinarii", clock_.today());
                t.post();
            }
        }
        // The subject's row takes rowid 2 in the third place, where a lookup by rowid does not reach it.
        QVERIFY(disorderRowids(TableFiles::resolve(dir_->path(), spoiled), 2, 3));
        // The result names the damaged table, and the table that was not spoiled keeps its exact
        // bytes.
        QCOMPARE(int(ExaminationWriter::writeArchive(dir_->path(), e, reasons(1))), result);
        QCOMPARE(fileBytes(other), otherBefore);
    }

    void missingHandOffIsReported() {
        ExamenCurent e = subject();
        // With no hand-off written in this directory, the write stops before the archive gets a
        // row.
        QCOMPARE(ExaminationWriter::writeArchive(dir_->path(), e, reasons(1)),
                 ExaminationWriter::WriteResult::HandOffDamaged);
        QCOMPARE(rows("PilotSoferi.db"), 0);
    }

    // The whole road of one examination through the screens: identification, subject, reasons and activity types in
    // their dialogs, the hand-off, one test program, and the archive rows.
    void oneExaminationFromIdentificationToTheArchive() {
        // This test uses the demo content, so it swaps the directory; previousDir_ still holds the
        // one from before init, so cleanup restores it.
        dir_ = std::make_unique<TestDataDir>(TestDataDir::Content::Demo);
        QDir::setCurrent(dir_->path());
        // Plover sets Test5 to D and then waits for the file inchis, so the program counts as
        // running until the test creates that file.
        installTestProgram("Plover", "Test5", "inchis");
        Console console;
        TAlbatrossForma* battery = console.albatrossForma();
        battery->showScreen();
        const auto click = [battery](const char* name) {
            QTest::mouseClick(child<QPushButton>(battery, name), Qt::LeftButton);
        };
        const auto type = [battery](const char* name, const QString& text) {
            child<QLineEdit>(battery, name)->clear();
            QTest::keyClicks(child<QLineEdit>(battery, name), text);
        };

        BatteryTesting::openSubject(battery, "1991231000000");
        type("EditNumePrenumeSubiect", "SUBIECT NOU");
        type("EditBeneficiar", "PERSOANA FIZICA");
        type("EditNrRegistru", "501");
        type("EditFunctia", "SOFER");
        child<QRadioButton>(battery, "Studii3")->click();
        child<QComboBox>(battery, "EditDomiciliu")->setCurrentText("Urban");
        // Validating moves to the reasons panel, where continuing stays disabled until a reason is
        // chosen.
        click("ValideazaDatePersonale");
        QVERIFY(child(battery, "PanelMotiv")->isVisible());
        QVERIFY(!child<QPushButton>(battery, "ButonContinuaMotiv")->isEnabled());

        // The reasons dialog: one reason, then its activity types in their own dialog.
        QVERIFY(
            BatteryTesting::chooseReason(battery, console.motivExForma(), "ANGAJARE", {"CATEGORIA B", "TAXIMETRIST"}));
        QCOMPARE(child<QListWidget>(battery, "ListaMotive")->count(), 1);
        // QTRY_VERIFY keeps retrying until the button turns enabled or its timeout runs out.
        QTRY_VERIFY(child<QPushButton>(battery, "ButonContinuaMotiv")->isEnabled());
        click("ButonContinuaMotiv");

        QVERIFY(child(battery, "PanelTestare")->isVisible());
        QVERIFY(!child<QPushButton>(battery, "ButonManual")->isEnabled());
        click("ButonAutomat");
        QVERIFY(!child<QPushButton>(battery, "ButonTerminare")->isEnabled());
        // R8 is the TR button; clicking it starts Plover.
        click("R8");
        // Polls for up to 10 seconds. The script's sqlite3 write can hold the table at that
        // moment, so a DatabaseError counts as not yet done.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                try {
                    Table t(dir_->path(), "SerieSoferi.db");
                    t.open();
                    return t.asString("Test5") == "D";
                } catch (const DatabaseError&) {
                    return false; // being written at this moment: ask again
                }
            }(),
            10000);

        // The program has stored but its window is still up: the testing cannot end yet, and nothing is written.
        click("ButonTerminareTestare");
        // Ending while a program runs only warns: the probe panel stays up, the end button stays
        // off, and neither archive table gets a row.
        QCOMPARE(messages_.texts(),
                 QStringList{"Testul TR ruleaza inca. Terminati testul inainte de a incheia testarea."});
        QVERIFY(child(battery, "PanelProbe")->isVisible());
        QVERIFY(!child<QPushButton>(battery, "ButonTerminare")->isEnabled());
        QVERIFY(flags("1991231000000", clock_.today()).isEmpty());
        {
            Table p(dir_->path(), "PilotSoferi.db");
            p.open();
            QVERIFY(!p.locate(Layouts::ArchiveKey, {"1991231000000", clock_.today()}));
        }
        messages_.clear();

        // Creating inchis ends the script's wait loop, so the program exits and the panel's
        // running test becomes empty.
        QFile(dir_->filePath("inchis")).open(QIODevice::WriteOnly);
        QTRY_VERIFY_WITH_TIMEOUT(child<PanelProbe>(battery, "PanelProbe")->runningTest().isEmpty(), 10000);
        click("ButonTerminareTestare");
        // This time the testing ends: the probe panel hides, the end button and the test buttons
        // are enabled again.
        QVERIFY(!child(battery, "PanelProbe")->isVisible());
        QVERIFY(child<QPushButton>(battery, "ButonTerminare")->isEnabled());
        QVERIFY(child<QPushButton>(battery, "R8")->isEnabled());

        Table p(dir_->path(), "PilotSoferi.db");
        p.open();
        QVERIFY(p.locate(Layouts::ArchiveKey, {"1991231000000", clock_.today()}));
        QCOMPARE(p.asString("NumePrenume"), QStringLiteral("SUBIECT NOU"));
        QCOMPARE(p.asString("Motivul1"), QStringLiteral("ANGAJARE"));
        QCOMPARE(p.asString("TipActivitate"), QStringLiteral("1C")); // CATEGORIA B, TAXIMETRIST
        QCOMPARE(p.asString("CodPsihologi"), QStringLiteral("PS0101"));
        // Studii3 is the radio button clicked above.
        QCOMPARE(p.asString("NivelStudii"), QStringLiteral("liceale"));
        QCOMPARE(flags("1991231000000", clock_.today()).value(4), QStringLiteral("D"));
        // The warning was cleared earlier, so any message here would come from the successful end.
        QVERIFY(messages_.isEmpty());
    }

    // A PanelProbe on its own, without the console: each clicked button disables itself, whether
    // it started a program or only warned.
    void testButtonsStartProgramsOnce() {
        PanelProbe panel;
        panel.show();
        auto* tr = panel.findChild<QPushButton*>("R8");
        auto* rne = panel.findChild<QPushButton*>("R5");
        QCOMPARE(tr->text(), QStringLiteral("TR"));

        // No hand-off yet: every button says so.
        QTest::mouseClick(tr, Qt::LeftButton);
        QCOMPARE(messages_.last().text,
                 QStringLiteral("Nu aveti tabelul cu datele personale; reveniti si introduceti datele personale "));
        QVERIFY(!tr->isEnabled());
        // enableAll turns the buttons back on so the same panel can be tried again after the
        // hand-off.
        panel.enableAll();

        ExamenCurent e = subject();
        ExaminationWriter::handOff(dir_->path(), e, clock_.today());
        QTest::mouseClick(rne, Qt::LeftButton);
        QCOMPARE(messages_.last().text, QStringLiteral("Nu aveti testul RNE1 "));
        QVERIFY(!rne->isEnabled());
        QTest::mouseClick(rne, Qt::LeftButton); // a disabled button does nothing
        // Still two messages: the disabled button reported nothing.
        QCOMPARE(messages_.count(), 2);

        installTestProgram("Plover", "Test5");
        QTest::mouseClick(tr, Qt::LeftButton);
        QVERIFY(!tr->isEnabled());
        // A started program adds no message, and the disabled button cannot start a second copy.
        QCOMPARE(messages_.count(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                try {
                    Table t(dir_->path(), "SerieSoferi.db");
                    t.open();
                    return t.asString("Test5") == "D";
                } catch (const DatabaseError&) {
                    return false; // being written at this moment: ask again
                }
            }(),
            10000);
    }
};

QTEST_MAIN(TestExamination)
#include "tst_examination.moc"
