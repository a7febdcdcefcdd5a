#pragma once

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

class QPainter;
class QPrinter;
class QTextDocument;

// Writes a printed page line by line, one paragraph a line, in one font. An alignment or indent set applies from
// the next line on until changed. Indents are in pixels of 96 to the inch, as the document lays them out on screen
// and scales them on the printer.
class NoticePage {
public:
    // A fresh page replaces the document's content; otherwise the lines follow what it holds.
    NoticePage(QTextDocument& document, const QFont& font, bool fresh);

    NoticePage& align(Qt::Alignment alignment);
    NoticePage& indent(qreal firstLinePixels);
    NoticePage& line(const QString& text = {});

    // Prints a page as the screen lays it out, at 96 pixels to the inch, scaled to the printer: indents, pictures
    // and fonts keep their proportions (a printer's layout would take the pixel lengths as its own tiny dots).
    static void render(const QTextDocument& document, QPainter& painter, QPrinter& printer);

private:
    QTextCursor cursor_;
    QTextCharFormat format_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    qreal indent_ = 0;
    bool first_;
};
