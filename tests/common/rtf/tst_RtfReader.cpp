/*
 * Tests RtfReader, which turns RTF bytes into a QTextDocument, through data-driven slots that each
 * feed a small RTF string or a fixture file and compare the resulting text, formats, tables and
 * images. The helpers walk the document: paragraphs and firstTable look only at the root frame's
 * children, while formatOf and images scan every block, cell paragraphs included. Paragraph,
 * character and table checks compare against strings from DocumentDescription, so each expected
 * string is that class's rendering of the document. All slots read into the same document_, and
 * the expected values assume each read replaces whatever an earlier slot left there.
 */
#include "DocumentDescription.h"
#include "rtf/RtfReader.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

// Lets Limits values sit in a QTest data column and come back out through QFETCH.
Q_DECLARE_METATYPE(RtfReader::Limits)

namespace {

QByteArray fixture(const QString& name) {
    // VARDEN_FIXTURES must expand to a string literal for this concatenation to compile. A fixture
    // that cannot be opened stops the whole run with qFatal rather than failing a single test.
    QFile file(QStringLiteral(VARDEN_FIXTURES "/rtf/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

// Top-level paragraphs, tables left out.
QList<QTextBlock> paragraphs(const QTextDocument& document) {
    QList<QTextBlock> blocks;
    // A child frame at this level is a table or another frame; only plain blocks are kept, so
    // paragraphs inside cells are not counted.
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        if (!it.currentFrame())
            blocks << it.currentBlock();
    }
    return blocks;
}

QTextTable* firstTable(const QTextDocument& document) {
    for (auto it = document.rootFrame()->begin(); !it.atEnd(); ++it) {
        // Returns the first child frame that is a table, or nullptr if there is none, which
        // letterheadFixture checks before using it.
        if (auto* table = qobject_cast<QTextTable*>(it.currentFrame()))
            return table;
    }
    return nullptr;
}

// The format of the fragment holding exactly this text, anywhere in the document.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
        }
    }
    // Blocks are walked in document order, table cells included, and the first exact match wins. A
    // miss logs a warning and returns an empty format, so the caller's property checks fail
    // instead of crashing.
    qWarning("no fragment '%s'", qPrintable(text));
    return QTextCharFormat();
}

QList<QTextImageFormat> images(const QTextDocument& document) {
    QList<QTextImageFormat> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // Each image is a fragment whose char format is an image format, standing for one
            // U+FFFC in the text.
            if (it.fragment().charFormat().isImageFormat())
                found << it.fragment().charFormat().toImageFormat();
        }
    }
    return found;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // Returned as hex text, the form RTF picture data takes when it is not given with \bin; the
    // binary data row turns it back with fromHex.
    return bytes.toHex();
}

QImage sampleImage() {
    // 8x4 is the pixel size that pictures() expects after every successful decode.
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 30));
    return image;
}

} // namespace

class TestRtfReader : public QObject {
    Q_OBJECT
private slots:
    void recognisesRtf_data();
    void recognisesRtf();
    void romanianFixture();
    void formattingFixture();
    void letterheadFixture();
    void codePages_data();
    void codePages();
    void destinations_data();
    void destinations();
    void specialCharacters_data();
    void specialCharacters();
    void paragraphBreaks_data();
    void paragraphBreaks();
    void paragraphFormat_data();
    void paragraphFormat();
    void characterFormat_data();
    void characterFormat();
    void tables_data();
    void tables();
    void pictures_data();
    void pictures();
    void malformedInput_data();
    void malformedInput();
    void limits_data();
    void limits();
    void longParagraphsAreCut();
    void missingFile();

private:
    // Shared by all slots of this object. missingFile fills it itself before checking that a
    // failed read leaves it alone.
    QTextDocument document_;
};

void TestRtfReader::recognisesRtf_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("plain header") << QByteArray("{\\rtf1\\ansi x}") << true;
    // Leading whitespace and a UTF-8 byte order mark are passed over before the {\rtf check; a
    // group that starts with any other word, such as \rtx, is not RTF.
    QTest::newRow("blank lines first") << QByteArray(" \r\n\t{\\rtf1 x}") << true;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF{\\rtf1 x}") << true;
    QTest::newRow("plain text") << QByteArray("Instructiuni pentru test") << false;
    QTest::newRow("other group") << QByteArray("{\\rtx1 x}") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRtfReader::recognisesRtf() {
    QFETCH(QByteArray, data);
    QFETCH(bool, rtf);
    // isRtf and read must agree, and errorString must be empty exactly when read succeeds.
    QCOMPARE(RtfReader::isRtf(data), rtf);
    RtfReader reader;
    QCOMPARE(reader.read(data, &document_), rtf);
    QCOMPARE(reader.errorString().isEmpty(), rtf);
}

void TestRtfReader::romanianFixture() {
    RtfReader reader;
    QVERIFY2(reader.read(fixture(QStringLiteral("romanian-letters.rtf")), &document_),
             qPrintable(reader.errorString()));
    const QList<QTextBlock> blocks = paragraphs(document_);
    // The second paragraph uses the cedilla letters ş ţ, which must stay distinct from the
    // comma-below letters of the first.
    QCOMPARE(blocks.size(), 3);
    QCOMPARE(blocks[0].text(), QStringLiteral("ă â î ș ț Ă Â Î Ș Ț"));
    QCOMPARE(blocks[1].text(), QStringLiteral("ş ţ Ş Ţ"));
    QCOMPARE(blocks[2].text(), QStringLiteral("Școala și țara își înțeleg încrederea."));
    // formatOf finds the whole paragraph text only if it is one fragment, which proves the
    // paragraph has a single uniform format.
    const QTextCharFormat format = formatOf(document_, blocks[1].text());
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    QCOMPARE(format.fontPointSize(), 12.0);
}

