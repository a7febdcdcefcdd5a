#include "layouts/Layouts.h"
#include "rtf/RtfReader.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextDocument>

// What the initializer gives the RMC1 test: its road picture, the subject's instructions, the help topic the
// program opens, and demonstration rows that hang together as the test would have stored them.
class TestOspreyData : public QObject {
    Q_OBJECT

private slots:
    void filesTheProgramOpens() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        const QImage road(dir.filePath("Osprey_sosea.bmp"));
        QCOMPARE(road.size(), QSize(1024, 640));
        QVERIFY(road.pixelColor(512, 20) != road.pixelColor(512, 620)); // sky above, road below

        QTextDocument instructions;
        QVERIFY(RtfReader().readFile(dir.filePath("Osprey.rtf"), &instructions));
        const QString text = instructions.toPlainText();
        for (const char* words : {"comanda 4", "Vigilența", "viteza 1", "viteza 2", "autotempo", "„Eroare”"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);

        QFile help(dir.filePath("RCM1Help.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(help.readAll().contains("<a name=\"10\">"));
    }

    // Every demonstration row: the counts of each part add up, the derived fields follow from them, and the
    // coefficients in the row are the ones in the coefficient tables.
    void demonstrationRowsAgree() {
        TestDataDir dir(TestDataDir::Content::Demo);
        Table d(dir.path(), "Osprey.dbf");
        d.open();
        QVERIFY(d.recordCount() >= 10);
        const QStringList codes{"A3", "A4", "B1", "B5", "B4", "C1", "C2", "C4", "C6"};
        for (d.first(); !d.eof(); d.next()) {
            const auto i = [&](int f) { return d.asInteger(f); };
            const auto x = [&](int f) { return d.asFloat(f); };
            QCOMPARE(i(11) + i(12) + i(13), 33);
            QCOMPARE(i(15) + i(16) + i(17), 33);
            QCOMPARE(i(19), 33);
            QVERIFY(d.value(10).isNull());
            QVERIFY(i(7) >= 5 && i(7) <= 13 && i(8) + i(9) <= i(7));
            QVERIFY(qAbs(x(14) - (33.0 - i(13)) / (i(12) + 33)) < 1e-9);
            QVERIFY(qAbs(x(22) - i(19) / x(21)) < 1e-9);
            QVERIFY(qAbs(x(29) - (15.0 - i(26) - i(27)) / 15) < 1e-9);
            QVERIFY(qAbs(x(33) - double(i(7) - i(8) - i(9)) / i(7)) < 1e-9);
            QCOMPARE(x(42), x(21));
            QVERIFY(x(31) > 0.4 && x(32) > 0.4 && x(30) > 0);
            const QVariantList key{d.asString("CNP"), d.asDate("DATAEX")};
            for (int s = 0; s < codes.size(); ++s) {
                Table coef(dir.path(), "Coef" + codes[s] + ".db");
                coef.open();
                QVERIFY(coef.locate(Layouts::ClassKey, key));
                QVERIFY2(qAbs(coef.asFloat(2) - x(33 + s)) <= 0.5e-4, qPrintable(codes[s]));
            }
        }
    }
};

QTEST_MAIN(TestOspreyData)
#include "tst_ospreydata.moc"
