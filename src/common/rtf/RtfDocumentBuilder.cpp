#include "RtfDocumentBuilder.h"

#include "RtfUnits.h"

#include <QHash>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace {

// A cell edge without its own \cellx gets this width; Word's default column is an inch.
constexpr int kDefaultCellWidth = 1440;
// Edges closer than a pixel are the same edge written with different rounding by different rows.
constexpr int kEdgeTolerance = RtfUnits::kTwipsPerPixel;
// Far wider than any page; keeps every edge the writer makes of a table well inside what the reader accepts.
constexpr int kMaxTableWidth = 1 << 19;
// For the height estimate: a view narrower than this shows nothing useful anyway; a glyph is on average at most
// this many ems wide, and a line this many ems high.
constexpr qreal kNarrowestView = 200;
constexpr qreal kGlyphWidthEm = 0.6;
constexpr qreal kLineHeightEm = 1.3;

struct RowCell {
    int left;
    int right;
    const RtfCellDef* def;
    const QList<RtfParagraph>* paragraphs;
};

struct PlacedCell {
    int row;
    int column;
    int columnSpan;
    int rowSpan;
    const RtfCellDef* def;
    const QList<RtfParagraph>* paragraphs;
};

// How tall a paragraph can get when laid out in this width. Text too big for its column breaks into one
// character per line, which is what makes a small file tall.
qreal estimatedHeight(const RtfParagraph& paragraph, qreal width) {
    const auto pixelSize = [](const QTextCharFormat& format) { return format.fontPointSize() * 96 / 72; };
    width -= paragraph.blockFormat.leftMargin() + paragraph.blockFormat.rightMargin();
    qreal height = paragraph.blockFormat.topMargin() + paragraph.blockFormat.bottomMargin() +
                   kLineHeightEm * pixelSize(paragraph.markFormat);
    for (const RtfRun& run : paragraph.runs) {
        if (run.format.isImageFormat()) {
            height += run.format.toImageFormat().height();
            continue;
        }
        const qreal size = pixelSize(run.format);
        const qreal perLine = std::max<qreal>(1, std::floor(width / (kGlyphWidthEm * size)));
        height += std::ceil(run.text.size() / perLine) * kLineHeightEm * size;
    }
    return height;
}

int nearestEdge(const QList<int>& edges, int x) {
    const auto it = std::lower_bound(edges.begin(), edges.end(), x);
    if (it == edges.end())
        return int(edges.size()) - 1;
    const int index = int(it - edges.begin());
    if (index > 0 && x - edges[index - 1] < *it - x)
        return index - 1;
    return index;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document, int maxColumns, qint64 maxTableCells,
                                       qreal maxLayoutHeight)
    : cursor_(document), maxColumns_(std::max(1, maxColumns)), maxTableCells_(std::max<qint64>(1, maxTableCells)),
      maxLayoutHeight_(maxLayoutHeight) {}

bool RtfDocumentBuilder::fitsLayout(qreal height) {
    if (layoutExceeded_ || layoutHeight_ + height > maxLayoutHeight_) {
        layoutExceeded_ = true;
        return false;
    }
    layoutHeight_ += height;
    return true;
}

void RtfDocumentBuilder::addParagraph(const RtfParagraph& paragraph) {
    flushTable();
    if (!fitsLayout(estimatedHeight(paragraph, kNarrowestView)))
        return;
    insertParagraph(cursor_, paragraph, freshBlock_);
    freshBlock_ = false;
}

void RtfDocumentBuilder::addRow(const RtfRow& row) {
    if (!row.cells.isEmpty())
        rows_.append(row);
}

void RtfDocumentBuilder::finish() {
    flushTable();
}

void RtfDocumentBuilder::insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool reuseBlock) {
    if (reuseBlock) {
        cursor.setBlockFormat(paragraph.blockFormat);
        cursor.setBlockCharFormat(paragraph.markFormat);
    } else {
        cursor.insertBlock(paragraph.blockFormat, paragraph.markFormat);
    }
    insertRuns(cursor, paragraph);
}

