#pragma once

#include <QByteArrayView>
#include <QString>

class QTextDocument;

// Reads RTF into a QTextDocument: paragraphs with alignment, indents and spacing; bold, italic, underline,
// strike-out, fonts, sizes and colours; text in the declared code page and \uN; simple tables; PNG and JPEG
// pictures. Whatever the input, reading ends: limits on size and nesting turn hostile files into an error,
// and what was read up to that point stays in the document.
class RtfReader {
public:
    struct Limits {
        qsizetype maxInputBytes = 32 * 1024 * 1024;
        int maxGroupDepth = 256;
        int maxParagraphs = 200000; // paragraphs, table cells included
        // Qt lays out a long word in time that grows with the square of its length; longer paragraphs are cut
        // into several.
        int maxParagraphLength = 16384;
        int maxTableColumns = 64;
        qint64 maxTableCells = 20000; // rows times columns of one table
        qint64 maxImagePixels = 16 * 1024 * 1024;
        qint64 maxTotalImagePixels = 64 * 1024 * 1024;
        // Qt lays text out in fixed point and stops working somewhere past 8.3 million pixels of height; a
        // pessimistic estimate of the laid-out height must stay below this.
        qreal maxLayoutHeight = 6000000;
        int maxFonts = 4096;
        int maxColors = 4096;
    };

    RtfReader() = default;
    explicit RtfReader(const Limits& limits) : limits_(limits) {}

    // The code page of \'hh escapes and 8-bit text when the file does not declare one.
    void setDefaultCodePage(int codePage) { defaultCodePage_ = codePage; }
    int defaultCodePage() const { return defaultCodePage_; }

    // Replaces the document's content. False with errorString() when the data is not RTF or breaks a limit.
    bool read(QByteArrayView rtf, QTextDocument* document);
    bool readFile(const QString& fileName, QTextDocument* document);
    QString errorString() const { return error_; }

    // True when the data starts as an RTF file does ("{\rtf", after blanks).
    static bool isRtf(QByteArrayView data);

private:
    Limits limits_;
    int defaultCodePage_ = 1250;
    QString error_;
};
