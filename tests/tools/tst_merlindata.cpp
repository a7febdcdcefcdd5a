#include "rtf/RtfReader.h"
#include "support/TestDataDir.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextDocument>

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
};

QTEST_MAIN(TestMerlinData)
#include "tst_merlindata.moc"
