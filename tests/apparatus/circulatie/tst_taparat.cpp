/*
 * Qt Test cases for the TAparat symbol. They pin its default state and enumerator values, and
 * check the two static pump geometry functions against a table. They also count the repaint
 * requests its setters make. Rendering tests paint the symbol into transparent ARGB images through
 * the two helpers, then probe single pixels, compare one rendering with a stored PNG, and scan
 * every shape at two pen widths for pixels outside the symbol's rectangle.
 */
#include "window/TAparat.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// Fully transparent. Both render helpers start from it, so a pixel still equal to it was never
// painted and any other value counts as drawn.
constexpr QRgb Empty = 0x00000000;

QImage render(TAparat& a) {
    QImage image(a.size(), QImage::Format_ARGB32);
    image.fill(Empty);
    QPainter painter(&image);
    a.draw(painter);
    return image;
}

// The symbol drawn into a larger image at an offset, to see whether anything falls outside its rectangle.
QImage renderFramed(TAparat& a, int margin) {
    QImage image(a.width() + 2 * margin, a.height() + 2 * margin, QImage::Format_ARGB32);
    image.fill(Empty);
    QPainter painter(&image);
    // Moves the origin so the symbol's own rectangle sits at (margin, margin). Any stroke that
    // spills over lands in the surrounding band.
    painter.translate(margin, margin);
    a.draw(painter);
    return image;
}
} // namespace

class TestTAparat : public QObject {
    Q_OBJECT

private slots:
    void defaults() {
        TAparat a;
        QCOMPARE(a.size(), QSize(65, 65));
        QCOMPARE(a.shape(), TAparat::TeavaV);
        QCOMPARE(a.grosimePix(), 1);
        QCOMPARE(a.culoareAparat(), QColor(Qt::white));
        QCOMPARE(a.culoarePix(), QColor(Qt::black));
        // Pins enumerator values. insideItsRectangle relies on ShapeCount to visit every shape
        // index from 0.
        QCOMPARE(int(TAparat::PompaRDO), 16);
        QCOMPARE(int(TAparat::sageataSus), 40);
        QCOMPARE(TAparat::ShapeCount, 41);
    }

    // The wagon: a 50 x 25 capsule with two circles of diameter 25 touching at x = 25.
    void wagon() {
        TAparat a;
        // At 50 x 25 the two circles of diameter 25 are centred near x = 12.5 and x = 37.5.
        a.resize(50, 25);
        a.setShape(TAparat::PompaRDO);
        a.setCuloareAparat(Qt::red);
        a.setCuloarePix(Qt::black);
        const QImage image = render(a);
        const QRgb body = QColor(Qt::red).rgba();
        const QRgb outline = QColor(Qt::black).rgba();
        QCOMPARE(image.pixel(12, 12), body);
        QCOMPARE(image.pixel(37, 12), body);
        // x = 0 and 49 are the outer edges, and 24 and 25 are where the circles touch, so each
        // reads as outline on the middle row.
        for (int x : {0, 24, 25, 49})
            QCOMPARE(image.pixel(x, 12), outline);
        // Corners lie outside both circles and stay unpainted.
        for (QPoint corner : {QPoint(0, 0), QPoint(49, 0), QPoint(0, 24), QPoint(49, 24)})
            QCOMPARE(image.pixel(corner), Empty);
        // Top and bottom rows are reached (0-24), nothing below.
        QCOMPARE(image.pixel(12, 0), outline);
        QCOMPARE(image.pixel(12, 24), outline);

        const QImage reference(QStringLiteral(VARDEN_FIXTURES "/circulatie/taparat_pompardo_50x25.png"));
        QVERIFY(!reference.isNull());
        // Both sides are converted to ARGB32 first, so a different format from the PNG loader does
        // not fail the comparison.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32), reference.convertToFormat(QImage::Format_ARGB32));
    }

