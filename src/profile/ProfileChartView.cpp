/*
 * Draws one profile on a Qt chart view: a 0 to 5 class scale across, 21 named rows down the left
 * side, the profile points and a column of red row markers. The constructor sets up both axes and
 * the per-row state once. Each fill deletes every series, draws the guide lines, points and
 * markers again, resets the row texts and colours, and then setRowTexts rewrites the left axis
 * categories from that state. A click on a marker is turned into a click index by
 * ProfileDetails::clickIndexForRow and emitted as rowMarkerClicked.
 */
#include "ProfileChartView.h"

#include "chart/ChartTitle.h"
#include "core/ProfileDetails.h"

#include <QCategoryAxis>
#include <QGraphicsItem>
#include <QChart>
#include <QLineSeries>
#include <QLocale>
#include <QScatterSeries>
#include <QValueAxis>

namespace {

// Rows are numbered 1 to 21, and rowTexts_ and rowColours_ keep row r at index r - 1.
constexpr int Rows = 21;
const QColor Navy(0, 0, 128);
const QColor Purple(128, 0, 128);
const QColor Fuchsia(255, 0, 255);
const QString LowMarks = QStringLiteral("      NOTE JOASE");

// The series belongs to the chart, so the removeAllSeries call in fill deletes it along with the
// rest.
QLineSeries* line(QChart* chart, const QColor& colour, int width, QPointF from, QPointF to) {
    auto* s = new QLineSeries(chart);
    QPen pen(colour);
    pen.setWidth(width);
    s->setPen(pen);
    s->append(from);
    s->append(to);
    chart->addSeries(s);
    return s;
}

// Blanks kept as written ("      NOTE JOASE"), the text in its colour.
QString colouredHtml(const QString& text, const QColor& colour) {
    // Escaping must come first: replacing the blanks first would turn each "&nbsp;" into
    // "&amp;nbsp;".
    QString escaped = text.toHtmlEscaped();
    // HTML collapses a run of blanks into one, so each blank becomes a non-breaking space to keep
    // the leading indent.
    escaped.replace(QLatin1Char(' '), QLatin1String("&nbsp;"));
    return QStringLiteral("<span style=\"color:%1\">%2</span>").arg(colour.name(), escaped);
}

} // namespace

const QStringList& ProfileChartView::scaleLabels() {
    static const QStringList labels{"0 - nici un test", "1-2:sub limita accesibilitatii",
                                    "2-3:la limita nivelului adecvat", "3-4:la nivel adecvat", "4-5: performant"};
    return labels;
}

