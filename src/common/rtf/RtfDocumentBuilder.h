#pragma once

#include "RtfContent.h"

#include <QTextCursor>

class QTextDocument;

// Puts the reader's paragraphs and table rows into a QTextDocument. Rows are held until the table ends, because
// the columns of an RTF table are only known once every row's cell edges are.
class RtfDocumentBuilder {
public:
    RtfDocumentBuilder(QTextDocument* document, int maxColumns, qint64 maxTableCells);

    void addParagraph(const RtfParagraph& paragraph);
    void addRow(const RtfRow& row);
    bool hasPendingRows() const { return !rows_.isEmpty(); }
    // Ends a pending table; call once at the end.
    void finish();
    // True when a table was cut because its grid would have exceeded the cell limit.
    bool tableTruncated() const { return tableTruncated_; }

private:
    void flushTable();
    static void insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool reuseBlock);

    QTextCursor cursor_;
    int maxColumns_;
    qint64 maxTableCells_;
    // The cursor's block holds nothing yet: the document's first block, or the one after a table.
    bool freshBlock_ = true;
    bool tableTruncated_ = false;
    QList<RtfRow> rows_;
};
