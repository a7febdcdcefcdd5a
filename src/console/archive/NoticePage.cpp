#include "NoticePage.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextDocument>

#include <memory>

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
    constexpr double ScreenDpi = 96;
    // A device of exactly 96 dots to the inch, whatever the screen has: 3780 dots to the metre.
    QImage reference(1, 1, QImage::Format_RGB32);
    reference.setDotsPerMeterX(3780);
    reference.setDotsPerMeterY(3780);
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(&reference);
    const double scale = printer.resolution() / ScreenDpi;
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size() / scale;
    copy->setPageSize(page);
    const int pages = copy->pageCount();
    for (int index = 0; index < pages; ++index) {
        if (index > 0)
            printer.newPage();
        const QRectF visible(0, index * page.height(), page.width(), page.height());
        painter.save();
        painter.scale(scale, scale);
        painter.translate(0, -visible.top());
        copy->drawContents(&painter, visible);
        painter.restore();
    }
}