    void pumpGeometry_data() {
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("d");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("g");
        QTest::addColumn<int>("dv");
        QTest::addColumn<int>("cv");
        QTest::addColumn<int>("gv");
        // PompaRDO: D = H when W / 2 > H, else round(W / 2) half to even. PompaRDV: D = W when W < H / 2, else
        // round(H / 2).
        QTest::newRow("50x25") << 50 << 25 << 25 << 0 << 0 << 12 << 19 << 0;
        QTest::newRow("65x65") << 65 << 65 << 32 << 0 << 16 << 32 << 16 << 0;
        QTest::newRow("100x20") << 100 << 20 << 20 << 30 << 0 << 10 << 45 << 0;
        QTest::newRow("51x40 half to even") << 51 << 40 << 26 << 0 << 7 << 20 << 15 << 0;
        QTest::newRow("53x40 half to even") << 53 << 40 << 26 << 0 << 7 << 20 << 16 << 0;
        QTest::newRow("20x100") << 20 << 100 << 10 << 0 << 45 << 20 << 0 << 30;
        QTest::newRow("30x61") << 30 << 61 << 15 << 0 << 23 << 30 << 0 << 0;
        QTest::newRow("70x61 upright half to even") << 70 << 61 << 35 << 0 << 13 << 30 << 20 << 0;
        QTest::newRow("70x63 upright half to even") << 70 << 63 << 35 << 0 << 14 << 32 << 19 << 0;
    }
    void pumpGeometry() {
        QFETCH(int, w);
        QFETCH(int, h);
        QFETCH(int, d);
        QFETCH(int, c);
        QFETCH(int, g);
        QFETCH(int, dv);
        QFETCH(int, cv);
        QFETCH(int, gv);
        // The braces sit in parentheses so their commas do not split the macro's arguments.
        QCOMPARE(TAparat::pompaRDO(w, h), (TAparat::PumpGeometry{d, c, g}));
        QCOMPARE(TAparat::pompaRDV(w, h), (TAparat::PumpGeometry{dv, cv, gv}));
    }

    void sameValueRepaintsNothing() {
        TAparat a;
        a.setCuloareAparat(Qt::white);
        a.setCuloarePix(Qt::black);
        a.setGrosimePix(1);
        a.setShape(TAparat::TeavaV);
        // These four setters pass the values defaults() checks, so none of them asks for a
        // repaint.
        QCOMPARE(a.repaintRequests(), 0);
        a.setCuloareAparat(Qt::red);
        a.setCuloareAparat(Qt::red);
        QCOMPARE(a.repaintRequests(), 1);
        a.setGrosimePix(3);
        a.setShape(TAparat::Cerc);
        // The second red is a duplicate, so it adds nothing; the pen width and shape changes add
        // one each, making 3.
        QCOMPARE(a.repaintRequests(), 3);
    }

    // Every symbol, thin and thick, paints something and nothing outside its rectangle.
    void insideItsRectangle_data() {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("pen");
        // Each shape index with pen widths 1 and 5.
        for (int s = 0; s < TAparat::ShapeCount; ++s)
            for (int pen : {1, 5})
                QTest::addRow("%d pen %d", s, pen) << s << pen;
    }
    void insideItsRectangle() {
        QFETCH(int, shape);
        QFETCH(int, pen);
        TAparat a;
        // Unequal sides, so a shape drawn with swapped width and height would cross the rectangle.
        a.resize(47, 31);
        a.setShape(TAparat::TMyShapeType(shape));
        a.setGrosimePix(pen);
        constexpr int margin = 10;
        const QImage image = renderFramed(a, margin);
        const QRect inside(margin, margin, a.width(), a.height());
        int painted = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == Empty)
                    continue;
                // Any painted pixel outside the rectangle fails the row, and the message gives its
                // position.
                QVERIFY2(inside.contains(x, y), qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
                ++painted;
            }
        }
        // The symbol must also paint at least one pixel.
        QVERIFY(painted > 0);
    }
};

QTEST_MAIN(TestTAparat)
#include "tst_taparat.moc"
