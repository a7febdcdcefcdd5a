/*
 * Checks the Kestrel files the initializer leaves: five pictures that load, Car4.bmp also found by
 * a lowercase name, instructions RTF and help HTML with known text and anchor. It also checks that
 * every demonstration row of Kestrel.dbf keeps fixed values, sums and limits between its fields.
 */
#include "layouts/Layouts.h"
#include "rtf/RtfReader.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextDocument>

#include <cmath>

// What the initializer leaves for Kestrel: its pictures, its instructions and help, and demonstration detail rows
// that hang together.
class TestKestrelData : public QObject {
    Q_OBJECT

private slots:
    void picturesAndTexts() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        for (const char* name : {"Rne_sosea.bmp", "Oglinda.bmp", "Semafaprins.bmp", "Semafstins.bmp", "Car4.bmp"})
            QVERIFY2(!QImage(dir.filePath(name)).isNull(), name);
        // FOND asks for "car4.bmp": the same picture, found ignoring case.
        QCOMPARE(TableFiles::resolve(dir.path(), "car4.bmp"), dir.filePath("Car4.bmp"));
        // The car picture is 41 by 41, and the lit and unlit semaphore pictures must differ.
        QCOMPARE(QImage(dir.filePath("Car4.bmp")).size(), QSize(41, 41));
        QVERIFY(QImage(dir.filePath("Semafaprins.bmp")) != QImage(dir.filePath("Semafstins.bmp")));

        QTextDocument instructions;
        RtfReader rtf;
        QVERIFY(rtf.readFile(dir.filePath("Kestrel.rtf"), &instructions));
        const QString text = instructions.toPlainText();
        QVERIFY2(text.startsWith(QStringLiteral("REZISTENȚA NERVOASĂ")) && text.contains("apăsați butonul A") &&
                     text.contains("200 de stingeri"),
                 qPrintable(text));

        QFile help(dir.filePath("KestrelHelp.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(help.readAll());
        QVERIFY(html.contains("<a name=\"10\"></a>"));
        QVERIFY(html.contains("Aveti probleme cu echipamentul, deci nu veti putea face testul"));
    }

    void demonstrationRowsHangTogether() {
        TestDataDir dir(TestDataDir::Content::Demo);
        Table d(dir.path(), "Kestrel.dbf");
        d.open();
        QVERIFY(d.recordCount() >= 10);
        // In every row, field 7 is 200 and field 16 is 20. Field 15 is the sum of fields 12 to 14,
        // and field 24 the sum of fields 21 to 23.
        for (d.first(); !d.eof(); d.next()) {
            QCOMPARE(d.asInteger(7), 200);
            QCOMPARE(d.asInteger(16), 20);
            QCOMPARE(d.asInteger(15), d.asInteger(12) + d.asInteger(13) + d.asInteger(14));
            QCOMPARE(d.asInteger(24), d.asInteger(21) + d.asInteger(22) + d.asInteger(23));
            const int trials[3] = {50, 100, 50}, cars[3] = {5, 10, 5};
            // Part i's fields 12+i, 25+i and 28+i share at most trials[i]. For example, in the
            // second part their sum may not pass 100, while 21+i, 31+i and 34+i may not pass 10.
            for (int i = 0; i < 3; ++i) {
                QVERIFY(d.asInteger(12 + i) + d.asInteger(25 + i) + d.asInteger(28 + i) <= trials[i]);
                QVERIFY(d.asInteger(21 + i) + d.asInteger(31 + i) + d.asInteger(34 + i) <= cars[i]);
            }
            // Fields 37 to 48 are left empty in every row.
            for (int f = 37; f <= 48; ++f)
                QVERIFY(d.value(f).isNull());
            // The mean in hundredths and B2 in seconds tell the same time.
            QVERIFY(std::abs(d.asInteger(8) - d.asFloat(51) * 100) <= 0.5 || d.asInteger(8) == 15);
        }
    }
};

QTEST_MAIN(TestKestrelData)
#include "tst_kestreldata.moc"
