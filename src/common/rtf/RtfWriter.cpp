#include "RtfWriter.h"

#include "RtfUnits.h"
#include "SingleByteCodePage.h"

#include "tables/DataFileMode.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

namespace {

// A4 with 2 cm margins: the page the laboratory prints on, and the width a table without fixed columns fills.
constexpr int kPaperWidth = 11906;
constexpr int kPaperHeight = 16838;
constexpr int kMargin = 1134;
constexpr int kTextWidth = kPaperWidth - 2 * kMargin;
// Length of each line of picture hex; the line ends between them are skipped by RTF readers, the
// tokenizer here included.
constexpr int kHexLineLength = 128;

class Emitter {
public:
    // Registering the default font first makes it index 0, the font that \deff0 in the header
    // names.
    explicit Emitter(const QTextDocument* document) : document_(document) { fontIndex(document->defaultFont()); }

    // writeRootFrame must run before the header is built, because the font and colour tables hold
    // only what the body asked for.
    QByteArray run() {
        writeRootFrame();
        QByteArray out;
        out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1048\\uc1\n{\\fonttbl";
        // The position in fonts_ is the N of \fN used in the body, so the table is written in that
        // order.
        for (int i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset238 ";
            out += escapeText(fonts_[i]);
            out += ";}";
        }
        // The leading ';' is the empty entry 0, the automatic colour, so colors_[i] becomes index
        // i + 1 as colorIndex returns.
        out += "}\n{\\colortbl;";
        for (const QColor& c : colors_) {
            out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
                   QByteArray::number(c.blue()) + ';';
        }
        out += "}\n\\paperw" + QByteArray::number(kPaperWidth) + "\\paperh" + QByteArray::number(kPaperHeight) +
               "\\margl" + QByteArray::number(kMargin) + "\\margr" + QByteArray::number(kMargin) + "\\margt" +
               QByteArray::number(kMargin) + "\\margb" + QByteArray::number(kMargin) + "\n";
        out += body_;
        out += "}\n";
        return out;
    }

private:
    // Pixels to twips as decimal digits; 10 px gives "150".
    static QByteArray number(qreal pixels) { return QByteArray::number(RtfUnits::pixelsToTwips(pixels)); }

    int fontIndex(const QFont& font) {
        // A name as the font table can hold it: no separators, no control characters.
        QString family;
        // Only the first family is used; control characters and ';' would end or break the
        // font-table entry, and Qt's object and separator characters are dropped with them.
        for (const QChar c : font.families().value(0, font.family())) {
            if (c.unicode() >= 0x20 && c != u';' && c != QChar::ObjectReplacementCharacter &&
                c != QChar::ParagraphSeparator && c != QChar::LineSeparator)
                family.append(c);
        }
        family = family.trimmed();
        if (family.isEmpty())
            family = QStringLiteral("Times New Roman");
        // Families are matched exactly, so "Arial" and "arial" get two entries.
        int index = int(fonts_.indexOf(family));
        if (index < 0) {
            index = int(fonts_.size());
            fonts_.append(family);
        }
        return index;
    }

    // Index in the colour table; 0 is the automatic colour, so the first real colour is 1.
    int colorIndex(const QColor& color) {
        // Colours are matched by rgb(): the first colour gets 1, a second different one 2, and a
        // repeat of the first 1 again.
        const QColor rgb = color.toRgb();
        for (int i = 0; i < colors_.size(); ++i) {
            if (colors_[i].rgb() == rgb.rgb())
                return i + 1;
        }
        colors_.append(rgb);
        return int(colors_.size());
    }

    // Backslash and braces are escaped; tab, line separator, no-break space, soft hyphen and
    // no-break hyphen become their control words or symbols; printable ASCII passes as it is.
    static QByteArray escapeText(QStringView text) {
        const SingleByteCodePage& page = SingleByteCodePage::windows1250();
        QByteArray out;
        out.reserve(text.size());
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            switch (c) {
            case u'\\':
                out += "\\\\";
                continue;
            case u'{':
                out += "\\{";
                continue;
            case u'}':
                out += "\\}";
                continue;
            case u'\t':
                out += "\\tab ";
                continue;
            case QChar::LineSeparator:
                out += "\\line ";
                continue;
            case 0x00A0:
                out += "\\~";
                continue;
            case 0x00AD:
                out += "\\-";
                continue;
            case 0x2011:
                out += "\\_";
                continue;
            default:
                break;
            }
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
                continue;
            }
            // Other control characters and Qt's object and paragraph markers carry no text here
            // and are dropped; pictures are written from the fragment format instead.
            if (c < 0x20 || c == QChar::ObjectReplacementCharacter || c == QChar::ParagraphSeparator)
                continue;
            // \uN takes a signed 16-bit number; the byte after it is for readers that do not know \u.
            out += "\\u" + QByteArray::number(c > 0x7FFF ? int(c) - 0x10000 : int(c));
            const int fallback = page.fromUnicode(c);
            out += "\\'" + QByteArray::number(fallback < 0 ? '?' : fallback, 16).rightJustified(2, '0');
        }
        return out;
    }

