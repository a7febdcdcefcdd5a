#include "layouts/Layouts.h"
#include "rtf/RtfReader.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextDocument>

#include <cmath>

// What the initializer gives the CIRCULATIE test: the semaphore pictures and the landscape the program loads, the
// subject's instructions and the help topic the program opens.
class TestMerlinData : public QObject {
    Q_OBJECT

private slots:
    void filesTheProgramOpens() {
        TestDataDir dir;
        QVERIFY(dir.isValid());
        const QImage red(dir.filePath("semnal_rosu.bmp"));
        const QImage green(dir.filePath("semnal_verde.bmp"));
        QCOMPARE(red.width(), 20);
        QCOMPARE(green.size(), red.size());
        QCOMPARE(red.pixelColor(10, 10), QColor(255, 0, 0));   // the top lamp lit
        QCOMPARE(green.pixelColor(10, 29), QColor(0, 255, 0)); // the bottom one
        QCOMPARE(QImage(dir.filePath("Circulatie_fond.bmp")).size(), QSize(769, 513));

        QTextDocument instructions;
        QVERIFY(RtfReader().readFile(dir.filePath("Merlin.rtf"), &instructions));
        const QString text = instructions.toPlainText();
        for (const char* words : {"semafor", "1: roșu", "6: verde", "cercului din stânga", "15 vagoneți"})
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);

        QFile help(dir.filePath("MerlinHelp.html"));
        QVERIFY(help.open(QIODevice::ReadOnly));
        QVERIFY(help.readAll().contains("<a name=\"10\">"));
    }

    // Every demonstration row: a whole FOND's passes and lightings, answers within the lightings, the spread from
    // the two sums, and the counts giving back B1 wherever B1 lies in [0, 1].
    void demonstrationRowsAgree() {
        TestDataDir dir(TestDataDir::Content::Demo);
        Table d(dir.path(), "Merlin.dbf");
        d.open();
        QVERIFY(d.recordCount() >= 10);
        for (d.first(); !d.eof(); d.next()) {
            const auto i = [&](int f) { return d.asInteger(f); };
            const auto x = [&](int f) { return d.asFloat(f); };
            QCOMPARE(i(7), 90);
            QCOMPARE(i(13) + i(18), 19);
            QVERIFY(i(14) <= i(13) && i(15) <= i(18));
            const int answers = i(14) + i(15);
            if (answers >= 2)
                QVERIFY(std::abs(x(19) - std::sqrt((x(16) * x(16) + x(17) * x(17)) / (answers - 1))) < 1e-9);
            const double b1 = x(21);
            if (b1 >= 0 && b1 <= 1)
                QCOMPARE(i(8) + i(10) + i(11) + i(12), int(std::lround(90 * (1 - b1))));
        }
    }
};

QTEST_MAIN(TestMerlinData)
#include "tst_merlindata.moc"
