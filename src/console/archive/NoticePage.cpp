#include "NoticePage.h"

#include "ui/PrintService.h"

#include <QTextBlockFormat>
#include <QTextDocument>

NoticePage::NoticePage(QTextDocument& document, const QFont& font, bool fresh) : cursor_(&document), first_(fresh) {
    if (fresh)
        document.clear();
    cursor_.movePosition(QTextCursor::End);
    format_.setFont(font, QTextCharFormat::FontPropertiesAll);
    format_.setForeground(Qt::black);
}

NoticePage& NoticePage::align(Qt::Alignment alignment) {
    alignment_ = alignment;
    return *this;
}

NoticePage& NoticePage::indent(qreal firstLinePixels) {
    indent_ = firstLinePixels;
    return *this;
}

NoticePage& NoticePage::line(const QString& text) {
    QTextBlockFormat block;
    block.setAlignment(alignment_);
    block.setTextIndent(indent_);
    if (first_) {
        cursor_.setBlockFormat(block);
        cursor_.setBlockCharFormat(format_);
        first_ = false;
    } else {
        // A block of its own format, not the one the previous content (a letterhead) ended with.
        cursor_.insertBlock(block, format_);
    }
    cursor_.insertText(text, format_);
    return *this;
}

void NoticePage::render(const QTextDocument& document, QPainter& painter, QPrinter& printer) {
    // The notice's paragraphs are running text: they wrap at the page's width like the screen's.
    renderDocument(document, painter, printer, WideLines::Wrap);
}
