#include "DocumentDescription.h"
#include "rtf/RtfReader.h"
#include "rtf/RtfWriter.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <functional>

using DocumentMaker = std::function<void(QTextDocument&)>;
// Registers the std::function alias with Qt's meta-type system so a QTest data column can hold one
// builder per row; roundTrip_data stores them and roundTrip fetches each by the column name make.
Q_DECLARE_METATYPE(DocumentMaker)

namespace {

// Every run of text in the builders gets both a family and a point size, so no run depends on the
// document's default font when the reader rebuilds it.
QTextCharFormat font(const QString& family, qreal points) {
    QTextCharFormat format;
    format.setFontFamilies(QStringList{family});
    format.setFontPointSize(points);
    return format;
}

void romanianText(QTextDocument& document) {
    QTextCursor cursor(&document);
    // Both the comma-below and the cedilla forms of the s and t letters appear, in both cases, so
    // the writer must keep the two forms apart.
    cursor.insertText(QStringLiteral("ă â î ș ț Ă Â Î Ș Ț ş ţ Ş Ţ"), font(QStringLiteral("Times New Roman"), 12));
    cursor.insertBlock();
    // Braces and backslash are RTF's own control characters and must come out escaped. The tab,
    // the line separator U+2028, the no-break space and a character above U+FFFF (a surrogate pair
    // in QString) each need their own encoding to survive the round trip.
    cursor.insertText(QStringLiteral("{acolade} \\ tab\tlinie\u2028nou, spațiu\u00A0fix — € „citat” \U0001F600"),
                      font(QStringLiteral("Arial"), 11));
}

void characterFormats(QTextDocument& document) {
    QTextCursor cursor(&document);
    // One format object is reused and reset through font() for each run, so a run carries only
    // what was set since its reset; 10.5 points is a size RTF can hold because its sizes go in
    // half points.
    QTextCharFormat format = font(QStringLiteral("Arial"), 18);
    format.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("Titlu "), format);
    format = font(QStringLiteral("Times New Roman"), 10.5);
    format.setFontItalic(true);
    format.setUnderlineStyle(QTextCharFormat::DashUnderline);
    cursor.insertText(QStringLiteral("cursiv "), format);
    format = font(QStringLiteral("Times New Roman"), 9);
    format.setFontStrikeOut(true);
    format.setForeground(QColor(0xc0, 0, 0));
    format.setBackground(QColor(0xff, 0xff, 0x80));
    cursor.insertText(QStringLiteral("tăiat "), format);
    format = font(QStringLiteral("Times New Roman"), 12);
    format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    format.setFontUnderline(true);
    cursor.insertText(QStringLiteral("2"), format);
    // Only alignment, underline style and colour change here: the wave replaces the single
    // underline of the superscript, and family and size carry over, so the two runs differ only in
    // those.
    format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setForeground(QColor(0, 0x40, 0xc0));
    cursor.insertText(QStringLiteral("i"), format);
}

void paragraphFormats(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    block.setBottomMargin(12);
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("Centrat"), font(QStringLiteral("Arial"), 14));

    block = QTextBlockFormat();
    block.setAlignment(Qt::AlignJustify);
    // A negative first-line indent with a larger left margin gives a hanging first line: it starts
    // 24 units left of the 48-unit margin that the other lines use.
    block.setTextIndent(-24);
    block.setLeftMargin(48);
    block.setRightMargin(20);
    block.setTopMargin(8);
    // Across the paragraphs each line-height kind (proportional, fixed, minimum) appears once,
    // along with a left and a right tab stop, so each must be written and read back.
    block.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    cursor.insertBlock(block, font(QStringLiteral("Times New Roman"), 12));
    cursor.insertText(QStringLiteral("Aliniat stânga-dreapta cu retrageri."));

    block = QTextBlockFormat();
    block.setAlignment(Qt::AlignRight);
    block.setLineHeight(30, QTextBlockFormat::FixedHeight);
    block.setTabPositions({QTextOption::Tab(96, QTextOption::LeftTab), QTextOption::Tab(300, QTextOption::RightTab)});
    cursor.insertBlock(block, font(QStringLiteral("Times New Roman"), 12));
    cursor.insertText(QStringLiteral("a\tb\tc"));

    // An empty line in a large size keeps its height.
    cursor.insertBlock(QTextBlockFormat(), font(QStringLiteral("Times New Roman"), 20));

    block = QTextBlockFormat();
    // Page-break-before has to survive as a paragraph property of this block.
    block.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    block.setLineHeight(24, QTextBlockFormat::MinimumHeight);
    cursor.insertBlock(block, font(QStringLiteral("Times New Roman"), 12));
    cursor.insertText(QStringLiteral("Pagina a doua"));
}