// The view is given its chart as it is made: a chart set later would leave the view's own first chart behind,
// released but never deleted.
ProfileChartView::ProfileChartView(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("GraficProfil"));
    setAccessibleName(QStringLiteral("Profil"));
    setToolTip(Hint);
    setStatusTip(Hint);
    setRenderHint(QPainter::Antialiasing);

    QChart* chart = this->chart();
    chart->legend()->hide();

    axisX_ = new QValueAxis(chart);
    // Six ticks over 0 to 5 put one integer label at each class: 0, 1, 2, 3, 4, 5.
    axisX_->setRange(0, 5);
    axisX_->setTickCount(6);
    axisX_->setLabelFormat(QStringLiteral("%d"));
    // The scale explained under its numbers.
    QStringList scale;
    for (const QString& l : scaleLabels())
        scale << l.toHtmlEscaped();
    // The separator is six non-breaking spaces because ordinary blanks between the labels would
    // collapse to one.
    axisX_->setTitleText(scale.join(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;")));
    QFont titleFont = axisX_->titleFont();
    titleFont.setPointSize(9);
    titleFont.setBold(true);
    axisX_->setTitleFont(titleFont);
    chart->addAxis(axisX_, Qt::AlignBottom);

    axisY_ = new QCategoryAxis(chart);
    // With start value 0, row 1's category runs from 0 to 1. Because labels are placed on values,
    // each row's text sits at its own row number.
    axisY_->setRange(1, Rows);
    axisY_->setStartValue(0);
    axisY_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont rowFont = axisY_->labelsFont();
    rowFont.setPointSize(9);
    rowFont.setBold(true);
    axisY_->setLabelsFont(rowFont);
    chart->addAxis(axisY_, Qt::AlignLeft);

    // All 21 entries exist from the start, so fill and setRowTexts can index any row without
    // growing the lists.
    for (int row = 1; row <= Rows; ++row) {
        rowTexts_ << QString();
        rowColours_ << QColor(Qt::black);
    }
}

QString ProfileChartView::rowText(int row) const {
    // A row outside 1 to 21 gives an empty text and an invalid colour.
    return row >= 1 && row <= Rows ? rowTexts_[row - 1] : QString();
}

QColor ProfileChartView::rowColour(int row) const {
    return row >= 1 && row <= Rows ? rowColours_[row - 1] : QColor();
}

void ProfileChartView::fill(const Profile& profile) {
    QChart* c = chart();
    // This deletes the previous points and markers as well, so both pointers are cleared before
    // anything can reach deleted series.
    c->removeAllSeries();
    points_ = nullptr;
    markers_ = nullptr;
    // The labels are cleared so that they stay one per point, in the same order as the points
    // appended below.
    pointLabels_.clear();

    title_ = QStringLiteral("Profilul pentru ") + profile.name + QStringLiteral(" examinat in data ") +
             QLocale().toString(profile.key.date, QLocale::ShortFormat);
    c->setTitle(ChartTitle::html({title_}));
    QFont titleFont = c->titleFont();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    c->setTitleFont(titleFont);

    // Lines first, so the points and markers lie over them.
    line(c, Qt::black, 3, {1, 20}, {1, 1});
    // Fuchsia guide lines run across classes 1 to 5 at rows 4, 8, 12 and 14, beside a black
    // vertical line at class 1 from row 20 down to row 1.
    for (int row : {4, 8, 12, 14})
        line(c, Fuchsia, 2, {1, double(row)}, {5, double(row)});

    points_ = new QScatterSeries(c);
    points_->setObjectName(QStringLiteral("PuncteProfil"));
    points_->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    points_->setMarkerSize(3);
    points_->setColor(Navy);
    points_->setBorderColor(Navy);
    points_->setPointLabelsVisible(false);
    for (const QString& code : ProfileCategories::drawOrder()) {
        const ProfileCategories::Category& cat = ProfileCategories::byCode(code);
        // Each point takes the category's value as x and its chart row as y.
        points_->append(profile.category(code).value, cat.chartRow);
        pointLabels_ << cat.pointLabel;
    }
    c->addSeries(points_);

    // Every row is reset first, so a name or colour left by an earlier fill cannot remain on a row
    // that this profile leaves empty.
    for (int row = 1; row <= Rows; ++row) {
        rowTexts_[row - 1].clear();
        rowColours_[row - 1] = Qt::black;
    }
    // A category marked NotDrawn gets no row name.
    for (const ProfileCategories::Category& cat : ProfileCategories::all())
        if (cat.chartRow != ProfileCategories::NotDrawn)
            rowTexts_[cat.chartRow - 1] = cat.rowName;
    // These two texts are set after the category names, so they replace any category name on the
    // same rows.
    rowTexts_[ProfileDetails::TendenciesRow - 1] = QStringLiteral("Tendinte");
    rowTexts_[ProfileDetails::LowMarksRow - 1] = LowMarks;
    for (int row : {15, 17, 18})
        rowColours_[row - 1] = Navy;
    rowColours_[ProfileDetails::LowMarksRow - 1] = Purple;

    // Added in click order: "Tendinte", rows 1 to 18, "      NOTE JOASE".
    markers_ = new QScatterSeries(c);
    markers_->setObjectName(QStringLiteral("MarcajeRanduri"));
    markers_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers_->setMarkerSize(7);
    markers_->setColor(Qt::red);
    markers_->setBorderColor(Qt::red);
    // Markers stand at x = 0, on the left axis, one for each clickable row.
    markers_->append(0, ProfileDetails::TendenciesRow);
    for (int row = 1; row <= 18; ++row)
        markers_->append(0, row);
    markers_->append(0, ProfileDetails::LowMarksRow);
    c->addSeries(markers_);
    // The old marker series, and with it this connection, was deleted by removeAllSeries, so each
    // fill leaves only one live connection.
    connect(markers_, &QScatterSeries::clicked, this, [this](const QPointF& p) {
        // The y value is rounded to the nearest row; a negative index means that row has no
        // details, and the click is ignored.
        const int index = ProfileDetails::clickIndexForRow(qRound(p.y()));
        if (index >= 0)
            emit rowMarkerClicked(index);
    });

    // The guide lines, the points and the markers are all placed on the same two axes.
    for (QAbstractSeries* s : c->series()) {
        s->attachAxis(axisX_);
        s->attachAxis(axisY_);
    }
    setRowTexts();
    // The markers stand on the left axis and a point of class 5 on the right edge: the series would show only
    // half of each, cut at the plot area.
    for (QGraphicsItem* item : scene()->items())
        if (item->flags() & QGraphicsItem::ItemClipsChildrenToShape)
            item->setFlag(QGraphicsItem::ItemClipsChildrenToShape, false);
}

void ProfileChartView::setRowTexts() {
    // Every old category is removed before the new ones are appended, so the axis never holds two
    // sets of labels.
    for (const QString& label : axisY_->categoriesLabels())
        axisY_->remove(label);
    // A category axis wants distinct labels; a row without a name shows a blank of its own length.
    for (int row = 1; row <= Rows; ++row) {
        const QString text = rowTexts_[row - 1];
        // A row without a name gets as many blanks as its number, so row 3 gets three blanks,
        // which no other row can have.
        axisY_->append(text.isEmpty() ? QString(row, QLatin1Char(' ')) : colouredHtml(text, rowColours_[row - 1]), row);
    }
}
