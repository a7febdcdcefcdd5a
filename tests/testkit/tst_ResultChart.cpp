/*
 * Exercises the ResultChart widget on HistogramData built by `sample`: how the title lines become
 * one escaped, centered title, the bars, their value labels, the mean and deviation lines, the
 * rotated stimulus numbers and the axes. It also covers paging through long series fifty bars at a
 * time by clicking the viewport, and printing the shown chart to a PDF caught by PdfCapture, which
 * is then read back with the external pdftotext and pdfinfo tools. Several checks wait for the
 * window to be exposed and then for a few event rounds, because the chart's layout is only known
 * after that.
 */
#include "chart/ResultChart.h"
#include "support/PdfCapture.h"
#include "ui/PrintService.h"

#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLegendMarker>
#include <QLineSeries>
#include <QProcess>
#include <QScatterSeries>
#include <QValueAxis>
#include <QtTest>

namespace {

// Each stimulus i gets 0 when i % 3 == 1, else 20 + i % 40, so five stimuli give 20, 0, 22, 23, 0.
// The title lines include a double space and the characters <, > and &, so the escaping and the
// space handling of the title are tested.
HistogramData sample(int stimuli) {
    HistogramData d;
    d.titleLines = {"POPESCU ION", " TIMP REACTIE LA APARITIE CULOARE", "corecte: 3",
                    "media timpilor de reactie (msec.): 35.000  in clasa: 4", "nume <cu> & semne"};
    for (int i = 0; i < stimuli; ++i)
        d.values.push_back(i % 3 == 1 ? 0 : 20 + i % 40);
    d.mean = 35;
    d.deviation = 20;
    d.bottomAxisTitle = "REACTII CORECTE";
    return d;
}

// Y values of a series' points, in point order, to compare with the bar heights.
QList<double> ys(const QXYSeries* s) {
    QList<double> out;
    for (const QPointF& p : s->points())
        out << p.y();
    return out;
}

} // namespace