// Builds a collapsed-border table with no spacing or padding and one fixed-width constraint per
// entry of widths. A solid style and a black brush are set only for a positive border, so a zero
// border leaves the style unset.
QTextTable* insertTable(QTextCursor& cursor, int rows, int columns, const QList<qreal>& widths, qreal border) {
    QTextTableFormat format;
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setBorderCollapse(true);
    format.setBorder(border);
    if (border > 0) {
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(Qt::black));
    }
    QList<QTextLength> constraints;
    for (const qreal width : widths)
        constraints << QTextLength(QTextLength::FixedLength, width);
    format.setColumnWidthConstraints(constraints);
    return cursor.insertTable(rows, columns, format);
}

void fillCell(QTextTable* table, int row, int column, const QString& text) {
    // Text goes at the cell's first cursor position in 11-point type; for merged cells the callers
    // pass the top-left coordinates of the span.
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    cursor.insertText(text, font(QStringLiteral("Arial"), 11));
}

void tableWithSpans(QTextDocument& document) {
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Înainte"), font(QStringLiteral("Times New Roman"), 12));
    QTextTable* table = insertTable(cursor, 3, 3, {100, 60, 140}, 1);
    // The first merge makes column 0 span rows 0 and 1; the second makes row 0 span columns 1 and
    // 2. That covers cells (0,2) and (1,0), and (2,1) is left empty.
    table->mergeCells(0, 0, 2, 1);
    table->mergeCells(0, 1, 1, 2);
    fillCell(table, 0, 0, QStringLiteral("vertical"));
    fillCell(table, 0, 1, QStringLiteral("orizontal"));
    fillCell(table, 1, 1, QStringLiteral("b"));
    fillCell(table, 1, 2, QStringLiteral("c"));
    fillCell(table, 2, 0, QStringLiteral("d"));
    QTextTableCell cell = table->cellAt(2, 2);
    // Background and vertical alignment live in the cell's char format. The padding comes from a
    // QTextTableCellFormat merged into it, so left 6 and top 3 are set while the other sides stay
    // unset.
    QTextCharFormat cellFormat = cell.format();
    cellFormat.setBackground(QColor(0, 128, 0));
    cellFormat.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    QTextTableCellFormat padding;
    padding.setLeftPadding(6);
    padding.setTopPadding(3);
    cellFormat.merge(padding);
    cell.setFormat(cellFormat);
    QTextCursor inCell = cell.firstCursorPosition();
    inCell.insertText(QStringLiteral("două"), font(QStringLiteral("Arial"), 11));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    inCell.insertBlock(centred, font(QStringLiteral("Arial"), 11));
    inCell.insertText(QStringLiteral("rânduri"));
    // lastPosition() + 1 is the first position after the table, so the closing text lands after
    // the table instead of inside its last cell.
    cursor.setPosition(table->lastPosition() + 1);
    cursor.insertText(QStringLiteral("După"), font(QStringLiteral("Times New Roman"), 12));
}

void tablesBackToBack(QTextDocument& document) {
    QTextCursor cursor(&document);
    QTextTable* first = insertTable(cursor, 1, 2, {100, 100}, 0);
    fillCell(first, 0, 0, QStringLiteral("unu"));
    fillCell(first, 0, 1, QStringLiteral("doi"));
    // The second table goes at the position just past the first, with no text between them; the
    // writer must still keep them as two tables of different column counts.
    cursor.setPosition(first->lastPosition() + 1);
    QTextTable* second = insertTable(cursor, 1, 3, {50, 50, 50}, 0);
    fillCell(second, 0, 2, QStringLiteral("trei"));
}

QImage logo() {
    // A 24x16 ARGB bitmap in one colour, with a horizontal line of another colour at y = 8 from x
    // = 4 to 19, so its pixels are not uniform.
    QImage image(24, 16, QImage::Format_ARGB32);
    image.fill(QColor(20, 60, 140));
    for (int x = 4; x < 20; ++x)
        image.setPixelColor(x, 8, QColor(240, 190, 30));
    return image;
}

void pictures(QTextDocument& document) {
    // The image is registered as a resource under the name the image formats use, so the writer
    // can get its pixels from the document.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("sigla")), logo());
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("Sigla: "), font(QStringLiteral("Arial"), 12));
    QTextImageFormat scaled;
    scaled.setName(QStringLiteral("sigla"));
    // This use is scaled to 96x64, four times each side. The next has no size of its own, which is
    // the case described() evens out.
    scaled.setWidth(96);
    scaled.setHeight(64);
    cursor.insertImage(scaled);
    QTextImageFormat natural;
    natural.setName(QStringLiteral("sigla"));
    cursor.insertImage(natural);
}

void fromFixture(QTextDocument& document, const char* name) {
    QFile file(QStringLiteral(VARDEN_FIXTURES "/rtf/") + QString::fromLatin1(name));
    // A QVERIFY failure here returns only from this helper, which is why roundTrip checks
    // currentTestFailed after the builder runs.
    QVERIFY(file.open(QIODevice::ReadOnly));
    RtfReader reader;
    QVERIFY2(reader.read(file.readAll(), &document), qPrintable(reader.errorString()));
}