void TestRtfReader::formattingFixture() {
    RtfReader reader;
    QVERIFY2(reader.read(fixture(QStringLiteral("formatting.rtf")), &document_), qPrintable(reader.errorString()));
    const QList<QTextBlock> blocks = paragraphs(document_);
    QCOMPARE(blocks.size(), 5);

    QCOMPARE(blocks[0].text(), QStringLiteral("METODOLOGIE GENERALĂ"));
    QCOMPARE(blocks[0].blockFormat().alignment(), Qt::AlignHCenter);
    const QTextCharFormat title = formatOf(document_, blocks[0].text());
    QCOMPARE(title.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(title.fontPointSize(), 18.0);
    QCOMPARE(title.fontWeight(), int(QFont::Bold));

    // LibreOffice wrote 1.25 cm as 709 twips, 2 cm as 1134, 1 cm as 567; a pixel is 15 twips.
    QCOMPARE(blocks[1].blockFormat().alignment(), Qt::AlignJustify);
    // 709 / 15.0 is about 47.27 px. The comparison uses the same unrounded division the reader is
    // expected to make.
    QCOMPARE(blocks[1].blockFormat().textIndent(), 709 / 15.0);
    QCOMPARE(blocks[2].blockFormat().leftMargin(), 1134 / 15.0);
    QCOMPARE(blocks[2].blockFormat().rightMargin(), 567 / 15.0);
    QCOMPARE(blocks[2].blockFormat().topMargin(), 170 / 15.0);
    QCOMPARE(blocks[4].blockFormat().alignment(), Qt::AlignRight);

    QCOMPARE(formatOf(document_, QStringLiteral("roșu")).foreground().color(), QColor(0xc0, 0x00, 0x00));
    const QTextCharFormat large = formatOf(document_, QStringLiteral("albastru mare"));
    QCOMPARE(large.foreground().color(), QColor(0x00, 0x40, 0xc0));
    QCOMPARE(large.fontPointSize(), 24.0);
    QCOMPARE(formatOf(document_, QStringLiteral("mic")).fontPointSize(), 9.0);
    QVERIFY(formatOf(document_, QStringLiteral("cursiv")).fontItalic());
    QVERIFY(formatOf(document_, QStringLiteral("subliniat")).fontUnderline());
    QVERIFY(formatOf(document_, QStringLiteral("tăiat")).fontStrikeOut());
    // ", " is a run between the styled words. It must carry none of their styles and no foreground
    // property at all, not merely a default colour.
    const QTextCharFormat plain = formatOf(document_, QStringLiteral(", "));
    QVERIFY(!plain.fontItalic() && !plain.fontUnderline() && !plain.fontStrikeOut());
    QVERIFY(!plain.hasProperty(QTextFormat::ForegroundBrush));
}

void TestRtfReader::letterheadFixture() {
    RtfReader reader;
    QVERIFY2(reader.read(fixture(QStringLiteral("letterhead.rtf")), &document_), qPrintable(reader.errorString()));
    QTextTable* table = firstTable(document_);
    QVERIFY(table);
    QCOMPARE(table->rows(), 1);
    QCOMPARE(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    // The first column ends at the 2268-twip edge, 151.2 px; the second runs on to 9638, so (9638
    // - 2268) / 15 is about 491.33 px.
    QCOMPARE(widths[0].rawValue(), 2268 / 15.0);
    QCOMPARE(widths[1].rawValue(), (9638 - 2268) / 15.0);

    // The logo: 64x40 pixels, shown at 150% of a 960x600 twip goal, i.e. 2.54 cm wide; the metafile copy that
    // follows it is left out.
    const QList<QTextImageFormat> pictures = images(document_);
    QCOMPARE(pictures.size(), 1);
    // 960x600 twips at 150% is 1440x900 twips, which at 15 twips a pixel is 96x60 px, while the
    // stored image keeps its own 64x40.
    QCOMPARE(pictures[0].width(), 96.0);
    QCOMPARE(pictures[0].height(), 60.0);
    const QImage logo = document_.resource(QTextDocument::ImageResource, QUrl(pictures[0].name())).value<QImage>();
    QCOMPARE(logo.size(), QSize(64, 40));
    // The logo cell holds only the image's placeholder character.
    QCOMPARE(table->cellAt(0, 0).firstCursorPosition().block().text(), QString(QChar::ObjectReplacementCharacter));

    QStringList cellText;
    const QTextTableCell heading = table->cellAt(0, 1);
    // Every paragraph of the heading cell must be centred.
    for (auto it = heading.begin(); !it.atEnd(); ++it) {
        cellText << it.currentBlock().text();
        QCOMPARE(it.currentBlock().blockFormat().alignment(), Qt::AlignHCenter);
    }
    QCOMPARE(cellText, (QStringList{QStringLiteral("LABORATORUL DE PSIHOLOGIE AUTO"),
                                    QStringLiteral("Str. Lungă nr. 7, Brașov"), QStringLiteral("Tel. 0268 000 000")}));
    const QTextCharFormat name = formatOf(document_, cellText[0]);
    QCOMPARE(name.fontWeight(), int(QFont::Bold));
    QCOMPARE(name.fontPointSize(), 16.0);
    QCOMPARE(name.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(formatOf(document_, cellText[1]).fontPointSize(), 11.0);

    // Outside the table are the empty paragraph before it and the reference line after it.
    const QList<QTextBlock> outside = paragraphs(document_);
    QCOMPARE(outside.size(), 2);
    QCOMPARE(outside[0].text(), QString());
    QCOMPARE(outside[1].text(), QStringLiteral("Nr. ____ din ________"));
}

void TestRtfReader::codePages_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("1250 when none declared")
        << QByteArray("{\\rtf1\\ansi \\'e3\\'ba\\'fe\\'aa}") << QStringLiteral("ăşţŞ");
    QTest::newRow("1250 declared") << QByteArray("{\\rtf1\\ansi\\ansicpg1250 \\'e3\\'ee}") << QStringLiteral("ăî");
    QTest::newRow("1252 declared") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 \\'e3\\'ba}") << QStringLiteral("ãº");
    QTest::newRow("font charset wins over the document's")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset0 Arial;}}"
                      "\\f0\\'e3\\f1\\'e3}")
        << QStringLiteral("ăã");
    // Raw high bytes typed into the file go through the same default code page as \' escapes.
    QTest::newRow("8-bit bytes typed in the file") << QByteArray("{\\rtf1 Bra\xBAov}") << QStringLiteral("Braşov");
    QTest::newRow("unicode skips its fallback") << QByteArray("{\\rtf1 \\u537\\'ba\\u539?}") << QStringLiteral("șț");
    QTest::newRow("uc2 skips two") << QByteArray("{\\rtf1\\uc2\\u537\\'ba\\'baX}") << QStringLiteral("șX");
    QTest::newRow("uc0 skips none") << QByteArray("{\\rtf1\\uc0\\u537 X}") << QStringLiteral("șX");
    QTest::newRow("uc is per group") << QByteArray("{\\rtf1{\\uc2\\u537 ab}\\u537 cd}")
                                     << QStringLiteral(" șșd").trimmed();
    // Closing the group ends the pending skip, so X is kept.
    QTest::newRow("a brace ends the skip") << QByteArray("{\\rtf1{\\u537}X}") << QStringLiteral("șX");
    QTest::newRow("negative code and surrogate pair")
        << QByteArray("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("\U0001F600");
    // A high surrogate without a low one after it becomes U+FFFD.
    QTest::newRow("lone surrogate") << QByteArray("{\\rtf1 a\\u-10179?b}") << QStringLiteral("a\uFFFDb");
}

