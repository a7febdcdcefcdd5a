#include "ui/ColorButton.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QtTest>

namespace {

bool near(QColor a, QColor b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

int pixelsNear(const QImage& image, QColor color, int tolerance) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance))
                ++count;
        }
    }
    return count;
}

} // namespace

class TestColorButton : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setStyle(QStyleFactory::create("Fusion")); }

    void showsItsColours_data() {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("text");
        QTest::newRow("red, white letters") << QColor(Qt::red) << QColor(Qt::white);
        QTest::newRow("navy, yellow letters") << QColor(0, 0, 128) << QColor(Qt::yellow);
        QTest::newRow("light grey, black letters") << QColor(192, 192, 192) << QColor(Qt::black);
        QTest::newRow("olive, maroon letters") << QColor(128, 128, 0) << QColor(128, 0, 0);
    }

    void showsItsColours() {
        QFETCH(QColor, face);
        QFETCH(QColor, text);

        ColorButton button("MMM");
        button.setColor(Qt::green); // a colour set earlier must not linger
        button.setTextColor(Qt::magenta);
        button.setFont(QFont("DejaVu Sans", 26, QFont::Black));
        button.resize(200, 60);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        button.setColor(face);
        button.setTextColor(text);

        const QImage image = button.grab().toImage();
        const int area = image.width() * image.height();
        QVERIFY2(pixelsNear(image, face, 4) > area / 2, "face colour not shown");
        QVERIFY2(pixelsNear(image, text, 24) > 50, "text colour not shown");
        QCOMPARE(pixelsNear(image, Qt::green, 4), 0);
        QCOMPARE(pixelsNear(image, Qt::magenta, 24), 0);

        // Screens disable buttons to enforce the order of work; the face keeps its colour.
        button.setEnabled(false);
        const QImage disabled = button.grab().toImage();
        QVERIFY2(pixelsNear(disabled, face, 4) > area / 2, "face colour lost when disabled");
        QVERIFY2(pixelsNear(disabled, text, 24) < pixelsNear(image, text, 24), "disabled caption looks enabled");
    }
};

QTEST_MAIN(TestColorButton)
#include "tst_ColorButton.moc"
