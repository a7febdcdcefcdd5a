/*
 * Shows how one subject's coefficient classes change across examinations, one test at a time.
 * showFor rejects subjects with fewer than two distinct dates, reads the tests through
 * Evolution::read, keeps them in tests_ and lists their names in the combo box. Choosing an entry
 * runs showTest, which rebuilds the chart and the table from the same EvolutionTest. The chart has
 * five class bands and one line per coefficient, with day numbers on the x axis. Printing copies
 * the table widget's cells, while the CSV is built straight from the test data; both work only
 * while currentTest() is not null. finish hides and empties everything, and showFor calls it first
 * so nothing of an earlier subject remains.
 */
#include "PanelEvolutie.h"

#include "ArchiveSelection.h"
#include "ArchiveStyle.h"
#include "chart/ChartPrinting.h"
#include "chart/ChartTitle.h"
#include "domain/CsvField.h"
#include "listings/ListingFormat.h"
#include "tables/DatabaseError.h"
#include "ui/ColorButton.h"
#include "ui/FileChooser.h"
#include "ui/Messages.h"
#include "ui/PanelCloser.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// The class bands, worst to best: the colours the psychologist reads a result sheet by.
const QColor BandColours[5] = {QColor(0xf4, 0xc7, 0xc3), QColor(0xfc, 0xe0, 0xb8), QColor(0xff, 0xf5, 0xc0),
                               QColor(0xdd, 0xee, 0xd5), QColor(0xb7, 0xe1, 0xcd)};
// The coefficients' lines: dark enough to read over every band, apart from one another.
const QColor LineColours[] = {QColor(0x1f, 0x3f, 0xa8), QColor(0xb0, 0x20, 0x20), QColor(0x1a, 0x7a, 0x2e),
                              QColor(0x7b, 0x2c, 0x9e), QColor(0xc0, 0x60, 0x00), QColor(0x00, 0x7a, 0x80),
                              QColor(0x50, 0x50, 0x50), QColor(0x9e, 0x2c, 0x6b), QColor(0x6b, 0x55, 0x00),
                              QColor(0x00, 0x00, 0x00)};
// At most this many dates are written under the chart; every date is in the table.
constexpr int MostDateLabels = 10;

// Joins category and label, so category "A" and label "B" give "A - B". The same text is used in
// the table, in the CSV and in the legend when there are few coefficients.
QString coefficientText(const EvolutionCoefficient& c) {
    return c.category + QStringLiteral(" - ") + c.label;
}

// A class of 0 or less shows as "neclasat" in the table, while csvText writes an empty cell for it
// instead.
QString classText(int classValue) {
    return classValue > 0 ? QString::number(classValue) : QStringLiteral("neclasat");
}

// The rows of the table: by date, then in the listing's order of the coefficients.
template <typename Fn> void forEachRow(const EvolutionTest& test, Fn&& row) {
    // The points are read by the date's position, so each coefficient needs a point for every
    // index of test.dates. With 3 dates and 2 coefficients this gives 6 rows, in the order d0c0,
    // d0c1, d1c0 and so on, which is the row count fillTable sets.
    for (size_t d = 0; d < test.dates.size(); ++d)
        for (const EvolutionCoefficient& c : test.coefficients)
            row(c, c.points[d]);
}

} // namespace

