/*
 * Tests the RTF-backed RichTextView and RichTextEditor widgets through files named relative to the
 * working directory. init moves the process into a temporary directory held by the test object,
 * and cleanup moves it back, so every name a test writes, loads or saves lands there. That
 * directory is shared by all slots, so a file written by one test is still there for the later
 * ones. Each test writes raw bytes with writeFile, loads or saves through the widget, then checks
 * the text, formats, read-only state and errorString.
 */
#include "ui/RichTextEditor.h"
#include "ui/RichTextView.h"

#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace {

// Writes the bytes under a name relative to the current directory, which init has pointed at the
// temporary directory.
void writeFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Char format of the first fragment of the first block; the tests put a single uniformly formatted
// run there.
QTextCharFormat firstFragmentFormat(const QTextDocument* document) {
    return document->firstBlock().begin().fragment().charFormat();
}

} // namespace

class TestRichTextView : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void showsRtfFromTheWorkingDirectory();
    void legacyPlainText_data();
    void legacyPlainText();
    void failuresLeaveTheViewAsItWas_data();
    void failuresLeaveTheViewAsItWas();
    void partlyReadableRtfShowsWhatItCould();
    void editorTypesInItsDefaultFontAndSaves();
    void saveFailureIsReported();

private:
    // One directory for the whole test object, created with it and removed when it is destroyed,
    // not one per test.
    QTemporaryDir dir_;
    QString previousDirectory_;
};

void TestRichTextView::init() {
    previousDirectory_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
}

void TestRichTextView::cleanup() {
    QDir::setCurrent(previousDirectory_);
}

void TestRichTextView::showsRtfFromTheWorkingDirectory() {
    writeFile(QStringLiteral("Plover.rtf"), "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\qc\\b Instruc\\u539?iuni\\par}");
    RichTextView view;
    QVERIFY2(view.loadFile(QStringLiteral("Plover.rtf")), qPrintable(view.errorString()));
    QCOMPARE(view.toPlainText(), QStringLiteral("Instrucțiuni"));
    QCOMPARE(view.document()->firstBlock().blockFormat().alignment(), Qt::AlignHCenter);
    QCOMPARE(firstFragmentFormat(view.document()).fontWeight(), int(QFont::Bold));
    QVERIFY(view.isReadOnly());
    QCOMPARE(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

void TestRichTextView::legacyPlainText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    // The literal is split after \xBA because a hex escape takes every hex digit that follows, so
    // \xBAa would be one escape. This row's single bytes must read as windows-1250, while the
    // utf-8 row's two-byte sequences must read as UTF-8.
    QTest::newRow("windows-1250") << QByteArray("Ap\xE3sa\xFEi butonul \xEEn \xBA"
                                                "ase secunde")
                                  << QStringLiteral("Apăsaţi butonul în şase secunde");
    QTest::newRow("utf-8") << QByteArray("Ap\xC4\x83sa\xC8\x9Bi butonul") << QStringLiteral("Apăsați butonul");
}

// A file named .rtf without an RTF header is shown as plain text in whichever encoding the row
// names.
void TestRichTextView::legacyPlainText() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    writeFile(QStringLiteral("Kestrel.rtf"), bytes);
    RichTextView view;
    QVERIFY2(view.loadFile(QStringLiteral("Kestrel.rtf")), qPrintable(view.errorString()));
    QCOMPARE(view.toPlainText(), text);
}

void TestRichTextView::failuresLeaveTheViewAsItWas_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes"); // not written when empty
    // The missing row relies on running before binary, which writes Ghid.rtf into the shared
    // directory.
    QTest::newRow("missing") << QStringLiteral("Ghid.rtf") << QByteArray();
    QTest::newRow("binary") << QStringLiteral("Ghid.rtf") << QByteArray("GIF89a\0\0\x01\0", 10);
    // "." names the working directory itself, which exists but is not a file.
    QTest::newRow("folder") << QStringLiteral(".") << QByteArray();
}

void TestRichTextView::failuresLeaveTheViewAsItWas() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    if (!bytes.isEmpty())
        writeFile(file, bytes);
    RichTextView view;
    view.setPlainText(QStringLiteral("before"));
    QVERIFY(!view.loadFile(file));
    // Every failure must name the file in errorString and leave the earlier text in the view.
    QVERIFY2(view.errorString().contains(file), qPrintable(view.errorString()));
    QCOMPARE(view.toPlainText(), QStringLiteral("before"));
}

void TestRichTextView::partlyReadableRtfShowsWhatItCould() {
    // A valid first paragraph followed by 10000 open braces that are never closed: loadFile
    // reports failure, yet unlike the failures above, the view shows the paragraph read before it.
    writeFile(QStringLiteral("Producator.rtf"), "{\\rtf1 Citit\\par" + QByteArray(10000, '{') + "pierdut");
    RichTextView view;
    view.setPlainText(QStringLiteral("before"));
    QVERIFY(!view.loadFile(QStringLiteral("Producator.rtf")));
    QVERIFY(view.errorString().contains(QStringLiteral("Producator.rtf")));
    QCOMPARE(view.toPlainText(), QStringLiteral("Citit"));
}

void TestRichTextView::editorTypesInItsDefaultFontAndSaves() {
    QFont defaultFont(QStringLiteral("Arial"));
    defaultFont.setPixelSize(19);
    defaultFont.setBold(true);
    RichTextEditor editor(defaultFont);
    QVERIFY(!editor.isReadOnly());
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(editor.viewport(), QStringLiteral("Laborator"));
    QCOMPARE(editor.toPlainText(), QStringLiteral("Laborator"));
    // Resolving against the document's default font fills in the properties the fragment leaves
    // unset, so the checks see the font that typing actually used.
    const QFont typed = firstFragmentFormat(editor.document()).font().resolve(editor.document()->defaultFont());
    QCOMPARE(typed.family(), QStringLiteral("Arial"));
    QCOMPARE(typed.pixelSize(), 19);
    QVERIFY(typed.bold());

    // Saving clears the modified flag. Reloading through a separate view checks that family and
    // weight survive the RTF round trip; the pixel size is only checked before saving.
    QVERIFY2(editor.saveFile(QStringLiteral("Antet.rtf")), qPrintable(editor.errorString()));
    QVERIFY(!editor.document()->isModified());
    RichTextView view;
    QVERIFY(view.loadFile(QStringLiteral("Antet.rtf")));
    QCOMPARE(view.toPlainText(), QStringLiteral("Laborator"));
    const QTextCharFormat saved = firstFragmentFormat(view.document());
    QCOMPARE(saved.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    QCOMPARE(saved.fontWeight(), int(QFont::Bold));
}

void TestRichTextView::saveFailureIsReported() {
    RichTextView view;
    view.setPlainText(QStringLiteral("text"));
    // nu-exista is never created in the temporary directory, so the save cannot open its target
    // and the message must name the file.
    QVERIFY(!view.saveFile(QStringLiteral("nu-exista/Antet.rtf")));
    QVERIFY(view.errorString().contains(QStringLiteral("Antet.rtf")));
}

QTEST_MAIN(TestRichTextView)
#include "tst_RichTextView.moc"
