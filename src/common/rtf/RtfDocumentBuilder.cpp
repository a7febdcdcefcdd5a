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

int nearestEdge(const QList<int>& edges, int x)
{
    const auto it = std::lower_bound(edges.begin(), edges.end(), x);
    if (it == edges.end())
        return int(edges.size()) - 1;
    const int index = int(it - edges.begin());
    if (index > 0 && x - edges[index - 1] < *it - x)
        return index - 1;
    return index;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document, int maxColumns, qint64 maxTableCells)
    : cursor_(document), maxColumns_(std::max(1, maxColumns)), maxTableCells_(std::max<qint64>(1, maxTableCells))
{
}

void RtfDocumentBuilder::addParagraph(const RtfParagraph& paragraph)
{
    flushTable();
    insertParagraph(cursor_, paragraph, freshBlock_);
    freshBlock_ = false;
}

void RtfDocumentBuilder::addRow(const RtfRow& row)
{
    if (!row.cells.isEmpty())
        rows_.append(row);
}

void RtfDocumentBuilder::finish()
{
    flushTable();
}

void RtfDocumentBuilder::insertParagraph(QTextCursor& cursor, const RtfParagraph& paragraph, bool reuseBlock)
{
    if (reuseBlock) {
        cursor.setBlockFormat(paragraph.blockFormat);
        cursor.setBlockCharFormat(paragraph.markFormat);
    } else {
        cursor.insertBlock(paragraph.blockFormat, paragraph.markFormat);
    }
    for (const RtfRun& run : paragraph.runs) {
        if (run.format.isImageFormat())
            cursor.insertImage(run.format.toImageFormat());
        else
            cursor.insertText(run.text, run.format);
    }
}

void RtfDocumentBuilder::flushTable()
{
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
    // Rows too unlike each other to share columns fall back to one column per cell.
    const bool byEdges = columns >= 1 && columns <= maxColumns_;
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

    QTextTableFormat tableFormat;
    tableFormat.setCellSpacing(0);
    tableFormat.setCellPadding(0);
    tableFormat.setBorderCollapse(true);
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
        if (!cell.def->format.properties().isEmpty())
            tableCell.setFormat(cell.def->format);
        QTextCursor cellCursor = tableCell.firstCursorPosition();
        for (qsizetype i = 0; i < cell.paragraphs->size(); ++i)
            insertParagraph(cellCursor, cell.paragraphs->at(i), i == 0);
    }
    cursor_.setPosition(table->lastPosition() + 1);
    freshBlock_ = true;
}