void TestRtfReader::codePages() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    QCOMPARE(document_.toPlainText(), text);
}

void TestRtfReader::destinations_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    // A \* group with an unknown word is dropped along with everything in it, nested groups
    // included.
    QTest::newRow("unknown ignorable") << QByteArray("{\\rtf1 {\\*\\secret hidden {nested}}shown}")
                                       << QStringLiteral("shown");
    QTest::newRow("info") << QByteArray("{\\rtf1{\\info{\\title T}{\\author A}}shown}") << QStringLiteral("shown");
    QTest::newRow("stylesheet") << QByteArray("{\\rtf1{\\stylesheet{\\s0\\f0 Normal;}}shown}")
                                << QStringLiteral("shown");
    QTest::newRow("header and footer") << QByteArray("{\\rtf1{\\header\\pard H\\par}{\\footerr F}shown}")
                                       << QStringLiteral("shown");
    QTest::newRow("field shows its result")
        << QByteArray("{\\rtf1 see {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt site}}}")
        << QStringLiteral("see site");
    QTest::newRow("field instruction without star")
        << QByteArray("{\\rtf1{\\fldinst PAGE}shown}") << QStringLiteral("shown");
    // \v hides text until \v0 or the end of its group.
    QTest::newRow("hidden text") << QByteArray("{\\rtf1{\\v hidden}shown\\v gone\\v0 !}") << QStringLiteral("shown!");
    QTest::newRow("unicode alternative") << QByteArray("{\\rtf1{\\upr{ansi}{\\*\\ud{unicod\\u259?}}}}")
                                         << QStringLiteral("unicodă");
    QTest::newRow("binary data with braces in a skipped group")
        << QByteArray("{\\rtf1{\\*\\blob\\bin3 }}}}shown}") << QStringLiteral("shown");
    QTest::newRow("metafile picture") << QByteArray("{\\rtf1 A{\\pict\\wmetafile8\\picw10\\pich10 0100090000}B}")
                                      << QStringLiteral("AB");
    QTest::newRow("escaped braces do not close skipping")
        << QByteArray("{\\rtf1{\\*\\x \\} \\{ }shown}") << QStringLiteral("shown");
}

void TestRtfReader::destinations() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    QCOMPARE(document_.toPlainText(), text);
    QVERIFY(images(document_).isEmpty());
}

