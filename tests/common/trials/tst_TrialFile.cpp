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

    void aCnpNeverLeavesTheFolder() {
        QTemporaryDir dir;
        const QString path = TrialFile::path(dir.path(), "../../etc/x", QDate(2026, 3, 10), "Plover");
        QCOMPARE(QFileInfo(path).dir().dirName(), QStringLiteral("trials"));
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("etcx_2026-03-10_Plover.csv"));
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
};

QTEST_GUILESS_MAIN(TestTrialFile)
#include "tst_TrialFile.moc"