// Builds the controls only; the panel starts hidden and is shown by showFor.
PanelEvolutie::PanelEvolutie(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("PanelEvolutie"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* caption = new QLabel(QStringLiteral("Testul:"), this);
    top->addWidget(caption);
    choice_ = new QComboBox(this);
    choice_->setObjectName(QStringLiteral("ComboTestEvolutie"));
    choice_->setAccessibleName(QStringLiteral("Testul"));
    choice_->setMinimumContentsLength(18);
    choice_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    caption->setBuddy(choice_);
    top->addWidget(choice_);
    print_ = ArchiveStyle::button(QStringLiteral("TIPARIRE"), QStringLiteral("ButonTiparireEvolutie"), this);
    export_ = ArchiveStyle::button(QStringLiteral("EXPORT CSV"), QStringLiteral("ButonExportEvolutie"), this);
    for (QPushButton* b : {print_, export_}) {
        b->setMinimumWidth(140);
        top->addWidget(b);
    }
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart_ = new QChartView(chart, this);
    chart_->setObjectName(QStringLiteral("GraficEvolutie"));
    chart_->setAccessibleName(QStringLiteral("Clasele coeficientilor la examinari"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumSize(360, 280);
    body->addWidget(chart_, 3);
    // Four columns: date, coefficient, value and class. writeDocument right-aligns columns 2 and 3
    // by position, and csvText writes its header in the same order.
    table_ = new QTableWidget(0, 4, this);
    table_->setObjectName(QStringLiteral("TabelEvolutie"));
    table_->setAccessibleName(QStringLiteral("Valorile coeficientilor"));
    table_->setHorizontalHeaderLabels(
        {QStringLiteral("Data"), QStringLiteral("Coeficient"), QStringLiteral("Valoare"), QStringLiteral("Clasa")});
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setTabKeyNavigation(false);
    // Only the coefficient column stretches; fillTable fits the other three to their contents.
    table_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table_->setWordWrap(false);
    body->addWidget(table_, 2);
    layout->addLayout(body, 1);

    // Picking a test in the combo box redraws it. showFor and finish block this signal while they
    // fill or clear the box.
    connect(choice_, &QComboBox::currentIndexChanged, this, &PanelEvolutie::showTest);
    connect(print_, &QPushButton::clicked, this, &PanelEvolutie::print);
    connect(export_, &QPushButton::clicked, this, &PanelEvolutie::exportCsv);
    // Closing runs finish, which drops the tests and clears the chart as well as hiding the panel.
    PanelCloser::withCloseButton(
        this, [this] { finish(); }, QStringLiteral("EVOLUTIE"));
    setTabOrder(choice_, print_);
    setTabOrder(print_, export_);
    setTabOrder(export_, table_);
    hide();
}

bool PanelEvolutie::showFor(const QString& dir, const QString& name, const QString& cnp,
                            const QList<QDate>& examinations) {
    // Clears the previous subject first, so every early false return leaves the panel hidden and
    // empty.
    finish();
    // Fewer than two distinct dates leaves nothing to compare, and this is checked before anything
    // is read.
    if (Evolution::distinctDates(examinations) < 2) {
        messages().information(OneExaminationText);
        return false;
    }
    std::vector<EvolutionTest> tests;
    try {
        // Only DatabaseError becomes a warning here; any other exception passes on to the caller.
        tests = Evolution::read(dir, cnp, examinations);
    } catch (const DatabaseError&) {
        messages().warning(CannotReadText);
        return false;
    }
    if (tests.empty()) {
        messages().information(NoTestTwiceText);
        return false;
    }
    // These are kept only once there is something to show. title, the chart title and the export's
    // folder read them later.
    dir_ = dir;
    name_ = name;
    cnp_ = cnp;
    tests_ = std::move(tests);
    {
        // Adding the first item would make it current and emit currentIndexChanged. The signal is
        // blocked so that showTest runs exactly once, at the explicit call below, after every name
        // is in.
        const QSignalBlocker quiet(choice_);
        for (const EvolutionTest& t : tests_)
            choice_->addItem(t.name);
        choice_->setCurrentIndex(0);
    }
    showTest(0);
    show();
    raise();
    choice_->setFocus(Qt::OtherFocusReason);
    return true;
}

// removeAllSeries deletes the series, but removeAxis hands each axis back to the caller, so the
// axes are deleted here.
void PanelEvolutie::finish() {
    hide();
    // Clearing the box would emit currentIndexChanged(-1); showTest would ignore it anyway.
    const QSignalBlocker quiet(choice_);
    choice_->clear();
    tests_.clear();
    table_->setRowCount(0);
    chart_->chart()->removeAllSeries();
    for (QAbstractAxis* axis : chart_->chart()->axes()) {
        chart_->chart()->removeAxis(axis);
        delete axis;
    }
    chart_->chart()->setTitle(QString());
}

// Null when the combo box has no current entry, as after finish, or when its index is outside
// tests_.
const EvolutionTest* PanelEvolutie::currentTest() const {
    const int i = choice_->currentIndex();
    return i >= 0 && i < int(tests_.size()) ? &tests_[size_t(i)] : nullptr;
}

// Indexes outside tests_, such as the -1 that clearing the box gives, are ignored.
void PanelEvolutie::showTest(int index) {
    if (index < 0 || index >= int(tests_.size()))
        return;
    fillChart(tests_[size_t(index)]);
    fillTable(tests_[size_t(index)]);
}

// Tears down the previous series and axes the same way finish does. It reads the front and back of
// test.dates, so the test must hold at least one date.
void PanelEvolutie::fillChart(const EvolutionTest& test) {
    QChart* chart = chart_->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    chart->setTitle(
        ChartTitle::html({QStringLiteral("EVOLUTIA CLASELOR  -  ") + test.name, name_, QStringLiteral("CNP ") + cnp_}));

    // Days as the x values, so that the examinations stand as far apart as they were.
    const double first = double(test.dates.front().toJulianDay());
    // Julian day numbers, so two examinations 30 days apart stand 30 units apart on the axis.
    const double last = double(test.dates.back().toJulianDay());
    // Margin on each side: 4% of the span, but at least 10 days. A 1000-day span gives 40 days,
    // while a 100-day span gives 4, which is raised to 10.
    const double room = std::max(10.0, (last - first) * 0.04);
    auto* dates = new QCategoryAxis;
    // Each label sits at its own date's x value instead of between category boundaries.
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    dates->setStartValue(first - room);
    dates->setRange(first - room, last + room);
    // Every date when they fit, else every k-th and the last; a label nearer than a step to the previous gives way.
    const int n = int(test.dates.size());
    // Every step-th date is labelled. For n = 25, step = ceil(2.5) = 3, giving indexes 0, 3, …,
    // 24; for n ≤ 10, step is 1 and every date is labelled.
    const int step = std::max(1, int(std::ceil(double(n) / MostDateLabels)));
    // Smallest gap in days between two labels: 60% of a tenth of the span. A 1000-day span gives
    // 60 days.
    const double least = (last - first) / MostDateLabels * 0.6;
    // Starts far to the left so that the first wanted date always gets its label.
    double previous = -1e18;
    for (int i = 0; i < n; ++i) {
        const double x = double(test.dates[size_t(i)].toJulianDay());
        // The last date is always wanted, but it still gives way if it lies within `least` of the
        // label before it.
        const bool wanted = i % step == 0 || i == n - 1;
        if (!wanted || x - previous < least)
            continue;
        dates->append(ArchiveSelection::dateText(test.dates[size_t(i)]), x);
        previous = x;
    }
    // Slanted, so that a date keeps its whole text however close the examinations lie.
    if (dates->count() > 4)
        dates->setLabelsAngle(-45);
    dates->setTruncateLabels(false);
    dates->setTitleText(QStringLiteral("Data examinarii"));
    dates->setGridLineVisible(false);
    chart->addAxis(dates, Qt::AlignBottom);

    // The range 0.5 to 5.5 with integer ticks anchored at 1 puts classes 1 to 5 at the centres of
    // the bands drawn below.
    auto* classes = new QValueAxis;
    classes->setRange(0.5, 5.5);
    classes->setTickType(QValueAxis::TicksDynamic);
    classes->setTickAnchor(1);
    classes->setTickInterval(1);
    classes->setLabelFormat(QStringLiteral("%d"));
    classes->setTitleText(QStringLiteral("Clasa"));
    classes->setGridLineVisible(false);
    chart->addAxis(classes, Qt::AlignLeft);

    // Band k runs from k-0.5 to k+0.5 across the whole x range, so band 3 covers 2.5 to 3.5 and
    // takes BandColours[2].
    for (int k = 1; k <= 5; ++k) {
        // The band owns its edges: the area series does not delete them.
        auto* band = new QAreaSeries;
        auto* upper = new QLineSeries(band);
        auto* lower = new QLineSeries(band);
        upper->append({{first - room, k + 0.5}, {last + room, k + 0.5}});
        lower->append({{first - room, k - 0.5}, {last + room, k - 0.5}});
        band->setUpperSeries(upper);
        band->setLowerSeries(lower);
        band->setName(QStringLiteral("clasa %1").arg(k));
        band->setColor(BandColours[k - 1]);
        band->setBorderColor(BandColours[k - 1]);
        chart->addSeries(band);
        // A series is attached to axes only after it is added to the chart.
        band->attachAxis(dates);
        band->attachAxis(classes);
        // The band markers are hidden so the legend lists only the coefficients.
        for (QLegendMarker* m : chart->legend()->markers(band))
            m->setVisible(false);
    }
    // The legend is one row: whole names while they fit there, else the codes the table spells out beside it.
    const bool codesOnly = test.coefficients.size() > 3;
    int colour = 0;
    for (const EvolutionCoefficient& c : test.coefficients) {
        auto* line = new QLineSeries;
        line->setName(codesOnly ? c.category : coefficientText(c));
        line->setPointsVisible(true);
        // Colours cycle through the ten entries, so an eleventh coefficient reuses the first
        // colour.
        line->setPen(QPen(LineColours[colour++ % std::size(LineColours)], 2));
        // A result not classed is a gap in its line, never a point on class 0.
        for (const EvolutionPoint& p : c.points)
            if (p.classValue >= 1 && p.classValue <= 5)
                line->append(double(p.date.toJulianDay()), p.classValue);
        // Lines are added after the bands, so they are drawn over them.
        chart->addSeries(line);
        line->attachAxis(dates);
        line->attachAxis(classes);
    }
}

void PanelEvolutie::fillTable(const EvolutionTest& test) {
    // Emptying the table first drops the old items before it is resized to the new test's dates
    // times coefficients.
    table_->setRowCount(0);
    table_->setRowCount(int(test.dates.size() * test.coefficients.size()));
    int row = 0;
    // `row` counts across the calls to the lambda, following forEachRow's order.
    forEachRow(test, [this, &row](const EvolutionCoefficient& c, const EvolutionPoint& p) {
        // The table shows the value through ListingFormat's R3 format, trimmed; the CSV writes it
        // at full precision instead.
        const QStringList cells{ArchiveSelection::dateText(p.date), coefficientText(c),
                                ListingFormat::text(ValueFormat::R3, p.value).trimmed(), classText(p.classValue)};
        for (int col = 0; col < cells.size(); ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            if (col == 2 || col == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (col == 1)
                item->setToolTip(cells[col]); // whole, where the column cuts it
            table_->setItem(row, col, item);
        }
        ++row;
    });
    // Column 1 is left out because it stretches; its full text is in the tooltip.
    table_->resizeColumnToContents(0);
    table_->resizeColumnToContents(2);
    table_->resizeColumnToContents(3);
}

// Gives "EVOLUTIE <test> <name>", and is used as the print title; with no test, the test part is
// empty.
QString PanelEvolutie::title() const {
    const EvolutionTest* test = currentTest();
    return QStringLiteral("EVOLUTIE ") + (test ? test->name : QString()) + QStringLiteral(" ") + name_;
}

// Built from the test data, not from the table widget, so the values keep 12 significant digits.
// Only the coefficient text goes through csvField, since dates, numbers and classes hold no
// commas.
QString PanelEvolutie::csvText() const {
    const EvolutionTest* test = currentTest();
    QString text = QStringLiteral("Data,Coeficient,Valoare,Clasa\n");
    // With no test shown, the result is the header line alone.
    if (!test)
        return text;
    forEachRow(*test, [&text](const EvolutionCoefficient& c, const EvolutionPoint& p) {
        // Dates and numbers in the forms a spreadsheet reads whatever its language: year first, a decimal point.
        text +=
            QStringList{p.date.toString(Qt::ISODate), csvField(coefficientText(c)), QString::number(p.value, 'g', 12),
                        p.classValue > 0 ? QString::number(p.classValue) : QString()}
                .join(QLatin1Char(',')) +
            QLatin1Char('\n');
    });
    return text;
}

// Copies the table widget's cells, so the paper matches the screen's formatting. The test name,
// person and every cell are HTML-escaped.
void PanelEvolutie::writeDocument(QTextDocument& document) const {
    const EvolutionTest* test = currentTest();
    QString html =
        QStringLiteral("<p style=\"font-size:14pt\"><b>EVOLUTIA REZULTATELOR  -  %1</b></p>"
                       "<p>%2    CNP %3</p>")
            .arg((test ? test->name : QString()).toHtmlEscaped(), name_.toHtmlEscaped(), cnp_.toHtmlEscaped());
    // The header row is repeated on every page the table runs to.
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><thead><tr>");
    for (int c = 0; c < table_->columnCount(); ++c)
        html += QStringLiteral("<th>%1</th>").arg(table_->horizontalHeaderItem(c)->text().toHtmlEscaped());
    html += QStringLiteral("</tr></thead>");
    for (int r = 0; r < table_->rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < table_->columnCount(); ++c) {
            // A missing item becomes an empty cell.
            const QTableWidgetItem* item = table_->item(r, c);
            // Columns 2 and 3, value and class, are right-aligned as they are on screen.
            html += QStringLiteral("<td%1>%2</td>")
                        .arg(c >= 2 ? QStringLiteral(" align=\"right\"") : QString(),
                             item ? item->text().toHtmlEscaped() : QString());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    document.setHtml(html);
}

void PanelEvolutie::print() {
    // Nothing is printed while no test is shown.
    if (!currentTest())
        return;
    QTextDocument document;
    writeDocument(document);
    // The chart shares the screen with the table: on paper it takes the whole landscape page.
    ChartPrinting::printWithDocument(*chart_, title(), document, ChartPrinting::Layout::PageShaped);
}

void PanelEvolutie::exportCsv() {
    const EvolutionTest* test = currentTest();
    if (!test)
        return;
    // For example "Ion Test evolutie.csv". Slashes in the name or the test would be read as
    // folders, so they become dashes.
    QString suggested = name_ + QLatin1Char(' ') + test->name + QStringLiteral(" evolutie.csv");
    for (const QChar bad : {QLatin1Char('/'), QLatin1Char('\\')})
        suggested.replace(bad, QLatin1Char('-'));
    // The dialog starts in the subject's folder, dir_.
    QString path = fileChooser().saveFileName(this, QStringLiteral("Salvare tabel evolutie"),
                                              QDir(dir_).filePath(suggested), QStringLiteral("Fisiere CSV (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The dialog asked about the name typed; a name given its ending here is asked about now.
    if (QFileInfo(path).suffix().isEmpty()) {
        // For example "raport" becomes "raport.csv", and the question is asked only if that new
        // name already exists.
        path += QStringLiteral(".csv");
        if (QFileInfo::exists(path) &&
            !messages().question(QStringLiteral("Fisierul exista! Scrieti peste el?"), Messages::Kind::Information))
            return;
    }
    // Written whole or not at all: a full disk leaves the previous file as it was.
    QSaveFile file(path);
    // The conditions short-circuit: nothing is written if open fails, and commit is not reached if
    // write fails, so the QSaveFile discards its unfinished copy.
    if (!file.open(QIODevice::WriteOnly) || file.write(csvText().toUtf8()) < 0 || !file.commit()) {
        messages().error(QStringLiteral("Fisierul ") + path + QStringLiteral(" nu a putut fi scris!"));
        return;
    }
    messages().information(QStringLiteral("Fisierul ") + path + QStringLiteral(" a fost salvat"));
}
