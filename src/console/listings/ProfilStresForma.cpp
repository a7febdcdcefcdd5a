/*
 * Shows one examination's stress-tolerance profile as a dialog: a read-only text box sits on top
 * and a chart below, where the bottom axis holds normalised classes 1 to 5 and two category axes
 * hold rows 1 to 8. The constructor builds the widgets and the three axes once. build must run
 * before the dialog is shown. Each call removes every series, recomputes classes_ and redraws the
 * profile line, the two dotted columns of red dots (at class 1 and class 5) and the class names. A
 * click on a red dot finds that dot's index from its row, and explain fills the box with the text
 * that explanation returns for that index and side.
 */
#include "listings/ProfilStresForma.h"

#include "chart/ChartPrinting.h"
#include "chart/ChartTitle.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// Used both as the window title and as the title handed to the chart printing.
const QString Caption = QStringLiteral("PROFILUL TOLERANTEI LA STRES");
// Set as both the tooltip and the status tip of the chart view.
const QString Hint = QStringLiteral("Pentru detalii, click de mouse pe pastilele rosii de langa ordonate ");

// Upper bound of classes 1 to 4 for each score, in the questionnaire's order; above the last bound is class 5.
constexpr double Bounds[5][4] = {
    {29.69, 34.05, 38.63, 41.97}, // activism
    {3.51, 7.29, 11.34, 15.43},   // reactivity to stress
    {11.65, 14.01, 16.34, 18.7},  // adaptation-flexibility
    {6.04, 7.56, 9.08, 10.6},     // relaxation
    {61.32, 66.04, 71.15, 76.11}, // the global score
};

// How far the axes reach beyond the first and last class and below row 1.
constexpr double EdgeRoom = 0.15;

// Colour of the profile line and its square markers, and of the last two dotted segments of the
// high side.
const QColor Fuchsia(0xFF, 0x00, 0xFF);
const QColor Purple(0x80, 0x00, 0x80);

// y is a row value on a vertical axis (1 to 5 for the factors, 7 for a side's caption), and label
// is what rowAxis writes at that row.
struct Dot {
    double y;
    const char* label;
    QColor colour; // the colour of the dotted segment that ends on this dot
};

// The dots of both sides in index order: the five rows top down, then the side's caption.
const Dot LowDots[6] = {
    {5, "PROFIL GLOBAL", Qt::black},       {4, "ACTIVISM", Purple}, {3, "REACTIVITATE LA STRES", Purple},
    {2, "ADAPTARE-FLEXIBILITATE", Purple}, {1, "RELAXARE", Purple}, {7, "      NOTE RIDICATE", Purple}};
// Each side's sixth entry, on row 7, supplies that side's caption; the constructor also copies
// HighDots[5] into the left axis.
const Dot HighDots[6] = {
    {5, "PROFIL GLOBAL", Qt::black},         {4, "ACTIVISM", Qt::black}, {3, "REACTIVITATE LA STRES", Qt::black},
    {2, "ADAPTARE-FLEXIBILITAT", Qt::black}, {1, "RELAXARE", Fuchsia},   {7, "NOTE JOASE", Fuchsia}};

// The profile line's rows top down, with the score drawn on each.
struct Row {
    // Row value shared with the dots, so the profile point and the dots of a factor sit at the
    // same height.
    double y;
    const char* label;
    // Indexes classes_, which build fills in Score order.
    ProfilStresForma::Score score;
};
// The order here also fixes dot indices 0 to 4 on both sides, which explanation's cases follow: 0
// global, 1 activism, 2 reactivity, 3 adaptation, 4 relaxation.
const Row ProfileRows[5] = {{5, "PROFIL GLOBAL", ProfilStresForma::Global},
                            {4, "ACTIVISM", ProfilStresForma::Activism},
                            {3, "REACTIVITATE LA STRES", ProfilStresForma::Reactivitate},
                            {2, "ADAPTARE-FLEXIBILITATE", ProfilStresForma::Adaptare},
                            {1, "RELAXARE", ProfilStresForma::Relaxare}};

// Indexed by class minus one, so className(1) is "MAJOR" and className(5) is "ECHILIBRAT".
const char* const ClassNames[5] = {"MAJOR", "ACCENTUAT", "MODERAT", "MINOR", "ECHILIBRAT"};