QStringList described(const QTextDocument& document) {
    QStringList lines = DocumentDescription::describe(document);
    // A picture with no size of its own is written with its bitmap's size.
    return lines.replaceInStrings(QStringLiteral("[image 0.0x0.0 of 24x16 px]"),
                                  QStringLiteral("[image 24.0x16.0 of 24x16 px]"));
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void textForOlderReaders();
    void editorDefaultFontIsWritten();
    void writeFile();
};

// Each row pairs a name with a builder. The last three rows build their document by reading a
// fixture, so the round trip also starts from what the reader makes of outside RTF.
void TestRtfWriter::roundTrip_data() {
    QTest::addColumn<DocumentMaker>("make");
    QTest::newRow("romanian text and special characters") << DocumentMaker(romanianText);
    QTest::newRow("character formats") << DocumentMaker(characterFormats);
    QTest::newRow("paragraph formats") << DocumentMaker(paragraphFormats);
    QTest::newRow("table with spans") << DocumentMaker(tableWithSpans);
    QTest::newRow("tables back to back") << DocumentMaker(tablesBackToBack);
    QTest::newRow("pictures") << DocumentMaker(pictures);
    QTest::newRow("romanian fixture") << DocumentMaker(
        [](QTextDocument& d) { fromFixture(d, "romanian-letters.rtf"); });
    QTest::newRow("formatting fixture") << DocumentMaker([](QTextDocument& d) { fromFixture(d, "formatting.rtf"); });
    QTest::newRow("letterhead fixture") << DocumentMaker([](QTextDocument& d) { fromFixture(d, "letterhead.rtf"); });
}

// What is written reads back as the same document, and writing that again gives the same bytes: a file saved
// over and over does not drift.
void TestRtfWriter::roundTrip() {
    QFETCH(DocumentMaker, make);
    QTextDocument original;
    // The same default font is set on the original and on the copy, so text left in the default
    // format describes alike on both sides.
    original.setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
    make(original);
    // A builder that failed, such as a fixture that did not open or parse, has already recorded
    // the failure; going on would compare documents that were never built.
    if (QTest::currentTestFailed())
        return;

    RtfWriter writer;
    const QByteArray rtf = writer.write(&original);
    QTextDocument copy;
    copy.setDefaultFont(original.defaultFont());
    RtfReader reader;
    QVERIFY2(reader.read(rtf, &copy), qPrintable(reader.errorString()));
    // Both sides go through described(), so the natural-size picture compares as 24x16 even though
    // the original holds no size for it.
    QCOMPARE(described(copy), described(original));
    QCOMPARE(writer.write(&copy), rtf);
}

void TestRtfWriter::textForOlderReaders() {
    QTextDocument document;
    document.setPlainText(QStringLiteral("Școală {ţ} ã\\"));
    const QByteArray rtf = RtfWriter().write(&document);
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    // Each letter as \uN with a Windows-1250 byte after it: the cedilla form for comma-below letters, '?' when the
    // code page has no such letter.
    QVERIFY(rtf.contains("\\u536\\'aacoal\\u259\\'e3 \\{\\u355\\'fe\\} \\u227\\'3f\\\\"));
}

void TestRtfWriter::editorDefaultFontIsWritten() {
    QTextDocument document;
    QFont letterhead(QStringLiteral("Arial"));
    // The size is given in pixels, not points, so the writer has to convert it before writing.
    letterhead.setPixelSize(19);
    letterhead.setBold(true);
    document.setDefaultFont(letterhead);
    QTextCursor(&document).insertText(QStringLiteral("Laborator"));

    // The copy gets no default font, so the family, weight and size it reads can only come from
    // what the writer put into the RTF.
    QTextDocument copy;
    RtfReader reader;
    QVERIFY(reader.read(RtfWriter().write(&document), &copy));
    QCOMPARE(copy.toPlainText(), QStringLiteral("Laborator"));
    const QTextCharFormat format = copy.firstBlock().begin().fragment().charFormat();
    QCOMPARE(format.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(format.fontWeight(), int(QFont::Bold));
    // 19 pixels are 14.25 points; RTF sizes go in half points.
    QCOMPARE(format.fontPointSize(), 14.5);
}

void TestRtfWriter::writeFile() {
    QTemporaryDir dir;
    QTextDocument document;
    document.setPlainText(QStringLiteral("Antet"));
    RtfWriter writer;
    const QString path = dir.filePath(QStringLiteral("Antet.rtf"));
    // On success the file is read back with readFile; on failure errorString gives the reason.
    QVERIFY2(writer.writeFile(&document, path), qPrintable(writer.errorString()));
    QTextDocument copy;
    QVERIFY(RtfReader().readFile(path, &copy));
    QCOMPARE(copy.toPlainText(), QStringLiteral("Antet"));

    // A path inside a folder that does not exist cannot be opened, so writeFile returns false and
    // its error names that path.
    const QString missingFolder = dir.filePath(QStringLiteral("nu-exista/Antet.rtf"));
    QVERIFY(!writer.writeFile(&document, missingFolder));
    QVERIFY(writer.errorString().contains(missingFolder));
}

QTEST_MAIN(TestRtfWriter)
#include "tst_RtfWriter.moc"
