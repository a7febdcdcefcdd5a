#include "trials/TrialFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The trial file as a spreadsheet or a script reads it back, where it lands, and what deleting a person removes.
class TestTrialFile : public QObject {
    Q_OBJECT

    static QStringList lines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }

private slots:
    void writesOneRowPerTrialQuotingWhatNeedsIt() {
        QTemporaryDir dir;
        TrialFile::Row answered{1, "FOND", "masina stanga", 150, "B", 180, 30, 300.0, "eroare masina"};
        TrialFile::Row nothing{2, "FOND", "lumina, \"rosie\"", 420, {}, {}, {}, {}, "omisa"};
        QString error;
        QVERIFY2(
            TrialFile::write(dir.path(), "1750612400011", QDate(2026, 3, 10), "Kestrel", {answered, nothing}, &error),
            qPrintable(error));
        const QString path = dir.filePath("trials/1750612400011_2026-03-10_Kestrel.csv");
        QCOMPARE(TrialFile::path(dir.path(), "1750612400011", QDate(2026, 3, 10), "Kestrel"), path);
        QCOMPARE(lines(path),
                 (QStringList{TrialFile::header(), "1,FOND,masina stanga,150,B,180,30,300.000,eroare masina",
                              "2,FOND,\"lumina, \"\"rosie\"\"\",420,,,,,omisa"}));
        // Written again, the file is replaced whole.
        QVERIFY(TrialFile::write(dir.path(), "1750612400011", QDate(2026, 3, 10), "Kestrel", {nothing}));
        QCOMPARE(lines(path).size(), 2);
    }

    // A program that timed its trials in milliseconds adds three columns after the others, so a reader of the first
    // nine reads either file; a trial without a press leaves the response and the time empty.
    void millisecondColumnsFollowTheOthers() {
        QTemporaryDir dir;
        TrialFile::Row answered{1, "FOND", "luminile", 150, "buton", 167, 18, 180.0, "corecta"};
        answered.stimulusMs = 1500.0;
        answered.responseMs = 1662.25;
        TrialFile::Row nothing{2, "FOND", "luminile", 420, {}, {}, {}, {}, "omisa"};
        nothing.stimulusMs = 4200.0;
        QVERIFY(TrialFile::write(dir.path(), "1750612400011", QDate(2026, 3, 10), "Plover", {answered, nothing}));
        const QStringList expected{"proba,faza,stimul,tact_stimul,raspuns,tact_raspuns,tr_tacte,tr_ms,clasificare,"
                                   "ms_stimulus,ms_response,rt_ms",
                                   "1,FOND,luminile,150,buton,167,18,180.000,corecta,1500.000,1662.250,162.250",
                                   "2,FOND,luminile,420,,,,,omisa,4200.000,,"};
        QCOMPARE(lines(dir.filePath("trials/1750612400011_2026-03-10_Plover.csv")), expected);
        QCOMPARE(TrialFile::timedHeader(), expected.first());
    }

    // The names are fixed: files already stored are found by them. A code that loses characters in its name
    // carries the first eight hex digits of the SHA-256 of its UTF-8 text.
    void aCodeHasANameOfItsOwn_data() {
        QTest::addColumn<QString>("cnp");
        QTest::addColumn<QString>("name");
        QTest::newRow("a CNP keeps its name") << "1750612400011"
                                              << "1750612400011_2026-03-10_Plover.csv";
        QTest::newRow("letters and digits") << "ABC123"
                                            << "ABC123_2026-03-10_Plover.csv";
        QTest::newRow("a dash") << "12-3"
                                << "123-2c3312d0_2026-03-10_Plover.csv";
        QTest::newRow("the dash elsewhere") << "1-23"
                                            << "123-29ba6b0c_2026-03-10_Plover.csv";
        QTest::newRow("a blank after") << "1750612400011 "
                                       << "1750612400011-f50469a8_2026-03-10_Plover.csv";
        QTest::newRow("out of the folder") << "../../etc/x"
                                           << "etcx-56da1a2e_2026-03-10_Plover.csv";
        QTest::newRow("a Romanian letter") << QString::fromUtf8("ȘTEFAN") << "TEFAN-7c4f39b8_2026-03-10_Plover.csv";
        QTest::newRow("empty") << ""
                               << "fara-cnp-e3b0c442_2026-03-10_Plover.csv";
        QTest::newRow("only a blank") << " "
                                      << "fara-cnp-36a9e7f1_2026-03-10_Plover.csv";
    }

    void aCodeHasANameOfItsOwn() {
        QFETCH(QString, cnp);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = TrialFile::path(dir.path(), cnp, QDate(2026, 3, 10), "Plover");
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("trials"));
        QCOMPARE(QFileInfo(path).dir().absolutePath(), QDir(dir.filePath("trials")).absolutePath());
        QCOMPARE(QFileInfo(path).fileName(), name);
    }

    void aFailureIsReported() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath("trials")); // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!TrialFile::write(dir.path(), "1750612400011", QDate(2026, 3, 10), "Plover", {}, &error));
        QVERIFY(!error.isEmpty());
    }

    void removingAPersonRemovesOnlyHisFiles() {
        QTemporaryDir dir;
        for (const char* cnp : {"1750612400011", "17506124000110", "2820304123456"})
            QVERIFY(TrialFile::write(dir.path(), cnp, QDate(2026, 3, 10), "Plover", {}));
        QVERIFY(TrialFile::write(dir.path(), "1750612400011", QDate(2026, 4, 1), "Kestrel", {}));
        QCOMPARE(TrialFile::removeFor(dir.path(), "1750612400011"), 2);
        QCOMPARE(QDir(dir.filePath("trials")).entryList(QDir::Files).size(), 2);
        QCOMPARE(TrialFile::removeFor(dir.path(), "1750612400011"), 0);
    }

    // Codes whose names once met, or begin one another: removing one person leaves every other one's file, and a
    // file a crash left half written goes with its person.
    void removingACodeLeavesEveryOtherCode() {
        const QStringList codes{"123", "12-3", "1-23", "1234", "12", "", " ", "123 "};
        for (const QString& gone : codes) {
            QTemporaryDir dir;
            for (const QString& cnp : codes)
                QVERIFY(TrialFile::write(dir.path(), cnp, QDate(2026, 3, 10), "Plover", {}));
            const QString leftOver = TrialFile::path(dir.path(), gone, QDate(2026, 3, 11), "Kestrel") + ".part-x1y2";
            QFile half(leftOver);
            QVERIFY(half.open(QIODevice::WriteOnly));
            half.close();
            QCOMPARE(TrialFile::removeFor(dir.path(), gone), 2);
            for (const QString& cnp : codes)
                QCOMPARE(QFileInfo::exists(TrialFile::path(dir.path(), cnp, QDate(2026, 3, 10), "Plover")),
                         cnp != gone);
            QVERIFY(!QFileInfo::exists(leftOver));
        }
    }
};

QTEST_GUILESS_MAIN(TestTrialFile)
#include "tst_TrialFile.moc"
