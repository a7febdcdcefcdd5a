/*
 * Checks the Windows-1250 conversions in CodePage1250 and SingleByteCodePage. Single bytes must
 * decode to the paired letters and encode back, comma-below letters must encode to the cedilla
 * bytes, and unmappable characters must become question marks. The 1252 table must agree or differ
 * with 1250 as the rows say, and decodeText must choose between UTF-8 and 1250 for file contents.
 */
#include "rtf/CodePage1250.h"
#include "rtf/SingleByteCodePage.h"

#include <QTest>

class TestCodePage1250 : public QObject {
    Q_OBJECT
private slots:
    void romanianLetters_data();
    void romanianLetters();
    void commaBelowBecomesCedilla_data();
    void commaBelowBecomesCedilla();
    void unmappableCharactersBecomeQuestionMarks();
    void windows1252DiffersWhereItShould_data();
    void windows1252DiffersWhereItShould();
    void legacyTextFiles_data();
    void legacyTextFiles();
};

// Each row is checked in both directions, so every listed mapping must round-trip.
void TestCodePage1250::romanianLetters_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<QString>("letter");
    QTest::newRow("a breve") << '\xE3' << QStringLiteral("ă");
    QTest::newRow("A breve") << '\xC3' << QStringLiteral("Ă");
    QTest::newRow("a circumflex") << '\xE2' << QStringLiteral("â");
    QTest::newRow("A circumflex") << '\xC2' << QStringLiteral("Â");
    QTest::newRow("i circumflex") << '\xEE' << QStringLiteral("î");
    QTest::newRow("I circumflex") << '\xCE' << QStringLiteral("Î");
    QTest::newRow("s cedilla") << '\xBA' << QStringLiteral("ş");
    QTest::newRow("S cedilla") << '\xAA' << QStringLiteral("Ş");
    QTest::newRow("t cedilla") << '\xFE' << QStringLiteral("ţ");
    QTest::newRow("T cedilla") << '\xDE' << QStringLiteral("Ţ");
    QTest::newRow("euro") << '\x80' << QStringLiteral("€");
    QTest::newRow("low quote") << '\x84' << QStringLiteral("„");
    QTest::newRow("ascii") << 'A' << QStringLiteral("A");
}

void TestCodePage1250::romanianLetters() {
    QFETCH(char, byte);
    QFETCH(QString, letter);
    const QByteArray bytes(1, byte);
    QCOMPARE(CodePage1250::decode(bytes), letter);
    QCOMPARE(CodePage1250::encode(letter), bytes);
}

void TestCodePage1250::commaBelowBecomesCedilla_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("s comma") << QStringLiteral("ș") << QByteArray("\xBA");
    QTest::newRow("S comma") << QStringLiteral("Ș") << QByteArray("\xAA");
    QTest::newRow("t comma") << QStringLiteral("ț") << QByteArray("\xFE");
    QTest::newRow("T comma") << QStringLiteral("Ț") << QByteArray("\xDE");
    // The bytes are split into adjacent literals because a hex escape keeps reading hex digits:
    // "\xAAcoal" would read \xAAc as one escape, and "\xFEar" would read \xFEa.
    QTest::newRow("word") << QStringLiteral("Școală țară")
                          << QByteArray("\xAA"
                                        "coal\xE3 \xFE"
                                        "ar\xE3");
}

// Only encode is checked. The rows above decode these bytes to the cedilla letters, so the comma
// forms cannot round-trip.
void TestCodePage1250::commaBelowBecomesCedilla() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(CodePage1250::encode(text), bytes);
}

void TestCodePage1250::unmappableCharactersBecomeQuestionMarks() {
    QCOMPARE(CodePage1250::encode(QStringLiteral("ã∑")), QByteArray("??"));
    QCOMPARE(SingleByteCodePage::windows1250().fromUnicode(u'ã'), -1);
}

void TestCodePage1250::windows1252DiffersWhereItShould_data() {
    QTest::addColumn<char>("byte");
    QTest::addColumn<QString>("in1250");
    QTest::addColumn<QString>("in1252");
    QTest::newRow("0xE3") << '\xE3' << QStringLiteral("ă") << QStringLiteral("ã");
    QTest::newRow("0xBA") << '\xBA' << QStringLiteral("ş") << QStringLiteral("º");
    QTest::newRow("0x8C") << '\x8C' << QStringLiteral("Ś") << QStringLiteral("Œ");
    QTest::newRow("0xE2 shared") << '\xE2' << QStringLiteral("â") << QStringLiteral("â");
}

// The test relies on forNumber returning a table for both 1250 and 1252, since the result is used
// without a check.
void TestCodePage1250::windows1252DiffersWhereItShould() {
    QFETCH(char, byte);
    QFETCH(QString, in1250);
    QFETCH(QString, in1252);
    const QByteArray bytes(1, byte);
    QCOMPARE(SingleByteCodePage::forNumber(1250)->decode(bytes), in1250);
    QCOMPARE(SingleByteCodePage::forNumber(1252)->decode(bytes), in1252);
}

void TestCodePage1250::legacyTextFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("utf-8") << QByteArray("Bra\xC8\x99ov") << QStringLiteral("Brașov");
    QTest::newRow("utf-8 with byte order mark") << QByteArray("\xEF\xBB\xBFT\xC3\xA2rg") << QStringLiteral("Târg");
    QTest::newRow("windows-1250") << QByteArray("Bra\xBAov \xEEn \xFE"
                                                "ar\xE3")
                                  << QStringLiteral("Braşov în ţară");
    // A valid UTF-8 lead byte cut short at the end is not UTF-8.
    QTest::newRow("truncated utf-8") << QByteArray("ab\xC8") << QStringLiteral("abČ");
}

void TestCodePage1250::legacyTextFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // Per the rows, UTF-8 is accepted with or without a byte order mark, and the mark is dropped.
    // Bytes that are not valid UTF-8 are decoded as 1250 instead, as the truncated row shows.
    QCOMPARE(CodePage1250::decodeText(bytes), text);
}

// A QCoreApplication is enough, since only strings and bytes are compared.
QTEST_GUILESS_MAIN(TestCodePage1250)
#include "tst_CodePage1250.moc"
