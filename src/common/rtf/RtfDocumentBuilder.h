#pragma once

#include "RtfContent.h"

#include <QTextCursor>

class QTextDocument;

// Puts the reader's paragraphs and table rows into a QTextDocument. Rows are held until the table ends, because
// the columns of an RTF table are only known once every row's cell edges are.
//
// It also keeps a pessimistic estimate of the laid-out height and refuses content that would take it past the
// limit: Qt's layout works in fixed point and hangs on documents millions of pixels tall, which a small file
// can ask for with huge fonts in narrow columns.
class RtfDocumentBuilder {
public:
    RtfDocumentBuilder(QTextDocument* document, int maxColumns, qint64 maxTableCells, qreal maxLayoutHeight);

    void addParagraph(const RtfParagraph& paragraph);
    void addRow(const RtfRow& row);
    // Ends a pending table; call once at the end.
    void finish();
    // True when a table was cut because its grid would have exceeded the cell limit.
    bool tableTruncated() const { return tableTruncated_; }
    // True when content was left out because the document would have grown too tall.
    bool layoutExceeded() const { return layoutExceeded_; }

private:
    void flushTable();
    bool fitsLayout(qreal height);
    static void insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool reuseBlock);
    static void insertRuns(QTextCursor& cursor, const RtfParagraph& paragraph);

    QTextCursor cursor_;
    int maxColumns_;
    qint64 maxTableCells_;
    qreal maxLayoutHeight_;
    qreal layoutHeight_ = 0;
    // The cursor's block holds nothing yet: the document's first block, or the one after a table.
    bool freshBlock_ = true;
    bool tableTruncated_ = false;
    bool layoutExceeded_ = false;
    QList<RtfRow> rows_;
};
