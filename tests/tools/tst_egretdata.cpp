#include "init/EgretData.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"

#include <QtTest>

// What the initializer gives the profile program: the two personality tables, and on the demonstration data an
// examination handed over with scores and paper-pencil classes that the archive marks as taken.
class TestEgretData : public QObject {
    Q_OBJECT

private slots:
    void personalityTables() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        for (const TableLayout& layout : {Layouts::persProfil(), Layouts::redstartProfil()}) {
            Table t(dir.path(), layout.fileName);
            t.open();
            QCOMPARE(t.fields(), layout.fields);
            QCOMPARE(t.fieldCount(), 8);
            QVERIFY(t.isEmpty()); // filled by programs outside the system
        }
        QVERIFY(!QFileInfo::exists(dir.filePath("TemporarSoferi.db")));
    }

    void demonstrationExamination() {
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        Table handOff(dir.path(), Layouts::temporarSoferi().fileName);
        handOff.open();
        QCOMPARE(handOff.recordCount(), 1);
        const QVariantList key{handOff.asString(0), handOff.asDate(1)};
        QCOMPARE(handOff.asString(0), EgretData::DemoCnp);
        QCOMPARE(handOff.asString(2), EgretData::DemoName);

        Table archive(dir.path(), Layouts::testEfSoferi().fileName);
        archive.open();
        QVERIFY(archive.locate(Layouts::ArchiveKey, key));
        Table a1(dir.path(), "A1.db");
        a1.open();
        QVERIFY(a1.locate(Layouts::ClassKey, key));
        // Every paper-pencil test flagged taken (positions 22 to 27) has its class in A1 (tests 21 to 26).
        int taken = 0;
        for (int i = 0; i < 6; ++i) {
            const bool flagged = archive.asString(22 + i) == "D";
            taken += flagged;
            QCOMPARE(a1.asFloat(22 + i) > 0, flagged);
        }
        QVERIFY(taken >= 3);

        Table pers(dir.path(), Layouts::persProfil().fileName);
        pers.open();
        QVERIFY(pers.locate(Layouts::ClassKey, key));
        QList<qint64> scores;
        for (int pos = 2; pos <= 7; ++pos)
            scores << pers.asInteger(pos);
        QCOMPARE(scores, (QList<qint64>{5, 7, 2, 2, 9, 5}));
        QVERIFY(pers.recordCount() >= 2);
    }
};

QTEST_MAIN(TestEgretData)
#include "tst_egretdata.moc"