void TestRtfReader::specialCharacters_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("tab") << QByteArray("{\\rtf1 a\\tab b}") << QStringLiteral("a\tb");
    // \line becomes U+2028, a break within the block rather than a new paragraph.
    QTest::newRow("line") << QByteArray("{\\rtf1 a\\line b}") << QStringLiteral("a\u2028b");
    QTest::newRow("escapes") << QByteArray("{\\rtf1 \\\\\\{\\}}") << QStringLiteral("\\{}");
    QTest::newRow("spaces and hyphens") << QByteArray("{\\rtf1 a\\~b\\-c\\_d}")
                                        << QStringLiteral("a\u00A0b\u00ADc\u2011d");
    QTest::newRow("dashes and quotes") << QByteArray(
                                              "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}")
                                       << QStringLiteral("—–•‘’“”");
    QTest::newRow("line ends are not text") << QByteArray("{\\rtf1 a\r\nb\nc}") << QStringLiteral("abc");
    // The first space ends \b and is consumed; the second one is text.
    QTest::newRow("control word delimiter") << QByteArray("{\\rtf1 \\b  two}") << QStringLiteral(" two");
    QTest::newRow("characters Qt keeps for itself")
        << QByteArray("{\\rtf1 a\\u8233?\\u-546?\\u65532?\\u1?b}") << QStringLiteral("ab");
}

void TestRtfReader::specialCharacters() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    QCOMPARE(document_.firstBlock().text(), text);
    // Every row must stay in a single block.
    QCOMPARE(document_.blockCount(), 1);
}

void TestRtfReader::paragraphBreaks_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<int>("pageBreakBefore"); // index of the block that starts a page, or -1
    // A trailing \par adds no empty last block, while \par\par does keep an empty one in between.
    QTest::newRow("last paragraph without par") << QByteArray("{\\rtf1 A\\par B}") << QStringList{"A", "B"} << -1;
    QTest::newRow("last paragraph with par") << QByteArray("{\\rtf1 A\\par B\\par}") << QStringList{"A", "B"} << -1;
    QTest::newRow("empty paragraph kept")
        << QByteArray("{\\rtf1 A\\par\\par B\\par}") << QStringList{"A", "", "B"} << -1;
    QTest::newRow("sect ends a paragraph") << QByteArray("{\\rtf1 A\\sect B}") << QStringList{"A", "B"} << -1;
    QTest::newRow("backslash newline") << QByteArray("{\\rtf1 A\\\nB}") << QStringList{"A", "B"} << -1;
    // A page break from \page or \pagebb is stored as PageBreak_AlwaysBefore on the following
    // block, not as an empty block of its own.
    QTest::newRow("page in a paragraph") << QByteArray("{\\rtf1 A\\page B\\par}") << QStringList{"A", "B"} << 1;
    QTest::newRow("page after par") << QByteArray("{\\rtf1 A\\par\\page B\\par}") << QStringList{"A", "B"} << 1;
    QTest::newRow("pagebb") << QByteArray("{\\rtf1 A\\par\\pard\\pagebb B\\par}") << QStringList{"A", "B"} << 1;
}

void TestRtfReader::paragraphBreaks() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, blocks);
    QFETCH(int, pageBreakBefore);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    const QList<QTextBlock> read = paragraphs(document_);
    QStringList texts;
    for (qsizetype i = 0; i < read.size(); ++i) {
        texts << read[i].text();
        // Only the block at pageBreakBefore may carry the flag; -1 means no block may.
        const bool breaks = read[i].blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        QCOMPARE(breaks, i == pageBreakBefore);
    }
    QCOMPARE(texts, blocks);
}

void TestRtfReader::paragraphFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("description"); // of the last paragraph
    // align is Qt's flag value (1 left, 2 right, 4 centre, 8 justify), lengths are pixels at 15
    // twips each, and lh is the line height followed by its QTextBlockFormat height type.
    const QString plain = QStringLiteral("P align=1 fi=0.0 li=0.0 ri=0.0 sb=0.0 sa=0.0 lh=0.0/0 break=0 tabs=");
    QTest::newRow("defaults") << QByteArray("{\\rtf1 X\\par}") << plain;
    QTest::newRow("centre, indents, spacing")
        << QByteArray("{\\rtf1\\qc\\li1440\\ri720\\fi-360\\sb240\\sa120 X\\par}")
        << QStringLiteral("P align=4 fi=-24.0 li=96.0 ri=48.0 sb=16.0 sa=8.0 lh=0.0/0 break=0 tabs=");
    QTest::newRow("right") << QByteArray("{\\rtf1\\qr X\\par}") << QString(plain).replace("align=1", "align=2");
    QTest::newRow("justified") << QByteArray("{\\rtf1\\qj X\\par}") << QString(plain).replace("align=1", "align=8");
    // \lin and \rin set the same margins as \li and \ri.
    QTest::newRow("logical indents") << QByteArray("{\\rtf1\\lin720\\rin360 X\\par}")
                                     << QString(plain).replace("li=0.0 ri=0.0", "li=48.0 ri=24.0");
    QTest::newRow("pard resets") << QByteArray("{\\rtf1\\qc\\li720 A\\par\\pard X\\par}") << plain;
    // Formatting given just before \par still applies to the paragraph that \par ends.
    QTest::newRow("formatting at the par counts")
        << QByteArray("{\\rtf1 X\\qj\\par}") << QString(plain).replace("align=1", "align=8");
    QTest::newRow("group restores") << QByteArray("{\\rtf1{\\qc A\\par}X\\par}") << plain;
    // \sl360 with \slmult1 is 360 / 240 = 1.5 lines, stored as a proportional height of 150.
    QTest::newRow("proportional line spacing")
        << QByteArray("{\\rtf1\\sl360\\slmult1 X\\par}") << QString(plain).replace("lh=0.0/0", "lh=150.0/1");
    // A negative \sl is an exact height, 300 / 15 = 20 px, of type fixed; a positive \sl without
    // \slmult is a minimum height, type 3.
    QTest::newRow("exact line spacing") << QByteArray("{\\rtf1\\sl-300\\slmult0 X\\par}")
                                        << QString(plain).replace("lh=0.0/0", "lh=20.0/2");
    QTest::newRow("at least line spacing")
        << QByteArray("{\\rtf1\\sl300 X\\par}") << QString(plain).replace("lh=0.0/0", "lh=20.0/3");
    // \tqr and \tqc set the kind of the next \tx stop, so 720, 2880 and 4320 twips give 48, 192
    // and 288 px as left, right and centre stops.
    QTest::newRow("tab stops") << QByteArray("{\\rtf1\\tx720\\tqr\\tx2880\\tqc\\tx4320 X\\par}")
                               << QString(plain).replace("tabs=", "tabs=48.0/0,192.0/1,288.0/2");
    QTest::newRow("absurd values are clamped")
        << QByteArray("{\\rtf1\\li99999999\\sb-5 X\\par}") << QString(plain).replace("li=0.0", "li=2112.0");
}