// The explanations, as the questionnaire's authors wrote them (their spelling kept).
const char* const TextG =
    "Corelaţiile obţinute indică existenţa unei asocieri consistente şi semnificative în primul "
    "rând între \"activism\" ca modalitate de coping şi indicele global de adapatare la stres . "
    "Acest fapt sugerează că predispoziţia spre o atitudine proactivă, de mobilizare generală, "
    "reprezintă un semn al capacităţii de adaptare. În acelaşi timp, factorul \"reactivitate la "
    "stres\" prezintă o corelaţie negativă , care scoate în evidenţă efectul negativ al componentei "
    "emoţionale în procesul adaptării la stres. În ceea ce priveşte ultimii doi factori, "
    "(\"adaptare-flexibilitate\" si \"relaxare\"), aceştia sunt implicaţi semnificativ în procesul "
    "de adaptare generală, chiar dacă intensitatea relaţiei este mai scazută. ";
// The Low/High pairs are picked by explanation according to the side that was clicked; TextG and
// TextR are shown for either side.
const char* const TextALow =
    "Acest factor include formele de coping caracterizate printr-o atitudine proactivă, de "
    "mobilizare fizică, emoţională şi mentală în vederea depăşirii obstacolelor, atitudine "
    "constructivă şi preventivă, căutare de informaţii şi aplicarea acestora într-un mod adecvat, "
    "perseverenţă în realizarea scopurilor propuse. Am definit acest factor \"activism\". Scorurile "
    " mici indică o atitudine pasivă, deci o slabă adaptare. ";
const char* const TextAHigh =
    "Acest factor include formele de coping caracterizate printr-o atitudine proactivă, de "
    "mobilizare fizică, emoţională şi mentală în vederea depăşirii obstacolelor, atitudine "
    "constructivă şi preventivă, căutare de informaţii şi aplicarea acestora într-un mod adecvat, "
    "perseverenţă în realizarea scopurilor propuse. Am definit acest factor \"activism\". Scorurile "
    "mari la acest factor indică o bună adaptare la stres în sensul descris. ";
const char* const TextR =
    "Itemii cu corelaţii mari la acest factor se referă la reacţiile individuale faţă de situaţiile "
    "neobişnuite făcând referire în mod constant la componenta emoţională. ";
const char* const TextRLow =
    "Am definit acest factor \"reactivitate  la stres\".  Scorurile scăzute  indică maladaptarea.";
const char* const TextRHigh =
    "Am definit acest factor \"reactivitate  la stres\".  Scorurile mari indică o bună reactivitate "
    "faţă de factorii stresanţi, deci o adaptare optimă la stres.";
const char* const TextFLow =
    "Conţine itemi cu referire la capacitatea de adaptare la situaţii noi, acceptarea suportului "
    "social în vederea rezolvării problemelor dificile, modificarea adecvată a planurilor de "
    "acţiune în funcţie de schimbări obiective, flexibilitatea în gândire şi comportament.  Am "
    "definit acest factor \"adaptare-flexibilitate\". Scorurile  mici  indică o adaptare scăzută.";
const char* const TextFHigh =
    "Conţine itemi cu referire la capacitatea de adaptare la situaţii noi, acceptarea suportului "
    "social în vederea rezolvării problemelor dificile, modificarea adecvată a planurilor de "
    "acţiune în funcţie de schimbări obiective, flexibilitatea în gândire şi comportament.  Am "
    "definit acest factor \"adaptare-flexibilitate\". Scorurile mari la acest factor indică o bună "
    "adaptare şi flexibilitate.";
const char* const TextXLow =
    "Itemii cu saturţie mare în acest factor se referă în mod sistematic la necesitatea rezervării "
    "unui timp de relaxare în vederea refacerii, a exprimării deschise a nevoilor şi aşteptărilor. "
    "Am definit acest factor \"relaxare\". Scorurile  mici indică maladaptare.";
const char* const TextXHigh =
    "Itemii cu saturţie mare în acest factor se referă în mod sistematic la necesitatea rezervării "
    "unui timp de relaxare în vederea refacerii, a exprimării deschise a nevoilor şi aşteptărilor. "
    "Am definit acest factor \"relaxare\". Scorurile mari indică o bună adaptare în sensul "
    "factorului descris.";

