#include "TRaportDecriptatForma.h"

#include "domain/Clock.h"
#include "domain/DateValue.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPrinter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <memory>

namespace {

enum ColumnId { Number, Name, Cnp, Psychologist, Date, Activity, Notice, ColumnCount };

// Widths in millimetres on the 190 mm of an A4 line; the blanks between columns share what is left. A name takes
// 64 mm: most names fit on one line, a longer one wraps inside its row.
constexpr std::array<double, ColumnCount> ColumnMillimetres{10, 64, 24, 25, 17, 20, 20};
constexpr double LineMillimetres = 190;

constexpr std::array<Qt::Alignment::Int, ColumnCount> DetailAlignment{
    Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};
// A caption stands over its column as the column's values do.
constexpr std::array<Qt::Alignment::Int, ColumnCount> CaptionAlignment = DetailAlignment;

const std::array<QString, ColumnCount> Captions{QString(),
                                                QStringLiteral("NUME PRENUME"),
                                                QStringLiteral("CNP"),
                                                QStringLiteral("Cod psiholog"),
                                                QStringLiteral("Data ex."),
                                                QStringLiteral("Tip activit."),
                                                QStringLiteral("AVIZ")};

// Sizes in points, so they are true on paper at any printer resolution. Where Arial is missing the system's
// substitute is used; the title asks for the heaviest weight so its substitute is as black as Arial Black.
QFont arial(const QString& family, qreal points, QFont::Weight weight = QFont::Normal, bool underline = false) {
    QFont f(family);
    f.setPointSizeF(points);
    f.setWeight(weight);
    f.setUnderline(underline);
    return f;
}

// One line of a band: each text in its column, a text wider than its column wrapped inside it (at blanks, or
// anywhere in a word wider than the column), so nothing is cut and nothing runs into the next column.
class Band {
public:
    Band(const QFont& font, QPaintDevice* device, const std::array<QRectF, ColumnCount>& columns)
        : font_(font), metrics_(font, device), device_(device), columns_(columns) {
        // Plain texts go as glyphs straight from the font's character map, a line in one run: shaping every cell of
        // a long list twice (to measure it, to draw it) took most of its printing time.
        if (!font.underline()) {
            raw_ = QRawFont::fromFont(font_);
            raw_.setPixelSize(font_.pointSizeF() * device->logicalDpiY() / 72.0);
        }
    }

    // Lays the texts out; returns the band's height.
    qreal set(const std::array<QString, ColumnCount>& texts, const std::array<Qt::Alignment::Int, ColumnCount>& align) {
        lines_ = 1;
        for (int c = 0; c < ColumnCount; ++c) {
            Cell& cell = cells_[c];
            cell.text = texts[c];
            cell.align = align[c];
            cell.wrapped.reset();
            cell.glyphs.clear();
            cell.advances.clear();
            cell.advance = 0;
            if (cell.text.isEmpty())
                continue;
            if (plain(cell.text)) {
                cell.glyphs = raw_.glyphIndexesForString(cell.text);
                if (cell.glyphs.contains(0u)) {
                    cell.glyphs.clear(); // a character the font lacks: the shaper finds it another font
                } else {
                    cell.advances = raw_.advancesForGlyphIndexes(cell.glyphs, QRawFont::KernedAdvances);
                    for (const QPointF& a : cell.advances)
                        cell.advance += a.x();
                }
            }
            if (cell.glyphs.isEmpty())
                cell.advance = metrics_.horizontalAdvance(cell.text);
            if (cell.advance > columns_[c].width())
                lines_ = std::max(lines_, wrap(cell, columns_[c].width()));
        }
        return height();
    }

    qreal height() const { return lines_ * metrics_.lineSpacing(); }

    void draw(QPainter& painter, qreal top) {
        painter.setFont(font_);
        glyphs_.clear();
        positions_.clear();
        for (int c = 0; c < ColumnCount; ++c) {
            const Cell& cell = cells_[c];
            const QRectF& column = columns_[c];
            if (cell.wrapped) {
                cell.wrapped->draw(&painter, QPointF(column.left(), top));
                continue;
            }
            if (cell.text.isEmpty())
                continue;
            qreal x = column.left();
            if (cell.align & Qt::AlignHCenter)
                x += (column.width() - cell.advance) / 2;
            else if (cell.align & Qt::AlignRight)
                x += column.width() - cell.advance;
            if (cell.glyphs.isEmpty()) {
                painter.drawText(QPointF(x, top + metrics_.ascent()), cell.text);
                continue;
            }
            glyphs_.append(cell.glyphs);
            for (const QPointF& a : cell.advances) {
                positions_.append(QPointF(x, 0));
                x += a.x();
            }
        }
        if (glyphs_.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(raw_);
        run.setGlyphIndexes(glyphs_);
        run.setPositions(positions_);
        painter.drawGlyphRun(QPointF(0, top + metrics_.ascent()), run);
    }

private:
    struct Cell {
        QString text;
        Qt::Alignment::Int align = Qt::AlignLeft;
        qreal advance = 0;
        QList<quint32> glyphs; // empty: drawn as text
        QList<QPointF> advances;
        std::unique_ptr<QTextLayout> wrapped;
    };

    // Latin letters (the Romanian ones included), digits and signs: one glyph per character, left to right, none
    // combining, so the character map alone draws them right.
    bool plain(const QString& text) const {
        return raw_.isValid() && std::all_of(text.begin(), text.end(),
                                             [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x250; });
    }

    int wrap(Cell& cell, qreal width) const {
        cell.wrapped = std::make_unique<QTextLayout>(cell.text, font_, device_);
        QTextOption option(Qt::Alignment(cell.align));
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        cell.wrapped->setTextOption(option);
        cell.wrapped->beginLayout();
        int count = 0;
        for (QTextLine line = cell.wrapped->createLine(); line.isValid(); line = cell.wrapped->createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, count * metrics_.lineSpacing()));
            ++count;
        }
        cell.wrapped->endLayout();
        return count;
    }