    QByteArray charProperties(const QTextCharFormat& format) {
        // The output starts with \plain so nothing carries over from the paragraph or the previous
        // run; properties the format lacks come from the document's default font.
        const QFont font = format.font().resolve(document_->defaultFont());
        QByteArray out = "\\plain\\f" + QByteArray::number(fontIndex(font));
        qreal points = font.pointSizeF();
        // A size given in pixels is turned into points at 96 dpi, and 12 pt is used when neither
        // is set; \fs counts half-points, so 16 px gives 12 pt and \fs24.
        if (points <= 0 && font.pixelSize() > 0)
            points = font.pixelSize() * 72.0 / 96.0;
        if (points <= 0)
            points = 12;
        out += "\\fs" + QByteArray::number(qRound(points * 2));
        if (font.bold())
            out += "\\b";
        if (font.italic())
            out += "\\i";
        const QTextCharFormat::UnderlineStyle underline =
            format.hasProperty(QTextFormat::TextUnderlineStyle)
                ? format.underlineStyle()
                : (font.underline() ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
        switch (underline) {
        case QTextCharFormat::NoUnderline:
            break;
        case QTextCharFormat::DashUnderline:
            out += "\\uldash";
            break;
        case QTextCharFormat::DotLine:
            out += "\\uld";
            break;
        case QTextCharFormat::DashDotLine:
            out += "\\uldashd";
            break;
        case QTextCharFormat::DashDotDotLine:
            out += "\\uldashdd";
            break;
        case QTextCharFormat::WaveUnderline:
        case QTextCharFormat::SpellCheckUnderline:
            out += "\\ulwave";
            break;
        default:
            out += "\\ul";
            break;
        }
        if (font.strikeOut())
            out += "\\strike";
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        if (format.hasProperty(QTextFormat::BackgroundBrush) && format.background().style() != Qt::NoBrush) {
            const QByteArray index = QByteArray::number(colorIndex(format.background().color()));
            // \chcbpat and \cb are written with the same index, so a reader that knows either one
            // sees the background.
            out += "\\chcbpat" + index + "\\cb" + index;
        }
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            out += "\\super";
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            out += "\\sub";
        if (font.capitalization() == QFont::AllUppercase)
            out += "\\caps";
        else if (font.capitalization() == QFont::SmallCaps)
            out += "\\scaps";
        return out;
    }

    QByteArray paragraphProperties(const QTextBlock& block, bool inTable) const {
        const QTextBlockFormat format = block.blockFormat();
        // \pard resets all paragraph properties first, so only values that differ from zero or the
        // defaults need writing.
        QByteArray out = "\\pard";
        if (inTable)
            out += "\\intbl";
        // Alignment is tested centre, justify, right in that order, and anything else, left
        // included, becomes \ql.
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & Qt::AlignJustify)
            out += "\\qj";
        else if (alignment & Qt::AlignRight)
            out += "\\qr";
        else
            out += "\\ql";
        // Qt's indent level adds indentWidth per step to the left margin; margin 10 px, indent 2
        // and indentWidth 40 give (10 + 80) * 15 = \li1350.
        const qreal left = format.leftMargin() + format.indent() * document_->indentWidth();
        if (format.textIndent() != 0)
            out += "\\fi" + number(format.textIndent());
        if (left != 0)
            out += "\\li" + number(left);
        if (format.rightMargin() != 0)
            out += "\\ri" + number(format.rightMargin());
        if (format.topMargin() != 0)
            out += "\\sb" + number(format.topMargin());
        if (format.bottomMargin() != 0)
            out += "\\sa" + number(format.bottomMargin());
        // 240 is one line in RTF's proportional spacing, so 150% becomes \sl360\slmult1; a fixed
        // height goes out negative, which marks it exact, a minimum height positive.
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            out += "\\sl" + QByteArray::number(qRound(format.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::FixedHeight:
            out += "\\sl-" + number(format.lineHeight()) + "\\slmult0";
            break;
        case QTextBlockFormat::MinimumHeight:
            out += "\\sl" + number(format.lineHeight()) + "\\slmult0";
            break;
        default:
            break;
        }
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            out += "\\pagebb";
        // The kind of each tab comes before its \tx position; left tabs need no kind word.
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab)
                out += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                out += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                out += "\\tqdec";
            out += "\\tx" + number(tab.position);
        }
        return out;
    }

    // A paragraph without its ending control word.
    void writeParagraph(const QTextBlock& block, bool inTable) {
        body_ += paragraphProperties(block, inTable);
        // The block's own char format is written first so an empty paragraph still carries its
        // font and size.
        body_ += charProperties(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // An image fragment holds one object replacement character per picture, so its length
            // is the number of pictures to write.
            if (format.isImageFormat()) {
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writeImage(format.toImageFormat());
                continue;
            }
            const QByteArray text = escapeText(fragment.text());
            if (text.isEmpty())
                continue;
            // Each fragment gets its own group so its properties end at the closing brace and
            // never reach the next run.
            body_ += '{' + charProperties(format) + ' ' + text + '}';
        }
    }

    QImage imageFor(const QTextImageFormat& format) const {
        // The picture is the document's image resource under the format's name; any other stored
        // type gives a null image, which writeImage skips.
        const QVariant resource = document_->resource(QTextDocument::ImageResource, QUrl(format.name()));
        switch (resource.typeId()) {
        case QMetaType::QImage:
            return resource.value<QImage>();
        case QMetaType::QPixmap:
            return resource.value<QPixmap>().toImage();
        case QMetaType::QByteArray:
            return QImage::fromData(resource.toByteArray());
        default:
            return QImage();
        }
    }

    void writeImage(const QTextImageFormat& format) {
        const QImage image = imageFor(format);
        if (image.isNull())
            return;
        // Every picture is re-encoded as PNG whatever its source, so only \pngblip is written; a
        // failed save drops the picture.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;

        // Shown size: as the document asks, keeping the picture's proportions when it gives only one side.
        qreal width = format.width();
        qreal height = format.height();
        // A 400×300 image shown at a width of 200 px with no height gets 150 px, giving
        // \picwgoal3000\pichgoal2250. The image is not null here, so its sides are not zero.
        if (width <= 0 && height <= 0) {
            width = image.width();
            height = image.height();
        } else if (width <= 0) {
            width = height * image.width() / image.height();
        } else if (height <= 0) {
            height = width * image.height() / image.width();
        }
        // \picw and \pich carry the pixel size of the data, the goal values the shown size in
        // twips.
        body_ += "{\\pict\\picw" + QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height()) +
                 "\\picwgoal" + number(width) + "\\pichgoal" + number(height) + "\\pngblip\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += kHexLineLength)
            body_ += hex.mid(i, kHexLineLength) + '\n';
        body_ += '}';
    }

    // Blocks of a frame in reading order; frames inside it (other than tables) give their blocks in place.
    static void collectBlocks(const QTextFrame* frame, QList<QTextBlock>& blocks) {
        // Any child frame that currentFrame returns is entered recursively, so every block beneath
        // comes out as a plain paragraph in document order.
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame())
                collectBlocks(child, blocks);
            else if (it.currentBlock().isValid())
                blocks.append(it.currentBlock());
        }
    }

    void writeTable(const QTextTable* table) {
        const QTextTableFormat format = table->format();
        const int columns = table->columns();

        // Column edges in twips: fixed widths as they are, percentages of the text width, the rest shares
        // what is left.
        QList<QTextLength> constraints = format.columnWidthConstraints();
        // Three columns of 100 px fixed, 25% and no constraint give 1500, 9638 * 0.25 = 2409.5,
        // and 9638 - 3909.5 = 5728.5 twips.
        QList<double> widths(columns, 0);
        double fixed = 0;
        int variable = 0;
        for (int c = 0; c < columns; ++c) {
            const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
            if (length.type() == QTextLength::FixedLength)
                widths[c] = RtfUnits::pixelsToTwips(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                widths[c] = kTextWidth * length.rawValue() / 100;
            else
                ++variable;
            fixed += widths[c];
        }
        for (int c = 0; c < columns; ++c) {
            // A column without a width shares what the fixed and percentage ones left, but never
            // less than 120 twips (8 px), even when the others overfill the text width.
            if (widths[c] <= 0)
                widths[c] = std::max(RtfUnits::kTwipsPerPixel * 8.0, (kTextWidth - fixed) / std::max(variable, 1));
        }
        // \cellx gives each cell's right edge from the row's left, so edges are running sums; each
        // column adds at least one twip, keeping them rising. The example gives 0, 1500, 3910,
        // 9639.
        QList<int> edges{0};
        for (int c = 0; c < columns; ++c)
            edges.append(edges.back() + std::max(1, int(std::lround(widths[c]))));

        QByteArray border;
        // One single-line border with the table's width and colour is applied to all four sides of
        // every cell.
        if (format.border() > 0 && format.borderStyle() != QTextFrameFormat::BorderStyle_None) {
            QByteArray side = "\\brdrs\\brdrw" + number(format.border());
            if (format.borderBrush().style() != Qt::NoBrush)
                side += "\\brdrcf" + QByteArray::number(colorIndex(format.borderBrush().color()));
            border = "\\clbrdrt" + side + "\\clbrdrl" + side + "\\clbrdrb" + side + "\\clbrdrr" + side;
        }
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;

        for (int r = 0; r < table->rows(); ++r) {
            // \trowd opens each row's definition anew; \trgaph0 leaves no gap between cell edges
            // and text.
            body_ += "\\trowd\\trgaph0";
            if (alignment & Qt::AlignHCenter)
                body_ += "\\trqc";
            else if (alignment & Qt::AlignRight)
                body_ += "\\trqr";
            QList<QTextTableCell> cells;
            for (int c = 0; c < columns;) {
                // cellAt returns the cell covering (r, c), so a cell merged down from an earlier
                // row reports a smaller row() and gets \clvmrg, while its first row gets \clvmgf.
                const QTextTableCell cell = table->cellAt(r, c);
                // A horizontal span is written as one cell whose \cellx is the edge after its last
                // spanned column, and c jumps past it; the min keeps an overlong span on the
                // table's last edge.
                const int span = std::max(1, cell.columnSpan());
                if (cell.row() != r)
                    body_ += "\\clvmrg";
                else if (cell.rowSpan() > 1)
                    body_ += "\\clvmgf";
                const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
                switch (cellFormat.verticalAlignment()) {
                case QTextCharFormat::AlignMiddle:
                    body_ += "\\clvertalc";
                    break;
                case QTextCharFormat::AlignBottom:
                    body_ += "\\clvertalb";
                    break;
                case QTextCharFormat::AlignTop:
                    body_ += "\\clvertalt";
                    break;
                default:
                    break;
                }
                if (cellFormat.hasProperty(QTextFormat::BackgroundBrush) &&
                    cellFormat.background().style() != Qt::NoBrush)
                    body_ += "\\clcbpat" + QByteArray::number(colorIndex(cellFormat.background().color()));
                const qreal padding = format.cellPadding();
                // Padding falls back to the table's cellPadding; \clpadf with 3 says the matching
                // \clpad value is in twips, and zero padding is left out.
                const auto pad = [&](QTextFormat::Property property, const char* word) {
                    const qreal value =
                        cellFormat.hasProperty(property) ? cellFormat.doubleProperty(property) : padding;
                    if (value > 0)
                        body_ += QByteArray("\\clpadf") + word + "3\\clpad" + word + number(value);
                };
                pad(QTextFormat::TableCellLeftPadding, "l");
                pad(QTextFormat::TableCellTopPadding, "t");
                pad(QTextFormat::TableCellRightPadding, "r");
                pad(QTextFormat::TableCellBottomPadding, "b");
                body_ += border;
                body_ += "\\cellx" + QByteArray::number(edges[std::min(c + span, columns)]);
                cells.append(cell);
                c += span;
            }
            body_ += '\n';
            // Cell texts follow the definitions in the same order; each cell, even an empty one,
            // ends with \cell so their count matches the \cellx list.
            for (const QTextTableCell& cell : cells) {
                QList<QTextBlock> blocks;
                // A cell that continues a vertical merge is written empty; its text lives in the first cell.
                if (cell.row() == r) {
                    for (auto it = cell.begin(); !it.atEnd(); ++it) {
                        if (const QTextFrame* child = it.currentFrame())
                            collectBlocks(child, blocks);
                        else
                            blocks.append(it.currentBlock());
                    }
                }
                if (blocks.isEmpty()) {
                    body_ += "\\pard\\intbl\\plain\\cell\n";
                    continue;
                }
                for (qsizetype i = 0; i < blocks.size(); ++i) {
                    writeParagraph(blocks[i], true);
                    // Paragraphs inside a cell are separated by \par, and the last one is closed
                    // by \cell instead.
                    body_ += i + 1 < blocks.size() ? "\\par\n" : "\\cell\n";
                }
            }
            // \row closes the row after its last \cell.
            body_ += "\\row\n";
        }
    }

    void writeRootFrame() {
        struct Item {
            QTextBlock block;
            const QTextTable* table = nullptr;
            const QTextFrame* frame = nullptr;
        };
        QList<Item> items;
        // Items are gathered first so each paragraph can see whether a frame stands just before or
        // after it.
        for (auto it = document_->rootFrame()->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame())
                items.append({QTextBlock(), qobject_cast<QTextTable*>(child), child});
            else
                items.append({it.currentBlock(), nullptr, nullptr});
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            if (item.frame) {
                if (item.table) {
                    writeTable(item.table);
                } else {
                    QList<QTextBlock> blocks;
                    collectBlocks(item.frame, blocks);
                    for (const QTextBlock& block : blocks) {
                        writeParagraph(block, false);
                        body_ += "\\par\n";
                    }
                }
                continue;
            }
            // Qt keeps an empty paragraph before a table at the start and after the last table; the reader
            // makes those by itself, so writing them would add a blank line each time the file is saved. The
            // one between two tables is written: without it the two would read back as one.
            const bool last = i + 1 == items.size();
            // block.length() counts the closing separator, so 1 means no text. [empty, table,
            // empty] writes only the table; [table, empty, table] keeps the middle paragraph, as
            // it is neither first nor last.
            const bool implicitFirst = i == 0 && !last && items[i + 1].frame;
            const bool implicitLast = last && i > 0 && items[i - 1].frame;
            if (item.block.length() <= 1 && (implicitFirst || implicitLast))
                continue;
            writeParagraph(item.block, false);
            body_ += "\\par\n";
        }
    }

    const QTextDocument* document_;
    QList<QString> fonts_;
    QList<QColor> colors_;
    QByteArray body_;
};

} // namespace

QByteArray RtfWriter::write(const QTextDocument* document) {
    // error_ is cleared because building the RTF in memory reports no failure.
    error_.clear();
    return Emitter(document).run();
}

bool RtfWriter::writeFile(const QTextDocument* document, const QString& fileName) {
    QString reason;
    // Only a failed write sets error_, built from the file name and the reason writeWhole gives.
    if (!DataFileMode::writeWhole(fileName, write(document), &reason)) {
        error_ = QStringLiteral("Fisierul %1 nu poate fi scris: %2").arg(fileName, reason);
        return false;
    }
    return true;
}
