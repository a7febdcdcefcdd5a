/*
 * Checks that ChartAxisTitle shows a left-axis title whole, on one or two lines depending on the
 * window height. Every text item turned by -90 must stay inside the view's height and end more
 * than 10 pixels left of the plot area, and the value axis keeps no title of its own. Each data
 * row builds a fresh view with one series on a 0 to 100 axis, shows it, and then inspects the
 * title's lines and the scene.
 */
#include "chart/ChartAxisTitle.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QValueAxis>
#include <QtTest>

// A left axis title drawn beside the plot: whole, on two lines when one does not fit the plot's height, inside the
// chart and clear of the plot.
class TestChartAxisTitle : public QObject {
    Q_OBJECT

private slots:
    void shownWholeBesideThePlot_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lines");
        QTest::newRow("short, one line") << "TIMPI REACTIE (ss)" << 400 << 1;
        // The same long text breaks at height 270 but stays on one line at 700, so the line count
        // follows the height the chart gets.
        QTest::newRow("long in half the window") << "FRECV.  RELATIVA A REACTIILOR CORECTE (%)" << 270 << 2;
        QTest::newRow("long, broken after a comma") << "PROC.  ANTICIPATIV,NORMAL,INTARZIAT" << 200 << 2;
        QTest::newRow("long in a tall chart") << "FRECV.  RELATIVA A REACTIILOR CORECTE (%)" << 700 << 1;
    }
    void shownWholeBesideThePlot() {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, lines);
        QChartView view(new QChart);
        auto* series = new QLineSeries;
        series->append(0, 0);
        series->append(50, 100);
        view.chart()->addSeries(series);
        auto* y = new QValueAxis;
        y->setRange(0, 100);
        view.chart()->addAxis(y, Qt::AlignLeft);
        series->attachAxis(y);
        auto* title = new ChartAxisTitle(view.chart());
        title->setText(text);
        view.resize(800, height);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTest::qWait(50);

        QCOMPARE(title->lines().size(), lines);
        // Blanks are removed on both sides, so a break that drops a blank still matches, while a
        // comma has to stay in the text.
        QCOMPARE(title->lines().join(QString()).remove(' '), QString(text).remove(' ')); // broken at a blank or a comma
        const QRectF plot = view.chart()->plotArea();
        for (QGraphicsItem* item : view.scene()->items())
            if (auto* t = dynamic_cast<QGraphicsSimpleTextItem*>(item); t && t->rotation() == -90)
                QVERIFY2(t->sceneBoundingRect().top() >= 0 && t->sceneBoundingRect().bottom() <= height &&
                             t->sceneBoundingRect().right() < plot.left() - 10,
                         qPrintable(t->text()));
        // The title is drawn by ChartAxisTitle, so the axis's own title text must stay empty.
        QCOMPARE(y->titleText(), QString());
    }
};

QTEST_MAIN(TestChartAxisTitle)
#include "tst_ChartAxisTitle.moc"