    QFont font_;
    QFontMetricsF metrics_;
    QPaintDevice* device_;
    QRawFont raw_;
    const std::array<QRectF, ColumnCount>& columns_;
    std::array<Cell, ColumnCount> cells_;
    int lines_ = 1;
    QList<quint32> glyphs_; // the line's run, kept to spare allocations
    QList<QPointF> positions_;
};

} // namespace

TRaportDecriptatForma::TRaportDecriptatForma(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("RaportDecriptatForma"));
}

PrintJob TRaportDecriptatForma::printJob() {
    PrintJob job;
    job.title = Title;
    job.orientation = QPageLayout::Portrait;
    job.pageSize = QPageSize(QPageSize::A4);
    job.margins = QMarginsF(10, 10, 10, 10);
    job.previewZoom = 0.8;
    return job;
}

bool TRaportDecriptatForma::showPreview(const QString& dir, const QString& laboratoryCode) {
    const auto rows = ReportList::load(dir);
    if (!rows)
        return false;
    const QDate printed = currentClock().today();
    return printService().preview(printJob(), [&](QPainter& painter, QPrinter& printer) {
        paintPages(painter, printer, *rows, laboratoryCode, printed);
    });
}

void TRaportDecriptatForma::paintPages(QPainter& painter, QPrinter& printer, const QList<ReportListRow>& rows,
                                       const QString& laboratoryCode, const QDate& printed) {
    const double dotsPerMillimetre = printer.resolution() / 25.4;
    const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const double scale = page.width() / (LineMillimetres * dotsPerMillimetre);
    const double columnsWidth = [] {
        double sum = 0;
        for (const double w : ColumnMillimetres)
            sum += w;
        return sum;
    }();
    const double blank = (LineMillimetres - columnsWidth) / (ColumnCount - 1);
    std::array<QRectF, ColumnCount> columns;
    double left = 0;
    for (int c = 0; c < ColumnCount; ++c) {
        const double width = ColumnMillimetres[c] * dotsPerMillimetre * scale;
        columns[c] = QRectF(left, 0, width, 0);
        left += width + blank * dotsPerMillimetre * scale;
    }

    const QFont titleFont = arial(QStringLiteral("Arial Black"), 16, QFont::Black);
    const QFont captionFont = arial(QStringLiteral("Arial"), 10, QFont::Bold, true);
    const QFont detailFont = arial(QStringLiteral("Arial"), 9);
    const QFontMetricsF titleMetrics(titleFont, &printer);
    const QFontMetricsF detailMetrics(detailFont, &printer);
    const double bandGap = 2 * dotsPerMillimetre; // between the bands, and under the last line of a page
    const double rowGap = 0.6 * dotsPerMillimetre;

    Band captions(captionFont, &printer, columns);
    captions.set(Captions, CaptionAlignment);
    Band detail(detailFont, &printer, columns);

    // The footer's line sits at the bottom of the page; the rows stop a gap above it.
    const double footerTop = page.height() - detailMetrics.lineSpacing();
    const double bodyBottom = footerTop - bandGap;
    int pageNumber = 1;
    const QString printedText = QStringLiteral("Printed ") + DateValue::text(printed);
    const auto footer = [&] {
        painter.setFont(detailFont);
        const double baseline = footerTop + detailMetrics.ascent();
        painter.drawText(QPointF(0, baseline), printedText);
        const QString pageText = QStringLiteral("Page ") + QString::number(pageNumber);
        painter.drawText(QPointF(page.width() - detailMetrics.horizontalAdvance(pageText), baseline), pageText);
    };

    double y = 0;
    painter.setFont(titleFont);
    for (const QString& line : {Title, QStringLiteral("Cod laborator: ") + laboratoryCode}) {
        const double x = (page.width() - titleMetrics.horizontalAdvance(line)) / 2;
        painter.drawText(QPointF(std::max(0.0, x), y + titleMetrics.ascent()), line);
        y += titleMetrics.lineSpacing();
    }
    y += bandGap;
    captions.draw(painter, y);
    y += captions.height() + bandGap;

    std::array<QString, ColumnCount> texts;
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const ReportListRow& row = rows[k];
        texts[Number] = QString::number(k + 1);
        texts[Name] = row.name;
        texts[Cnp] = row.cnp;
        texts[Psychologist] = row.psychologist;
        texts[Date] = row.date.isValid() ? DateValue::text(row.date) : QString();
        texts[Activity] = row.activity;
        texts[Notice] = row.notice;
        const double height = detail.set(texts, DetailAlignment);
        if (y + height > bodyBottom) {
            footer();
            printer.newPage();
            ++pageNumber;
            y = 0;
            captions.draw(painter, y);
            y += captions.height() + bandGap;
        }
        detail.draw(painter, y);
        y += height + rowGap;
    }
    footer();
}
