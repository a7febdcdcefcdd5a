#include "../ConsoleHandOff.h"
#include "archive/PersonDeletion.h"
#include "archive/ReportWriter.h"
#include "domain/DateValue.h"
#include "domain/TestColumns.h"
#include "init/DataDirInitializer.h"
#include "layouts/Layouts.h"
#include "layouts/ResultOutbox.h"
#include "layouts/StationErasures.h"
#include "support/ApparatusTesting.h"
#include "support/ServerTesting.h"
#include "tables/PgConnection.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "tables/TableSession.h"
#include "trials/TrialFile.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

// A laboratory of two stations on one archive server: the office's data directory made with the server, a booth's
// joining it; both examine a subject at the same moment (the hand-off, Plover run by a scripted panel as a real
// process in simulated time, the archive's final write), and every row of both reaches the one archive.
class TestStations : public QObject {
    Q_OBJECT

private slots:
    // An archive whose making was cut short (its tables begun, its schema version, written last, missing) is made
    // again by the next initializer, not joined half made.
    void anArchiveMadeHalfIsMadeAgain() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString first = root.filePath("intrerupt");
        QVERIFY(QDir().mkpath(first));
        QVERIFY(ServerTesting::useServer(first, server.address()));
        TableFiles::create(first, Layouts::pilotSoferi().fileName, Layouts::pilotSoferi().fields);
        const QString office = root.filePath("birou");
        const DataDirInitializer::Result made = ServerTesting::makeStation(office, server.address());
        QVERIFY2(made.ok, qPrintable(made.message));
        QVERIFY(!made.joinedServer);
        QVERIFY(TableFiles::exists(office, "CodPsiholog.db"));
    }

    void twoStationsExamineAtOnceAndLoseNothing() {
        ServerTesting::Database server;
        QVERIFY2(server.isValid(), qPrintable(server.error()));
        QTemporaryDir root;
        const QString office = root.filePath("birou");
        const QString booth = root.filePath("cabina");
        DataDirInitializer::Result made = ServerTesting::makeStation(office, server.address(), true);
        QVERIFY2(made.ok, qPrintable(made.message));
        QVERIFY(!made.joinedServer);
        made = ServerTesting::makeStation(booth, server.address());
        QVERIFY2(made.ok, qPrintable(made.message));
        QVERIFY(made.joinedServer); // the archive the office made is kept, not replaced

        // The archive is the server's: no archive file at the booth, and the booth sees the office's archive.
        QVERIFY(!QFile::exists(QDir(booth).filePath("PilotSoferi.db")));
        QVERIFY(!QFile::exists(QDir(office).filePath("PilotSoferi.db")));
        TableSession::addPassword(Layouts::TablePassword);
        const auto examinations = [](const QString& dir) {
            Table t(dir, "PilotSoferi.db");
            t.open();
            return t.recordCount();
        };
        const int before = examinations(booth);
        QVERIFY(before > 0);
        QCOMPARE(examinations(office), before);

        const QDate today = QDate::currentDate();
        ExamenCurent atOffice = ConsoleHandOff::subject(901);
        ExamenCurent atBooth = ConsoleHandOff::subject(902);
        atBooth.CNP = QStringLiteral("1850312123456");
        atBooth.NumePrenume = QStringLiteral("POPA ANDREI");
        QVERIFY(ConsoleHandOff::handOff(office, atOffice, today));
        QVERIFY(ConsoleHandOff::handOff(booth, atBooth, today));

        ApparatusTesting::Run officeRun;
        ApparatusTesting::Run boothRun;
        {
            std::thread first([&] {
                officeRun = ApparatusTesting::runProgram("Plover", office, ApparatusTesting::ploverFondScript());
            });
            boothRun = ApparatusTesting::runProgram("Plover", booth, ApparatusTesting::ploverFondScript());
            first.join();
        }
        QVERIFY2(officeRun.clean(), qPrintable(officeRun.errors));
        QVERIFY2(boothRun.clean(), qPrintable(boothRun.errors));
        bool officeWritten = false;
        bool boothWritten = false;
        {
            std::thread first([&] { officeWritten = ConsoleHandOff::writeArchive(office, atOffice); });
            boothWritten = ConsoleHandOff::writeArchive(booth, atBooth);
            first.join();
        }
        QVERIFY(officeWritten);
        QVERIFY(boothWritten);

        const QString column = QStringLiteral("T%1").arg(TestColumns::Tr);
        for (const auto& [dir, exam] : {std::pair{office, atOffice}, std::pair{booth, atBooth}}) {
            // Read from the other station: it is one archive.
            const QString other = dir == office ? booth : office;
            const auto read = [&](const QString& table, const QString& key, const QString& field) {
                return ApparatusTesting::stored(other, table, key, exam.CNP, today, field);
            };
            QCOMPARE(read("Plover.dbf", Layouts::DetailKey, "CORECTE").toInt(), 50);
            QCOMPARE(read("CoefB2.db", Layouts::ClassKey, column).toDouble(), 0.02);
            QVERIFY(read("B2.db", Layouts::ClassKey, column).toInt() >= 1);
            QCOMPARE(read("TestEfSoferi.db", Layouts::ArchiveKey, "TR").toString(), QStringLiteral("D"));
            QCOMPARE(read("PilotSoferi.db", Layouts::ArchiveKey, "NrRegistru").toLongLong(), exam.NrRegistru);
            // The hand-off and the trial file are the station's own.
            Table serie(dir, "SerieSoferi.db");
            serie.open();
            QCOMPARE(serie.asString("CNP"), exam.CNP);
            QCOMPARE(serie.asString("Test5"), QStringLiteral("D"));
            QVERIFY(QFile::exists(TrialFile::path(dir, exam.CNP, today, "Plover")));
            QVERIFY(!QFile::exists(TrialFile::path(other, exam.CNP, today, "Plover")));
        }
        QCOMPARE(examinations(office), before + 2);

        // The office reports the day and deletes the booth's subject, on the same archive.
        const ReportWriter::Result report =
            ReportWriter::write(office, DataDirInitializer::LaboratoryCode, today, today);
        QCOMPARE(report.outcome, ReportWriter::Outcome::Written);
        QStringList reported;
        {
            Table copy(office, "RaportDecriptat.db"); // the office's own file
            copy.open();
            for (copy.first(); !copy.eof(); copy.next())
                reported << copy.asString("CNP");
        }
        QCOMPARE(int(reported.size()), report.rows);
        QVERIFY(reported.contains(atOffice.CNP) && reported.contains(atBooth.CNP));

        // Results kept at the office for a server that was away, one store of each subject: the deleted person's
        // must not come back with their delivery.
        for (const ExamenCurent* exam : {&atBooth, &atOffice}) {
            ResultOutbox kept(office);
            kept.take("B2.db", Layouts::ClassKey);
            QVERIFY(kept.seal({"Plover", exam->NumePrenume, exam->CNP, DateValue::fromDate(today), 12}));
        }
        // The booth keeps its own: the deleted person's trial file and a store of each subject.
        for (const ExamenCurent* exam : {&atBooth, &atOffice}) {
            ResultOutbox kept(booth);
            kept.take("B2.db", Layouts::ClassKey);
            QVERIFY(kept.seal({"Plover", exam->NumePrenume, exam->CNP, DateValue::fromDate(today), 12}));
        }
        QVERIFY2(PersonDeletion::run(office, atBooth.NumePrenume, atBooth.CNP, {}) == PersonDeletion::Outcome::Deleted,
                 qPrintable(PersonDeletion::lastError()));
        QCOMPARE(ResultOutbox::removeFor(office, atBooth.CNP), 0);
        QCOMPARE(ResultOutbox::removeFor(office, atOffice.CNP), 1);

        // The booth's files of the person go at its next start; what it makes of him afterwards (examined again)
        // stays, and so does everything of the others.
        QVERIFY(QFile::exists(TrialFile::path(booth, atBooth.CNP, today, "Plover")));
        TrialFile::Row trial;
        trial.trial = 1;
        trial.phase = QStringLiteral("FOND");
        QVERIFY(TrialFile::write(booth, atBooth.CNP, today.addDays(1), "Kestrel", {trial}));
        {
            // Made a moment after the deletion (a file's time is kept to the system's coarse clock, a few ms).
            QFile later(TrialFile::path(booth, atBooth.CNP, today.addDays(1), "Kestrel"));
            QVERIFY(later.open(QIODevice::ReadWrite));
            QVERIFY(later.setFileTime(QDateTime::currentDateTime().addSecs(2), QFileDevice::FileModificationTime));
        }
        QCOMPARE(StationErasures::apply(booth), 2);
        QVERIFY(!QFile::exists(TrialFile::path(booth, atBooth.CNP, today, "Plover")));
        QVERIFY(QFile::exists(TrialFile::path(booth, atBooth.CNP, today.addDays(1), "Kestrel")));
        QCOMPARE(ResultOutbox::codes(booth), QStringList{atOffice.CNP});
        QVERIFY(QFile::exists(TrialFile::path(office, atOffice.CNP, today, "Plover")));
        QCOMPARE(StationErasures::apply(booth), 0);
        {
            // The server keeps a digest of the code, never the code.
            PgConnection db(server.address());
            auto s = db.prepare("SELECT digest FROM varden_erasures", "varden_erasures");
            QVERIFY(s->step());
            QCOMPARE(s->columnText(0), StationErasures::digest(atBooth.CNP));
            QVERIFY(!s->columnText(0).contains(atBooth.CNP));
        }
        const auto stored = [&](const ExamenCurent& exam, const QString& table, const QString& key) {
            return ApparatusTesting::stored(booth, table, key, exam.CNP, today, 0).isValid();
        };
        for (const auto& [table, key] :
             {std::pair{"PilotSoferi.db", Layouts::ArchiveKey}, std::pair{"TestEfSoferi.db", Layouts::ArchiveKey},
              std::pair{"B2.db", Layouts::ClassKey}, std::pair{"CoefB2.db", Layouts::ClassKey},
              std::pair{"Plover.dbf", Layouts::DetailKey}}) {
            QVERIFY2(!stored(atBooth, table, key), table);
            QVERIFY2(stored(atOffice, table, key), table);
        }
        QCOMPARE(examinations(booth), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestStations)
#include "tst_stations.moc"