void TestRtfReader::paragraphFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, description);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    QStringList lines;
    // describeBlock writes the block's own line first, and only that line is compared.
    DocumentDescription::describeBlock(document_, document_.lastBlock(), lines, QString());
    QCOMPARE(lines.first(), description);
}

void TestRtfReader::characterFormat_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("description"); // of the fragment "X"
    // Colour table entry 0 is empty, the automatic colour, so \cf1 is red and \cf2 is blue.
    const QByteArray tables = "{\\fonttbl{\\f0 Arial;}{\\f1\\froman Times New Roman;}}"
                              "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
    const auto rtf = [&](const char* body) { return "{\\rtf1\\deff0" + tables + body + "}"; };
    QTest::newRow("defaults") << rtf("X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    // \deff picks the font used before any \f, here f1.
    QTest::newRow("default font is deff")
        << QByteArray("{\\rtf1\\deff1" + tables + "X}") << QStringLiteral("Times New Roman 12.0pt u0 fg=- bg=- va=0");
    // \fs counts half points, so 36 gives 18pt; cf1 and cb2 pick colour table entries.
    QTest::newRow("everything on") << rtf("\\f1\\fs36\\b\\i\\ul\\strike\\cf1\\cb2 X")
                                   << QStringLiteral(
                                          "Times New Roman 18.0pt bold italic u1 strike fg=#ff0000 bg=#0000ff va=0");
    QTest::newRow("switched off") << rtf("\\b\\i\\ul\\strike\\b0\\i0\\ulnone\\strike0 X")
                                  << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    QTest::newRow("plain resets") << rtf("\\f1\\fs40\\b\\cf1\\plain X")
                                  << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    QTest::newRow("group restores") << rtf("{\\b\\fs40 A}X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    // \fs21 is 10.5pt.
    QTest::newRow("half points") << rtf("\\fs21 X") << QStringLiteral("Arial 10.5pt u0 fg=- bg=- va=0");
    QTest::newRow("huge size is clamped")
        << rtf("\\fs99999999999 X") << QStringLiteral("Arial 1638.0pt u0 fg=- bg=- va=0");
    // Zero and negative sizes fall back to the 12pt default.
    QTest::newRow("size zero is the default") << rtf("\\fs0 X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    QTest::newRow("negative size is the default")
        << rtf("\\fs-8 X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    // \cf9 lies past the table and \cf0 is the automatic colour; neither leaves a foreground.
    QTest::newRow("colour out of the table") << rtf("\\cf9 X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    QTest::newRow("automatic colour") << rtf("\\cf1\\cf0 X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=0");
    // \highlight sets the background, not the foreground.
    QTest::newRow("highlight") << rtf("\\highlight1 X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=#ff0000 va=0");
    QTest::newRow("dotted underline") << rtf("\\uld X") << QStringLiteral("Arial 12.0pt u3 fg=- bg=- va=0");
    QTest::newRow("wave underline") << rtf("\\ulwave X") << QStringLiteral("Arial 12.0pt u6 fg=- bg=- va=0");
    QTest::newRow("superscript") << rtf("\\super X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=1");
    QTest::newRow("subscript") << rtf("\\sub X") << QStringLiteral("Arial 12.0pt u0 fg=- bg=- va=2");
    QTest::newRow("unknown font")
        << rtf("\\f7 X")
        << QStringLiteral("%1 12.0pt u0 fg=- bg=- va=0").arg(QFont().families().value(0, QFont().family()));
}

void TestRtfReader::characterFormat() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, description);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    // formatOf needs X as a fragment of its own, which holds because in every body X is alone in
    // its format.
    QCOMPARE(DocumentDescription::charFormat(document_, formatOf(document_, QStringLiteral("X"))), description);
}

void TestRtfReader::tables_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("description");
    // Templates for DocumentDescription lines: a cell's row and column, then its row span and
    // column span.
    const QString cell = QStringLiteral("  CELL %1,%2 span %3x%4 pad=0.0,0.0,0.0,0.0 bg=- va=0");
    const QString paragraph = QStringLiteral("    P align=1 fi=0.0 li=0.0 ri=0.0 sb=0.0 sa=0.0 lh=0.0/0 break=0 tabs=");
    const QString text = QStringLiteral("      \"%1\" Times New Roman 12.0pt u0 fg=- bg=- va=0");
    const QString empty = QStringLiteral("P align=1 fi=0.0 li=0.0 ri=0.0 sb=0.0 sa=0.0 lh=0.0/0 break=0 tabs=");
    const QByteArray fonts = "{\\rtf1\\deff0{\\fonttbl{\\f0 Times New Roman;}}";

    QTest::newRow("two by two, text after")
        << fonts + "\\trowd\\cellx1500\\cellx4500\\pard\\intbl A\\cell B\\cell\\row"
                   "\\trowd\\cellx1500\\cellx4500\\pard\\intbl C\\cell D\\cell\\row\\pard After\\par}"
        << QStringList{empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0"),
                       QStringLiteral("TABLE 2x2 widths=100.0,200.0 border=0.0 align=0"),
                       cell.arg(0).arg(0).arg(1).arg(1),
                       paragraph,
                       text.arg("A"),
                       cell.arg(0).arg(1).arg(1).arg(1),
                       paragraph,
                       text.arg("B"),
                       cell.arg(1).arg(0).arg(1).arg(1),
                       paragraph,
                       text.arg("C"),
                       cell.arg(1).arg(1).arg(1).arg(1),
                       paragraph,
                       text.arg("D"),
                       empty,
                       QStringLiteral("  \"After\" Times New Roman 12.0pt u0 fg=- bg=- va=0")};
    // Rows with different edges share one grid; a cell spans the columns between its edges.
    QTest::newRow("edges differ between rows")
        << fonts + "\\trowd\\cellx3000\\pard\\intbl Wide\\cell\\row"
                   "\\trowd\\cellx1500\\cellx3000\\pard\\intbl L\\cell R\\cell\\row}"
        << QStringList{empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0"),
                       QStringLiteral("TABLE 2x2 widths=100.0,100.0 border=0.0 align=0"),
                       cell.arg(0).arg(0).arg(1).arg(2),
                       paragraph,
                       text.arg("Wide"),
                       cell.arg(1).arg(0).arg(1).arg(1),
                       paragraph,
                       text.arg("L"),
                       cell.arg(1).arg(1).arg(1).arg(1),
                       paragraph,
                       text.arg("R"),
                       empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0")};
    // \clvmgf starts a vertical merge that \clvmrg continues in the next row, so A spans 2 rows.
    // \clmrg joins the third cell to the second, so B spans 2 columns. Row 2's first \cell is the
    // merged slot, so C lands at 1,1 and D at 1,2.
    QTest::newRow("merged cells")
        << fonts + "\\trowd\\clvmgf\\cellx1500\\cellx3000\\clmrg\\cellx4500\\pard\\intbl A\\cell B\\cell \\cell\\row"
                   "\\trowd\\clvmrg\\cellx1500\\cellx3000\\cellx4500\\pard\\intbl\\cell C\\cell D\\cell\\row}"
        << QStringList{empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0"),
                       QStringLiteral("TABLE 2x3 widths=100.0,100.0,100.0 border=0.0 align=0"),
                       cell.arg(0).arg(0).arg(2).arg(1),
                       paragraph,
                       text.arg("A"),
                       cell.arg(0).arg(1).arg(1).arg(2),
                       paragraph,
                       text.arg("B"),
                       cell.arg(1).arg(1).arg(1).arg(1),
                       paragraph,
                       text.arg("C"),
                       cell.arg(1).arg(2).arg(1).arg(1),
                       paragraph,
                       text.arg("D"),
                       empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0")};
    // \brdrw30 / 15 gives a 2 px border, \clpadl150 and \clpadt75 give left and top padding of 10
    // and 5 px, \clcbpat1 takes colour 1 as the cell background, and \trqc centres the table,
    // align=4.
    QTest::newRow("cell look")
        << fonts + "{\\colortbl;\\red0\\green128\\blue0;}\\trowd\\trqc\\clvertalc\\clcbpat1"
                   "\\clbrdrt\\brdrs\\brdrw30\\clpadl150\\clpadt75\\cellx1500\\pard\\intbl A\\cell\\row}"
        << QStringList{empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0"),
                       QStringLiteral("TABLE 1x1 widths=100.0 border=2.0 align=4"),
                       QStringLiteral("  CELL 0,0 span 1x1 pad=10.0,5.0,0.0,0.0 bg=#008000 va=3"),
                       paragraph,
                       text.arg("A"),
                       empty,
                       QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0")};
    // Old writers leave out \intbl; the open row still holds the text.
    QTest::newRow("without intbl") << fonts + "\\trowd\\cellx1500\\cellx3000 A\\cell B\\par C\\cell\\row}"
                                   << QStringList{empty,
                                                  QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0"),
                                                  QStringLiteral("TABLE 1x2 widths=100.0,100.0 border=0.0 align=0"),
                                                  cell.arg(0).arg(0).arg(1).arg(1),
                                                  paragraph,
                                                  text.arg("A"),
                                                  cell.arg(0).arg(1).arg(1).arg(1),
                                                  paragraph,
                                                  text.arg("B"),
                                                  paragraph,
                                                  text.arg("C"),
                                                  empty,
                                                  QStringLiteral("  (empty) Times New Roman 12.0pt u0 fg=- bg=- va=0")};
}

void TestRtfReader::tables() {
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, description);
    // The paragraphs Qt keeps around a table have the document's default font.
    document_.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    // describe renders the whole document, tables included, and the result is compared line by
    // line with the row's list.
    QCOMPARE(DocumentDescription::describe(document_), description);
}

void TestRtfReader::pictures_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QSizeF>("shown"); // invalid: no picture
    const QByteArray png = encoded(sampleImage(), "PNG");
    const QByteArray jpeg = encoded(sampleImage(), "JPEG");
    // Wraps a picture group between A and B; the newline separates its control words from the hex
    // data.
    const auto pict = [](const QByteArray& words, const QByteArray& data) {
        return "{\\rtf1 A{\\pict" + words + "\n" + data + "}B}";
    };
    QTest::newRow("png at its goal size")
        << pict("\\pngblip\\picw8\\pich4\\picwgoal1500\\pichgoal600", png) << QSizeF(100, 40);
    // Scale percentages apply to the goal size: 100 * 50% = 50 and 40 * 200% = 80.
    QTest::newRow("png scaled") << pict("\\pngblip\\picwgoal1500\\pichgoal600\\picscalex50\\picscaley200", png)
                                << QSizeF(50, 80);
    // Without a goal the image is shown at its own 8x4 pixels.
    QTest::newRow("png without goal") << pict("\\pngblip", png) << QSizeF(8, 4);
    // With only a width, 1200 / 15 = 80 px, and the height follows the image's 8:4 ratio, giving
    // 40.
    QTest::newRow("only the width given") << pict("\\pngblip\\picwgoal1200", png) << QSizeF(80, 40);
    QTest::newRow("jpeg") << pict("\\jpegblip\\picwgoal300\\pichgoal150", jpeg) << QSizeF(20, 10);
    // \bin counts raw bytes, half the hex length, and the data starts after the single delimiting
    // space.
    QTest::newRow("binary data") << "{\\rtf1 A{\\pict\\pngblip\\bin" + QByteArray::number(png.size() / 2) + " " +
                                        QByteArray::fromHex(png) + "}B}"
                                 << QSizeF(8, 4);
    // The picture inside \shppict is used and the \nonshppict metafile copy is skipped, so exactly
    // one image results.
    QTest::newRow("shape picture with metafile copy")
        << "{\\rtf1 A{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}B}"
        << QSizeF(8, 4);
    // From here on each row must drop the picture and keep only the surrounding text: changed
    // bytes, data cut in half, JPEG data under \pngblip, and an EMF picture.
    QTest::newRow("corrupt png") << pict("\\pngblip", png.left(60) + "00ff00ff" + png.mid(68)) << QSizeF();
    QTest::newRow("png data cut short") << pict("\\pngblip", png.left(png.size() / 2)) << QSizeF();
    QTest::newRow("png declared, jpeg given") << pict("\\pngblip", jpeg) << QSizeF();
    QTest::newRow("emf") << pict("\\emfblip", png) << QSizeF();
}

void TestRtfReader::pictures() {
    QFETCH(QByteArray, rtf);
    QFETCH(QSizeF, shown);
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &document_), qPrintable(reader.errorString()));
    const QList<QTextImageFormat> found = images(document_);
    // An invalid size means no picture is expected.
    if (!shown.isValid()) {
        QVERIFY(found.isEmpty());
        QCOMPARE(document_.toPlainText(), QStringLiteral("AB"));
        return;
    }
    QCOMPARE(found.size(), 1);
    QCOMPARE(QSizeF(found[0].width(), found[0].height()), shown);
    const QImage image = document_.resource(QTextDocument::ImageResource, QUrl(found[0].name())).value<QImage>();
    QCOMPARE(image.size(), QSize(8, 4));
    // The image sits between A and B as U+FFFC.
    QCOMPARE(document_.toPlainText(), QStringLiteral("A\uFFFCB"));
}