void RtfDocumentBuilder::insertRuns(QTextCursor& cursor, const RtfParagraph& paragraph) {
    for (const RtfRun& run : paragraph.runs) {
        if (run.format.isImageFormat())
            cursor.insertImage(run.format.toImageFormat());
        else
            cursor.insertText(run.text, run.format);
    }
}

void RtfDocumentBuilder::flushTable() {
    if (rows_.isEmpty())
        return;
    const QList<RtfRow> rows = std::move(rows_);
    rows_.clear();

    // Each row's cells with their edges; a cell merged with the one before it widens that one.
    static const RtfCellDef kPlainCell;
    QList<QList<RowCell>> grid;
    for (const RtfRow& row : rows) {
        QList<RowCell> cells;
        int edge = row.def.left;
        for (int i = 0; i < row.cells.size(); ++i) {
            const RtfCellDef* def = i < row.def.cells.size() ? &row.def.cells[i] : nullptr;
            const int right = std::max(def ? def->right : edge + kDefaultCellWidth, edge + 1);
            if (def && def->mergedWithPrevious && !cells.isEmpty()) {
                cells.back().right = right;
            } else {
                cells.append({edge, right, def ? def : &kPlainCell, &row.cells[i]});
            }
            edge = right;
        }
        grid.append(cells);
    }

    // The table's columns lie between every edge any row has.
    QList<int> allEdges;
    for (const QList<RowCell>& cells : grid) {
        for (const RowCell& cell : cells)
            allEdges << cell.left << cell.right;
    }
    std::sort(allEdges.begin(), allEdges.end());
    QList<int> edges;
    for (const int e : allEdges) {
        if (edges.isEmpty() || e - edges.back() > kEdgeTolerance)
            edges.append(e);
    }
    int columns = int(edges.size()) - 1;
    // Rows too unlike each other to share columns, or absurdly wide, fall back to one column per cell.
    const bool byEdges = columns >= 1 && columns <= maxColumns_ && edges.back() - edges.front() <= kMaxTableWidth;
    if (!byEdges) {
        columns = 1;
        for (const QList<RowCell>& cells : grid)
            columns = std::max(columns, int(cells.size()));
        columns = std::min(columns, maxColumns_);
    }

    int rowCount = int(grid.size());
    if (qint64(rowCount) * columns > maxTableCells_) {
        rowCount = int(std::max<qint64>(1, maxTableCells_ / columns));
        tableTruncated_ = true;
    }
    // Column widths as the layout will have them; columns without a fixed width share a narrow view.
    QList<qreal> columnWidths;
    for (int c = 0; c < columns; ++c)
        columnWidths.append(byEdges ? RtfUnits::twipsToPixels(edges[c + 1] - edges[c]) : kNarrowestView / columns);

    QList<PlacedCell> placed;
    QHash<int, qsizetype> openMerges; // first column -> the placed cell a vertical merge started in
    for (int r = 0; r < rowCount; ++r) {
        QHash<int, qsizetype> stillOpen;
        int nextFree = 0;
        for (qsizetype i = 0; i < grid[r].size(); ++i) {
            const RowCell& cell = grid[r][i];
            int first = byEdges ? nearestEdge(edges, cell.left) : int(i);
            int last = byEdges ? nearestEdge(edges, cell.right) : int(i) + 1;
            first = std::max(first, nextFree);
            last = std::min(std::max(last, first + 1), columns);
            if (first >= columns)
                break;
            nextFree = last;
            const int span = last - first;
            if (cell.def->mergedWithAbove && openMerges.contains(first) &&
                placed[openMerges[first]].columnSpan == span) {
                ++placed[openMerges[first]].rowSpan;
                stillOpen.insert(first, openMerges[first]);
                continue;
            }
            placed.append({r, first, span, 1, cell.def, cell.paragraphs});
            if (cell.def->startsVerticalMerge)
                stillOpen.insert(first, placed.size() - 1);
        }
        openMerges = stillOpen;
    }

    // A row is as tall as its tallest cell; rows past the height limit are left out.
    QList<qreal> rowHeights(rowCount, 0);
    for (const PlacedCell& cell : placed) {
        qreal width = 0;
        for (int c = cell.column; c < cell.column + cell.columnSpan; ++c)
            width += columnWidths[c];
        qreal height = 0;
        for (const RtfParagraph& paragraph : *cell.paragraphs)
            height += estimatedHeight(paragraph, width);
        rowHeights[cell.row] = std::max(rowHeights[cell.row], height);
    }
    int keptRows = 0;
    while (keptRows < rowCount && fitsLayout(rowHeights[keptRows]))
        ++keptRows;
    if (keptRows == 0)
        return;
    if (keptRows < rowCount) {
        rowCount = keptRows;
        placed.removeIf([&](const PlacedCell& cell) { return cell.row >= rowCount; });
        for (PlacedCell& cell : placed)
            cell.rowSpan = std::min(cell.rowSpan, rowCount - cell.row);
    }

    QTextTableFormat tableFormat;
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(0);
    tableFormat.setBorderCollapse(true);
    // Left is Qt's default for tables; leaving it unset keeps documents made in Qt and read from RTF alike.
    if (rows.first().def.alignment != Qt::AlignLeft)
        tableFormat.setAlignment(rows.first().def.alignment);
    // Qt draws one border for the whole table: the widest any cell asks for.
    bool anyBorder = false;
    int borderWidth = 0;
    QColor borderColor;
    for (const PlacedCell& cell : placed) {
        if (cell.def->hasBorder) {
            anyBorder = true;
            borderWidth = std::max(borderWidth, cell.def->borderWidth);
            if (!borderColor.isValid())
                borderColor = cell.def->borderColor;
        }
    }
    if (anyBorder) {
        tableFormat.setBorder(std::max<qreal>(1, RtfUnits::twipsToPixels(borderWidth)));
        tableFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tableFormat.setBorderBrush(borderColor.isValid() ? borderColor : QColor(Qt::black));
    } else {
        tableFormat.setBorder(0);
    }
    if (byEdges) {
        QList<QTextLength> widths;
        for (int c = 0; c < columns; ++c)
            widths.append(QTextLength(QTextLength::FixedLength, RtfUnits::twipsToPixels(edges[c + 1] - edges[c])));
        tableFormat.setColumnWidthConstraints(widths);
    }

    QTextTable* table = cursor_.insertTable(rowCount, columns, tableFormat);
    for (const PlacedCell& cell : placed) {
        if (cell.rowSpan > 1 || cell.columnSpan > 1)
            table->mergeCells(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    }
    for (const PlacedCell& cell : placed) {
        QTextTableCell tableCell = table->cellAt(cell.row, cell.column);
        if (!tableCell.isValid())
            continue;
        // A cell's format is also the character format of its first paragraph's mark: setting that mark through
        // a cursor would drop the cell's spans, so the mark's properties go into the cell format instead.
        QTextCharFormat format = tableCell.format();
        if (!cell.paragraphs->isEmpty()) {
            QTextCharFormat mark = cell.paragraphs->first().markFormat;
            mark.clearProperty(QTextFormat::BackgroundBrush);
            format.merge(mark);
        }
        format.merge(cell.def->format);
        tableCell.setFormat(format);
        QTextCursor cellCursor = tableCell.firstCursorPosition();
        for (qsizetype i = 0; i < cell.paragraphs->size(); ++i) {
            const RtfParagraph& paragraph = cell.paragraphs->at(i);
            if (i == 0) {
                cellCursor.setBlockFormat(paragraph.blockFormat);
                insertRuns(cellCursor, paragraph);
            } else {
                insertParagraph(cellCursor, paragraph, false);
            }
        }
    }
    cursor_.setPosition(table->lastPosition() + 1);
    freshBlock_ = true;
}