class TestResultChart : public QObject {
    Q_OBJECT

private slots:
    void titleBarsAndLines() {
        ResultChart chart;
        chart.resize(600, 400);
        chart.setData(sample(5)); // 20, 0, 22, 23, 0
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        // The title lines are joined with <br> inside a centered div, and the markup characters
        // are escaped. Of the double space, the first space becomes &nbsp; and the second stays,
        // so an HTML title keeps both.
        QCOMPARE(
            chart.chart()->title(),
            QString(
                "<div align=\"center\">POPESCU ION<br> TIMP REACTIE LA APARITIE CULOARE<br>corecte: 3<br>"
                "media timpilor de reactie (msec.): 35.000&nbsp; in clasa: 4<br>nume &lt;cu&gt; &amp; semne</div>"));
        QCOMPARE(chart.bars()->count(), 5);
        QList<double> bars;
        for (int i = 0; i < 5; ++i)
            bars << chart.bars()->at(i);
        QCOMPARE(bars, (QList<double>{20, 0, 22, 23, 0}));
        QCOMPARE(chart.categories(), (QStringList{"1", "2", "3", "4", "5"}));

        // Value labels on every bar but the empty ones.
        QScatterSeries* labels = chart.valueLabels();
        QVERIFY(labels->pointLabelsVisible());
        QCOMPARE(ys(labels), bars);
        QList<bool> shown;
        for (int i = 0; i < 5; ++i)
            shown << labels->pointConfiguration(i).value(QXYSeries::PointConfiguration::LabelVisibility, true).toBool();
        QCOMPARE(shown, (QList<bool>{true, false, true, true, false}));

        const struct {
            QString name;
            double y;
        } lines[] = {{"Media", 35}, {"Abaterea _sus", 45}, {"Abaterea_jos", 25}};
        for (const auto& l : lines) {
            QLineSeries* s = chart.line(l.name);
            QVERIFY2(s, qPrintable(l.name));
            QCOMPARE(s->points(), (QList<QPointF>{{0, l.y}, {4, l.y}})); // from the first bar to the last
        }
        QStringList legend;
        // Only visible markers are taken, so the bars and the value-label series must keep their
        // markers hidden for the legend to list just the three lines.
        for (QLegendMarker* m : chart.chart()->legend()->markers())
            if (m->isVisible())
                legend << m->label();
        QCOMPARE(legend, (QStringList{"Media", "Abaterea _sus", "Abaterea_jos"}));

        QCOMPARE(chart.bottomTitle(), QString("REACTII CORECTE"));
        QStringList turned; // the stimulus numbers, turned 90 degrees
        // Every rotated simple text item in the scene is collected in stacking order; exactly the
        // five category numbers must be turned.
        for (QGraphicsItem* item : chart.scene()->items(Qt::AscendingOrder))
            if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->rotation() == -90)
                turned << text->text();
        QCOMPARE(turned, (QStringList{"1", "2", "3", "4", "5"}));
        auto* y = qobject_cast<QValueAxis*>(chart.chart()->axes(Qt::Vertical).value(0));
        QVERIFY(y);
        QCOMPARE(y->titleText(), QString("TIMPI REACTIE (ss)"));
        // The vertical range must hold both zero-height bars and the upper deviation line at 45.
        QVERIFY(y->min() <= 0 && y->max() >= 45);
    }

    // Fifty bars of nearly equal height: no two values written above them touch, yet the page is not left bare.
    void denseValueLabelsNeverOverlap_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("program window") << QSize(800, 558);
        QTest::newRow("small") << QSize(500, 350);
    }
    // Fifty values alternate between 27 and 28, with bar 7 (index 7) at 0. Each shown label is
    // approximated by a box centered on its point and one font height tall above it. No two boxes
    // may intersect, the first bar must be labelled, and at least eight labels must remain.
    void denseValueLabelsNeverOverlap() {
        QFETCH(QSize, size);
        HistogramData d = sample(0);
        for (int i = 0; i < 50; ++i)
            d.values.push_back(i == 7 ? 0 : 27 + i % 2);
        ResultChart chart;
        chart.resize(size);
        chart.setData(d);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTest::qWait(50); // the chart lays its plot out on the next rounds of events

        QScatterSeries* labels = chart.valueLabels();
        const QFontMetricsF metrics(labels->pointLabelsFont());
        QList<QRectF> shown;
        for (int i = 0; i < labels->count(); ++i) {
            if (!labels->pointConfiguration(i).value(QXYSeries::PointConfiguration::LabelVisibility, true).toBool())
                continue;
            // A zero bar must never carry a label, even when labels are being thinned.
            QVERIFY2(i != 7, "the bar without a reaction has a value");
            const QPointF p = labels->at(i);
            const QPointF at = chart.chart()->mapToPosition(p, labels);
            const qreal width = metrics.horizontalAdvance(QString::number(p.y()));
            const QRectF box(at.x() - width / 2, at.y() - metrics.height(), width, metrics.height());
            for (const QRectF& other : shown)
                QVERIFY2(!box.intersects(other), qPrintable(QString("value of bar %1 runs into another").arg(i + 1)));
            shown << box;
        }
        QVERIFY(labels->pointConfiguration(0).value(QXYSeries::PointConfiguration::LabelVisibility, true).toBool());
        QVERIFY2(shown.size() >= 8, qPrintable(QString("only %1 values written").arg(shown.size())));
    }

    // 120 values make pages of 50, 50 and 20 bars. Each click moves to the next page and wraps
    // from the last page back to the first. With exactly 50 values there is one page, and a click
    // keeps page 0.
    void aClickShowsTheNextPageOfFifty() {
        ResultChart chart;
        chart.resize(600, 400);
        chart.show();
        chart.setData(sample(120));
        QCOMPARE(chart.pageCount(), 3);
        const QStringList firstPage = chart.categories();
        QCOMPARE(firstPage.size(), 50);
        QCOMPARE(firstPage.first() + "-" + firstPage.last(), QString("1-50"));

        QTest::mouseClick(chart.viewport(), Qt::LeftButton);
        QCOMPARE(chart.page(), 1);
        QCOMPARE(chart.categories().first() + "-" + chart.categories().last(), QString("51-100"));
        // Bar 0 of page 1 is value 50 of the whole series, so bars are taken from the page offset.
        QCOMPARE(chart.bars()->at(0), sample(120).values[50]);

        QTest::mouseClick(chart.viewport(), Qt::LeftButton);
        QCOMPARE(chart.categories().size(), 20);
        QCOMPARE(chart.categories().last(), QString("120"));
        // On the 20-bar page the lines end at x 19, the last bar of that page, not at 49.
        QCOMPARE(chart.line("Media")->points().last().x(), 19.0);

        QTest::mouseClick(chart.viewport(), Qt::LeftButton);
        QCOMPARE(chart.page(), 0);
        QCOMPARE(chart.categories(), firstPage);

        // A new data set with 50 values recomputes the page count.
        chart.setData(sample(50));
        QCOMPARE(chart.pageCount(), 1);
        QTest::mouseClick(chart.viewport(), Qt::LeftButton);
        QCOMPARE(chart.page(), 0);
    }

    // The file name is the print title plus ".pdf". The PDF text must contain a title line, the
    // bottom title and a legend entry, and pdfinfo must report landscape A4 (842 by 595 points).
    void printsTheChartShown() {
        PdfCapture pdf;
        ResultChart chart;
        chart.resize(800, 500);
        chart.show();
        chart.setData(sample(50));
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QTest::qWait(50); // the chart lays its title and axes out on the next rounds of events
        QVERIFY(chart.print("HISTOGRAMA TIMPILOR DE REACTIE"));
        QCOMPARE(QFileInfo(pdf.lastFile()).fileName(), QString("HISTOGRAMA TIMPILOR DE REACTIE.pdf"));
        QProcess text;
        text.start("pdftotext", {"-layout", pdf.lastFile(), "-"});
        // Thirty seconds for each external tool, after which the check fails.
        QVERIFY(text.waitForFinished(30000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.contains("TIMP REACTIE LA APARITIE CULOARE") && printed.contains("REACTII CORECTE") &&
                     printed.contains("Abaterea _sus"),
                 qPrintable(printed));
        QProcess info;
        info.start("pdfinfo", {pdf.lastFile()});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains("842 x 595 pts (A4)")); // landscape
    }
};

QTEST_MAIN(TestResultChart)
#include "tst_ResultChart.moc"