void TestRtfReader::malformedInput_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("text");
    // Missing closing braces still succeed with what was read, and nothing after the first
    // balanced closing brace is read.
    QTest::newRow("closing braces missing") << QByteArray("{\\rtf1 Hello {\\b world") << true << "Hello world";
    QTest::newRow("extra closing brace") << QByteArray("{\\rtf1 A}}B{C}") << true << "A";
    QTest::newRow("escape cut short") << QByteArray("{\\rtf1 A\\'4") << true << "A";
    // \' without hex digits leaves the letters that follow as text.
    QTest::newRow("escape without digits") << QByteArray("{\\rtf1 A\\'zz}") << true << "Azz";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 A\\") << true << "A";
    // A \bin count past the end of the input stops reading without failing, while a negative count
    // is passed over.
    QTest::newRow("binary count past the end") << QByteArray("{\\rtf1 A\\bin999999999 xyz}") << true << "A";
    QTest::newRow("negative binary count") << QByteArray("{\\rtf1 A\\bin-5 B}") << true << "AB";
    // An overflowing parameter or an endless control word does not fail the read; the expected
    // text is only a prefix, since the check uses startsWith.
    QTest::newRow("parameter overflow") << QByteArray("{\\rtf1 A\\u99999999999999999999 B}") << true << "A";
    QTest::newRow("endless control word") << QByteArray("{\\rtf1 A\\" + QByteArray(5000, 'x') + " B}") << true << "AB";
    // NUL bytes are dropped from the text.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 A\0B}", 11) << true << "AB";
    QTest::newRow("unbalanced table words")
        << QByteArray("{\\rtf1 \\cell\\row\\cell A\\row\\trowd\\cellx-99 B\\cell}") << true << "\n\n\n\nA\nB\n\n";
    // 100000 unclosed groups make read fail but keep A; binary data without an RTF header fails
    // with nothing read.
    QTest::newRow("too deep") << "{\\rtf1 A" + QByteArray(100000, '{') + "B" << false << "A";
    QTest::newRow("binary garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << "";
    QTest::newRow("garbage after the header")
        << QByteArray("{\\rtf1 \xff\xfe{{\\'\\\\\\*\\pict\\bin2 }}}\\u-99999\\\x01 OK}") << true << "˙ţ\\";
}