// A vertical axis labelled with the row texts of the points drawn against it; rows without a text stay blank.
QCategoryAxis* rowAxis(const Dot (&dots)[6]) {
    // The axis is created without a parent and is handed to the chart by addAxis in the
    // constructor.
    auto* axis = new QCategoryAxis;
    // The range starts at 0.85 so row 1 and its dots are not cut off at the bottom edge, and it
    // reaches 8 so the caption row 7 fits with room above it.
    axis->setRange(1 - EdgeRoom, 8);
    axis->setStartValue(0);
    // Places each label on its category's end value, which is the row itself, instead of centred
    // between two bounds.
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QString blank;
    // Each row from 1 to 8 becomes one category that ends at the row's value.
    for (int row = 1; row <= 8; ++row) {
        QString label;
        // If two dots share a row, the later one's label wins.
        for (const Dot& dot : dots)
            if (dot.y == row)
                label = QString::fromUtf8(dot.label);
        // Category labels must differ from one another: blank rows get blanks of their own count.
        if (label.isEmpty())
            label = (blank += QLatin1Char(' '));
        axis->append(label, row);
    }
    // Only the labels are wanted; without this, grid lines would cross the plot at rows 1 to 8.
    axis->setGridLineVisible(false);
    return axis;
}

// A 10-by-10 filled square, used as the profile series' light marker; it matches that series'
// marker size of 10.
QImage squareMarker(const QColor& colour) {
    QImage image(10, 10, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Builds only the fixed parts: the menu, the text box, the empty chart and its axes. Series are
// added by build.
ProfilStresForma::ProfilStresForma(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProfilStresForma"));
    setWindowTitle(Caption);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* menu = new QMenuBar(this);
    QAction* done = menu->addAction(QStringLiteral("AM  TERMINAT DE VIZUALIZAT"));
    done->setObjectName(QStringLiteral("AmTerminatDeVizualizat"));
    // Closing through the menu accepts the dialog, so exec in showProfile returns Accepted.
    connect(done, &QAction::triggered, this, &QDialog::accept);
    layout->setMenuBar(menu);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setAccessibleName(QStringLiteral("Memo"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette white = memo_->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    memo_->setPalette(white);
    QFont serif(QStringLiteral("Times New Roman"), 16);
    serif.setStyleHint(QFont::Serif);
    serif.setBold(true);
    memo_->setFont(serif);
    // The box is five lines tall plus 12 pixels; explanations longer than that scroll, which is
    // why the scroll bar is always on.
    memo_->setFixedHeight(QFontMetrics(serif).lineSpacing() * 5 + 12);
    layout->addWidget(memo_);

    auto* chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    QFont titleFont = chart->titleFont();
    titleFont.setPointSizeF(11);
    titleFont.setBold(true);
    chart->setTitleFont(titleFont);

    // Classes 1 to 5 by 1, with a little room on both sides: the dots on classes 1 and 5 are drawn (and clicked)
    // whole, not cut in half by the plot's edge.
    auto* classAxis = new QValueAxis;
    classAxis->setRange(1 - EdgeRoom, 5 + EdgeRoom);
    // With dynamic ticks anchored at 1 and spaced by 1, ticks fall on 1 to 5 even though the range
    // runs from 0.85 to 5.15.
    classAxis->setTickType(QValueAxis::TicksDynamic);
    classAxis->setTickAnchor(1);
    classAxis->setTickInterval(1);
    // The class numbers stand upright: turned labels make the chart cut the axis title to "...", and a single
    // digit reads the same either way.
    classAxis->setLabelFormat(QStringLiteral("%d"));
    classAxis->setTitleText(QStringLiteral("5 CLASE NORMALIZATE"));
    // The first horizontal axis added; build picks up the bottom axis as
    // axes(Qt::Horizontal).constFirst().
    chart->addAxis(classAxis, Qt::AlignBottom);
    // The left axis carries the rows of the profile line and the high-score dots, the right one those of the
    // low-score dots, each with its side's caption.
    Dot leftRows[6];
    for (int i = 0; i < 5; ++i)
        leftRows[i] = {ProfileRows[i].y, ProfileRows[i].label, Qt::black};
    leftRows[5] = HighDots[5];
    // Left is added before right: build takes the first vertical axis as the left one and the last
    // as the right one.
    chart->addAxis(rowAxis(leftRows), Qt::AlignLeft);
    chart->addAxis(rowAxis(LowDots), Qt::AlignRight);

    harta_ = new QChartView(chart, this);
    harta_->setObjectName(QStringLiteral("Harta"));
    harta_->setRenderHint(QPainter::Antialiasing);
    harta_->setToolTip(Hint);
    harta_->setStatusTip(Hint);
    layout->addWidget(harta_, 1);

    // The button is a child of the chart view, not of the layout, so it floats over the chart's
    // top-left corner at (4, 4).
    tipareste_ = new QPushButton(QStringLiteral("Tipareste"), harta_);
    tipareste_->setObjectName(QStringLiteral("ButonTipareste"));
    tipareste_->move(4, 4);
    connect(tipareste_, &QPushButton::clicked, this, &ProfilStresForma::print);
}

int ProfilStresForma::classOf(Score score, double value) {
    const double* bounds = Bounds[score];
    for (int cls = 1; cls <= 4; ++cls)
        if (value <= bounds[cls - 1])
            return cls;
    return 5;
}

// Returns an empty string for any class outside 1 to 5.
QString ProfilStresForma::className(int cls) {
    return cls >= 1 && cls <= 5 ? QString::fromUtf8(ClassNames[cls - 1]) : QString();
}

// Returns exec's result, for example Accepted when the menu action closes the dialog.
int ProfilStresForma::showProfile(const Input& input) {
    build(input);
    // Without a window manager maximising does nothing: take the screen's area as the console's screens do.
    if (QScreen* s = screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return exec();
}

// The axes are reused across calls; only the series are replaced, and the title is rewritten.
void ProfilStresForma::build(const Input& input) {
    memo_->clear();
    // The array is in Score order, so Score(s) picks the matching row of Bounds and the matching
    // slot of classes_.
    const double scores[5] = {input.activism, input.reactivitate, input.adaptare, input.relaxare, input.global};
    for (int s = 0; s < 5; ++s)
        classes_[size_t(s)] = classOf(Score(s), scores[s]);

    QChart* chart = harta_->chart();
    // removeAllSeries deletes the previous series, including the old lowDots_ and highDots_, and
    // their click connections go with them. Both pointers are reassigned further down, before
    // anything uses them.
    chart->removeAllSeries();
    chart->setTitle(ChartTitle::html({QStringLiteral("Profilul adaptarii  la stres "), input.numeSubiect,
                                      QStringLiteral(" Scor global: ") + QString::number(input.globalIntreg)}));
    QAbstractAxis* bottom = chart->axes(Qt::Horizontal).constFirst();
    QAbstractAxis* left = chart->axes(Qt::Vertical, nullptr).constFirst();
    QAbstractAxis* right = chart->axes(Qt::Vertical, nullptr).constLast();
    // The series has to belong to the chart before attachAxis can link it to an axis, hence
    // addSeries comes first.
    const auto add = [&](QAbstractSeries* series, QAbstractAxis* vertical) {
        chart->addSeries(series);
        series->attachAxis(bottom);
        series->attachAxis(vertical);
    };

    // x is the class and y is the row, visited top down. With classes_ {3, 2, 4, 1, 5}, the line
    // runs (5,5), (3,4), (2,3), (4,2), (1,1).
    auto* profile = new QLineSeries;
    profile->setName(QStringLiteral("Profil"));
    profile->setPen(QPen(Fuchsia, 4));
    profile->setLightMarker(squareMarker(Fuchsia));
    profile->setMarkerSize(10);
    for (const Row& row : ProfileRows)
        profile->append(classes_[size_t(row.score)], row.y);
    add(profile, left);

    // A dotted series: each segment drawn in the colour of the dot it ends on, the red dots above them.
    const auto dots = [&](const Dot(&side)[6], double x, QAbstractAxis* vertical) {
        for (int i = 1; i < 6; ++i) {
            auto* segment = new QLineSeries;
            segment->setPen(QPen(side[i].colour, 2, Qt::DotLine));
            segment->append(x, side[i - 1].y);
            segment->append(x, side[i].y);
            add(segment, vertical);
        }
        auto* circles = new QScatterSeries;
        circles->setMarkerShape(QScatterSeries::MarkerShapeCircle);
        circles->setMarkerSize(10);
        circles->setColor(Qt::red);
        circles->setBorderColor(Qt::red);
        for (const Dot& dot : side)
            circles->append(x, dot.y);
        add(circles, vertical);
        // Returned so the caller can connect its clicked signal.
        return circles;
    };
    // The low side sits at class 1 and is mapped against the right axis; the high side sits at
    // class 5 against the left axis. Both vertical axes share the same range, so the rows line up.
    lowDots_ = dots(LowDots, 1, right);
    highDots_ = dots(HighDots, 5, left);
    // Rows are whole numbers, so a click within half a row picks a unique dot. Its position in
    // points() equals its index in LowDots, because the points were appended in that order. Index
    // 5, the caption, yields no text.
    connect(lowDots_, &QScatterSeries::clicked, this, [this](const QPointF& p) {
        const auto points = lowDots_->points();
        for (int i = 0; i < points.size(); ++i)
            if (std::abs(points[i].y() - p.y()) < 0.5)
                return explain(i, false);
    });
    // Same matching as the low side, with the high texts.
    connect(highDots_, &QScatterSeries::clicked, this, [this](const QPointF& p) {
        const auto points = highDots_->points();
        for (int i = 0; i < points.size(); ++i)
            if (std::abs(points[i].y() - p.y()) < 0.5)
                return explain(i, true);
    });

    // The class names above row 6, on white points that do not show.
    for (int cls = 1; cls <= 5; ++cls) {
        auto* name = new QScatterSeries;
        name->setName(className(cls));
        name->setColor(Qt::white);
        name->setBorderColor(Qt::white);
        name->setMarkerSize(4);
        name->append(cls, 6);
        // The format holds no point placeholders, so each label shows the class name as it is.
        name->setPointLabelsFormat(className(cls));
        name->setPointLabelsVisible(true);
        name->setPointLabelsColor(Qt::black);
        // Without this, the names at classes 1 and 5 would be clipped at the plot's edges.
        name->setPointLabelsClipping(false);
        add(name, left);
    }
}

// The empty strings become blank lines when explain joins the list. Any index other than 0 to 4,
// such as 5 for the captions, returns an empty list.
QStringList ProfilStresForma::explanation(int index, bool highSide) {
    const QString side = highSide ? QStringLiteral("Note ridicate") : QStringLiteral("Note joase");
    const auto text = [highSide](const char* low, const char* high) {
        return QString::fromUtf8(highSide ? high : low);
    };
    switch (index) {
    case 0:
        // The global factor is not split by side, so this case has no side line.
        return {QStringLiteral("FACTORUL GLOBAL DE ADAPTARE LA STRES"), QString(), QString::fromUtf8(TextG), QString()};
    case 1:
        return {QStringLiteral("ACTIVISM"), QString(), side, text(TextALow, TextAHigh), QString()};
    case 2:
        return {QStringLiteral("REACTIVITATE LA STRES"), QString(), side, QString::fromUtf8(TextR),
                text(TextRLow, TextRHigh)};
    case 3:
        return {QStringLiteral("ADAPTARE-FLEXIBILITATE"), QString(), side, text(TextFLow, TextFHigh)};
    case 4:
        return {QStringLiteral("RELAXARE"), QString(), side, text(TextXLow, TextXHigh)};
    default:
        return {};
    }
}

// The box is cleared first, so a click that yields no text leaves it empty instead of keeping the
// previous explanation.
void ProfilStresForma::explain(int index, bool highSide) {
    memo_->clear();
    memo_->setVisible(true);
    memo_->setEnabled(true);
    memo_->raise();
    const QStringList lines = explanation(index, highSide);
    if (!lines.isEmpty())
        memo_->setPlainText(lines.join(QLatin1Char('\n')));
    // The box shows the beginning of a text longer than it is high.
    memo_->moveCursor(QTextCursor::Start);
    memo_->verticalScrollBar()->setValue(0);
}

// Prints what the chart view shows, under the dialog's caption.
void ProfilStresForma::print() {
    ChartPrinting::print(*harta_, Caption);
}
