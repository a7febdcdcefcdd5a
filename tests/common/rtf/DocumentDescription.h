/*
 * Turns a QTextDocument into a list of lines, so tests can compare two documents line by line.
 * describe starts at the root frame. describeFrame visits its children in order: for a table it
 * writes a TABLE line, then each cell's blocks; for any other frame it recurses with two more
 * spaces of indent; plain blocks go to describeBlock. describeBlock writes a P line for the block
 * format, then one line per text fragment or image, and charFormat spells out each fragment's
 * resolved font and colours.
 */
#pragma once

// A QTextDocument as text, one line per paragraph, fragment, table and cell, with the effective formatting the
// RTF code carries. Two documents that print the same here look the same on screen.

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

namespace DocumentDescription {

inline QString number(qreal value) {
    // Uses a fixed single decimal, so values that round to the same tenth print alike: 11.96 and
    // 12.04 both print as 12.0.
    return QString::number(value, 'f', 1);
}

inline QString colour(const QTextFormat& format, QTextFormat::Property property) {
    // Prints - for a brush that was never set, so an unset colour differs from any explicit one,
    // including black.
    if (!format.hasProperty(property))
        return QStringLiteral("-");
    return format.brushProperty(property).color().name();
}

inline QString charFormat(const QTextDocument& document, const QTextCharFormat& format) {
    // Resolving against the document's default font fills in the family and size that the fragment
    // leaves unset. A pixel-sized font is converted at 72/96, so 16 px prints as 12.0pt. Underline
    // style and vertical alignment print as their enum integers.
    const QFont font = format.font().resolve(document.defaultFont());
    const qreal points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
    return QStringLiteral("%1 %2pt%3%4 u%5%6 fg=%7 bg=%8 va=%9")
        .arg(font.families().value(0, font.family()), number(points), font.bold() ? QStringLiteral(" bold") : QString(),
             font.italic() ? QStringLiteral(" italic") : QString(), QString::number(format.underlineStyle()),
             font.strikeOut() ? QStringLiteral(" strike") : QString(), colour(format, QTextFormat::ForegroundBrush),
             colour(format, QTextFormat::BackgroundBrush), QString::number(format.verticalAlignment()));
}

inline void describeBlock(const QTextDocument& document, const QTextBlock& block, QStringList& lines,
                          const QString& indent) {
    const QTextBlockFormat f = block.blockFormat();
    QStringList tabs;
    for (const QTextOption::Tab& tab : f.tabPositions())
        tabs << QStringLiteral("%1/%2").arg(number(tab.position)).arg(tab.type);
    lines << indent + QStringLiteral("P align=%1 fi=%2 li=%3 ri=%4 sb=%5 sa=%6 lh=%7/%8 break=%9 tabs=%10")
                          .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                          .arg(number(f.textIndent()), number(f.leftMargin()), number(f.rightMargin()),
                               number(f.topMargin()), number(f.bottomMargin()), number(f.lineHeight()))
                          .arg(f.lineHeightType())
                          .arg(int(f.pageBreakPolicy()))
                          .arg(tabs.join(u','));
    // A block of length 1 holds only its closing separator and has no fragments, so its char
    // format is printed instead. Without it, empty paragraphs with different formatting would look
    // the same.
    if (block.length() <= 1)
        lines << indent + QStringLiteral("  (empty) ") + charFormat(document, block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (format.isImageFormat()) {
            const QTextImageFormat image = format.toImageFormat();
            // Prints both the size the format asks for and the pixel size of the image stored
            // under its name. A missing resource yields a null QImage, which prints as 0x0.
            const QImage picture = document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            lines << indent + QStringLiteral("  [image %1x%2 of %3x%4 px]")
                                  .arg(number(image.width()), number(image.height()))
                                  .arg(picture.width())
                                  .arg(picture.height());
        } else {
            lines << indent + QStringLiteral("  \"%1\" %2").arg(fragment.text(), charFormat(document, format));
        }
    }
}

inline void describeFrame(const QTextDocument& document, const QTextFrame* frame, QStringList& lines,
                          const QString& indent) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        // Tables are tested before the generic frame branch because a QTextTable is also a
        // QTextFrame.
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            const QTextTableFormat tf = table->format();
            QStringList widths;
            for (const QTextLength& length : tf.columnWidthConstraints())
                widths << number(length.rawValue());
            lines << indent + QStringLiteral("TABLE %1x%2 widths=%3 border=%4 align=%5")
                                  .arg(table->rows())
                                  .arg(table->columns())
                                  .arg(widths.join(u','), number(tf.border()))
                                  .arg(int(tf.alignment() & Qt::AlignHorizontal_Mask));
            for (int r = 0; r < table->rows(); ++r) {
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    // cellAt returns the spanning cell for every position it covers, so a cell is
                    // printed only at its top-left position. A merged 2x2 cell gives one CELL
                    // line, not four.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    const QTextTableCellFormat cf = cell.format().toTableCellFormat();
                    lines << indent + QStringLiteral("  CELL %1,%2 span %3x%4 pad=%5,%6,%7,%8 bg=%9 va=%10")
                                          .arg(r)
                                          .arg(c)
                                          .arg(cell.rowSpan())
                                          .arg(cell.columnSpan())
                                          .arg(number(cf.leftPadding()), number(cf.topPadding()),
                                               number(cf.rightPadding()), number(cf.bottomPadding()),
                                               colour(cf, QTextFormat::BackgroundBrush))
                                          .arg(cf.verticalAlignment());
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        describeBlock(document, ci.currentBlock(), lines, indent + QStringLiteral("    "));
                }
            }
        } else if (const QTextFrame* child = it.currentFrame()) {
            describeFrame(document, child, lines, indent + QStringLiteral("  "));
        } else {
            describeBlock(document, it.currentBlock(), lines, indent);
        }
    }
}

inline QStringList describe(const QTextDocument& document) {
    QStringList lines;
    describeFrame(document, document.rootFrame(), lines, QString());
    return lines;
}

} // namespace DocumentDescription