void TestRtfReader::malformedInput() {
    QFETCH(QByteArray, rtf);
    QFETCH(bool, ok);
    QFETCH(QString, text);
    RtfReader reader;
    QCOMPARE(reader.read(rtf, &document_), ok);
    QCOMPARE(reader.errorString().isEmpty(), ok);
    // ok also decides whether errorString must be empty, and text is only a prefix of the result.
    QVERIFY2(document_.toPlainText().startsWith(text), qPrintable(document_.toPlainText()));
}

void TestRtfReader::limits_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<RtfReader::Limits>("limits");
    QTest::addColumn<QString>("kept");
    RtfReader::Limits depth;
    // The outer group plus four nested braces goes past depth 4, so reading stops after A's
    // paragraph.
    depth.maxGroupDepth = 4;
    QTest::newRow("nesting") << QByteArray("{\\rtf1 A\\par{{{{B}}}}}") << depth << "A";
    RtfReader::Limits paragraphs;
    paragraphs.maxParagraphs = 2;
    // With two paragraphs allowed, A and B are kept and C stops the read.
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 A\\par B\\par C\\par D\\par}") << paragraphs << "A\nB";
    RtfReader::Limits size;
    size.maxInputBytes = 10;
    // The 18-byte input is over the 10-byte limit, so nothing is read.
    QTest::newRow("input size") << QByteArray("{\\rtf1 0123456789}") << size << "";
    RtfReader::Limits cells;
    cells.maxTableCells = 4;
    // Four cells hold two rows of two; the third row is refused, leaving a to d with the empty
    // paragraphs around the table.
    QTest::newRow("table cells")
        << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\\intbl c\\cell d\\cell\\row"
                      "\\intbl e\\cell f\\cell\\row}")
        << cells << "\na\nb\nc\nd\n";
    // Huge letters in a narrow column would lay out one per line, far taller than Qt can handle.
    RtfReader::Limits height;
    // \fs3276 is 1638pt, the size clamp's maximum, in a column 600 twips, 40 px, wide.
    height.maxLayoutHeight = 100000;
    QTest::newRow("layout height") << "{\\rtf1 Start\\par\\trowd\\cellx600\\pard\\intbl\\fs3276 " +
                                          QByteArray(60, 'W') + "\\cell\\row}"
                                   << height << "Start";
}

void TestRtfReader::limits() {
    QFETCH(QByteArray, rtf);
    QFETCH(RtfReader::Limits, limits);
    QFETCH(QString, kept);
    RtfReader reader(limits);
    // Each breached limit must make read fail with a message while keeping what was read before
    // it.
    QVERIFY(!reader.read(rtf, &document_));
    QVERIFY(!reader.errorString().isEmpty());
    QCOMPARE(document_.toPlainText(), kept);
}

void TestRtfReader::longParagraphsAreCut() {
    RtfReader::Limits limits;
    limits.maxParagraphLength = 5;
    RtfReader reader(limits);
    // With a five-character limit, abc{defgh}ijkl is cut into abcde, fghij and kl. The bold run is
    // split across the first two pieces, each piece keeps the \qc centring, and xy is left whole.
    QVERIFY(reader.read(QByteArray("{\\rtf1\\qc abc{\\b defgh}ijkl\\par xy\\par}"), &document_));
    QStringList texts;
    for (const QTextBlock& block : paragraphs(document_)) {
        texts << block.text();
        QCOMPARE(block.blockFormat().alignment(), Qt::AlignHCenter);
    }
    QCOMPARE(texts, (QStringList{"abcde", "fghij", "kl", "xy"}));
    QCOMPARE(formatOf(document_, QStringLiteral("de")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatOf(document_, QStringLiteral("fgh")).fontWeight(), int(QFont::Bold));
}

void TestRtfReader::missingFile() {
    RtfReader reader;
    document_.setPlainText(QStringLiteral("before"));
    // A failed readFile must name the file and leave the document as it was.
    QVERIFY(!reader.readFile(QStringLiteral("/nonexistent/Antet.rtf"), &document_));
    QVERIFY(reader.errorString().contains(QStringLiteral("Antet.rtf")));
    QCOMPARE(document_.toPlainText(), QStringLiteral("before"));
}

QTEST_MAIN(TestRtfReader)
#include "tst_RtfReader.moc"
