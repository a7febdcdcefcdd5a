/*
 * Shows a ColorButton under the Fusion style, grabs it to an image and counts or scans pixels to
 * check what it paints. The checks cover the face and caption colours, that colours set earlier
 * leave no trace, and how disabling changes the caption. When a disabled colour is set, they also
 * cover the new face and the flat border. The helpers compare colours channel by channel within a
 * tolerance, count matching pixels, or find the highest contrast using ColorButton::contrastRatio.
 * Each test waits until the button is exposed before grabbing, so every image is what was really
 * painted.
 */
#include "support/ImageColours.h"
#include "ui/ColorButton.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QStyleFactory>
#include <QtTest>

namespace {

// Alpha is ignored, and red, green and blue must each differ by at most `tolerance`. With
// tolerance 4, (255,0,0) matches (251,3,0) but not (250,0,0).
bool near(QColor a, QColor b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

int pixelsNear(const QImage& image, QColor color, int tolerance) {
    // Every pixel is visited. The caller uses the count either as a share of the whole area (the
    // face) or against a fixed threshold (the caption).
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (near(image.pixelColor(x, y), color, tolerance))
                ++count;
        }
    }
    return count;
}

// The strongest contrast against `face` inside the image, clear of the edges: the caption's core pixels.
double strongestContrast(const QImage& image, const QColor& face) {
    // Starting at 1 means the result is 1 if no scanned pixel gives a higher ratio, or if the
    // image is 20 pixels or less in either dimension so that nothing is scanned.
    double strongest = 1;
    // The 10-pixel margin keeps the border and frame out of the scan. On a 200x60 image it scans
    // the inner 180x40 pixels.
    for (int y = 10; y < image.height() - 10; ++y)
        for (int x = 10; x < image.width() - 10; ++x)
            strongest = std::max(strongest, ColorButton::contrastRatio(image.pixelColor(x, y), face));
    return strongest;
}

} // namespace

class TestColorButton : public QObject {
    Q_OBJECT

private slots:
    // Fixing one style makes the grabbed pixels independent of the platform's own style.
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

        // "MMM" in a 26-point black-weight font gives solid glyph cores, so more than 50 caption
        // pixels can match the text colour.
        ColorButton button("MMM");
        button.setColor(Qt::green); // a colour set earlier must not linger
        button.setTextColor(Qt::magenta);
        button.setFont(QFont("DejaVu Sans", 26, QFont::Black));
        button.resize(200, 60);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // The colours are changed only after the button is on screen. This checks that setColor
        // and setTextColor repaint a shown button, not just its first paint.
        button.setColor(face);
        button.setTextColor(text);

        const QImage image = button.grab().toImage();
        const int area = image.width() * image.height();
        // More than half the image must be within 4 of the face. For a 200x60 grab that means over
        // 6000 of 12000 pixels.
        QVERIFY2(pixelsNear(image, face, 4) > area / 2, "face colour not shown");
        // The caption gets the wider tolerance of 24 because antialiased glyph edges blend into
        // the face.
        QVERIFY2(pixelsNear(image, text, 24) > 50, "text colour not shown");
        // Neither the green face nor the magenta caption set before showing may survive anywhere
        // in the image.
        QCOMPARE(pixelsNear(image, Qt::green, 4), 0);
        QCOMPARE(pixelsNear(image, Qt::magenta, 24), 0);

        // Screens disable buttons to enforce the order of work; the face keeps its colour.
        button.setEnabled(false);
        const QImage disabled = button.grab().toImage();
        QVERIFY2(pixelsNear(disabled, face, 4) > area / 2, "face colour lost when disabled");
        // Fewer pixels may match the enabled text colour, so the disabled caption must be painted
        // differently.
        QVERIFY2(pixelsNear(disabled, text, 24) < pixelsNear(image, text, 24), "disabled caption looks enabled");
    }

    // The screens' own buttons, disabled: still plainly disabled, yet readable (3:1 at least against the face),
    // measured on the caption as painted.
    void disabledCaptionStaysReadable_data() {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("text");
        QTest::newRow("menu: white on navy") << QColor(0, 0, 128) << QColor(Qt::white);
        QTest::newRow("panel: navy on pale blue") << QColor(0xC0, 0xD8, 0xF0) << QColor(0, 0, 128);
        QTest::newRow("shell: maroon on cream") << QColor(0xFF, 0xF0, 0xC0) << QColor(0x80, 0, 0);
        QTest::newRow("testing: white on red") << QColor(0xC0, 0, 0) << QColor(Qt::white);
    }
    void disabledCaptionStaysReadable() {
        QFETCH(QColor, face);
        QFETCH(QColor, text);
        ColorButton button("MMM");
        button.setColor(face);
        button.setTextColor(text);
        button.setFont(QFont("DejaVu Sans", 26, QFont::Black));
        button.resize(200, 60);
        // The button is disabled before it is first shown, so its very first paint is the disabled
        // one.
        button.setEnabled(false);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));

        const QImage image = button.grab().toImage();
        const double strongest = strongestContrast(image, face);
        QVERIFY2(strongest >= 3.0, qPrintable(QString("disabled caption contrast %1").arg(strongest)));
        // Besides reaching 3:1, the strongest caption pixel must fall more than 0.5 below the
        // contrast of the enabled text colour. This keeps the disabled caption visibly weaker.
        QVERIFY2(strongest < ColorButton::contrastRatio(text, face) - 0.5, "disabled caption looks enabled");
    }

    // With a disabled colour a disabled button changes its face and loses its raised edge, so it is told apart at a
    // glance; its caption still reads well (4.5:1) against the new face, measured as painted.
    void aDisabledColourFlattensTheButton_data() {
        QTest::addColumn<QColor>("face");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("disabledFace");
        QTest::newRow("archive: black on pale green")
            << QColor(0xC0, 0xDC, 0xC0) << QColor(Qt::black) << QColor(0xE4, 0xE4, 0xE4);
        QTest::newRow("navy on pale blue") << QColor(0xC0, 0xD8, 0xF0) << QColor(0, 0, 128) << QColor(0xE0, 0xE0, 0xE0);
        QTest::newRow("maroon on cream, darker grey")
            << QColor(0xFF, 0xF0, 0xC0) << QColor(0x80, 0, 0) << QColor(0xC8, 0xC8, 0xC8);
    }
    void aDisabledColourFlattensTheButton() {
        QFETCH(QColor, face);
        QFETCH(QColor, text);
        QFETCH(QColor, disabledFace);
        ColorButton button("MMM");
        button.setColor(face);
        button.setTextColor(text);
        button.setDisabledColor(disabledFace);
        button.setFocusPolicy(Qt::NoFocus); // a disabled button loses the focus and its border for good
        button.setFont(QFont("DejaVu Sans", 26, QFont::Black));
        button.resize(200, 60);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        // Both images come from the same shown button, so they differ only in its enabled state.
        const QImage enabled = button.grab().toImage();
        button.setEnabled(false);
        const QImage disabled = button.grab().toImage();

        // The commonest colour of each grab is taken as the painted face, since the face covers
        // most of the button.
        QVERIFY(near(commonestColour(enabled), face, 4));
        const QColor shown = commonestColour(disabled);
        QVERIFY2(near(shown, disabledFace, 4), qPrintable(shown.name()));
        QCOMPARE(button.disabledFace(), disabledFace);
        // Flat: one plain border all round, unlike the enabled button's light edge.
        const int midX = disabled.width() / 2, midY = disabled.height() / 2;
        // The left edge at mid height is the reference. The right, top and bottom midpoints must
        // match it within 2, and it must differ by more than 24 in some channel from the enabled
        // button's left edge.
        const QColor edge = disabled.pixelColor(0, midY);
        for (const QPoint& p :
             {QPoint(disabled.width() - 1, midY), QPoint(midX, 0), QPoint(midX, disabled.height() - 1)})
            QVERIFY2(near(disabled.pixelColor(p), edge, 2), qPrintable(disabled.pixelColor(p).name()));
        QVERIFY(!near(edge, enabled.pixelColor(0, midY), 24));

        // The contrast is measured against the face actually shown, not the one requested.
        const double strongest = strongestContrast(disabled, shown);
        QVERIFY2(strongest >= ColorButton::DisabledContrast, qPrintable(QString("caption contrast %1").arg(strongest)));
        // The colour the button reports for its disabled caption must meet the threshold too, not
        // only the painted pixels.
        QVERIFY2(ColorButton::contrastRatio(button.disabledTextColor(), disabledFace) >= ColorButton::DisabledContrast,
                 qPrintable(button.disabledTextColor().name()));
        QVERIFY2(strongest < ColorButton::contrastRatio(text, shown) - 0.5, "disabled caption looks enabled");

        // Enabled again, it is the button it was.
        button.setEnabled(true);
        // Comparing whole images requires that re-enabling restores every pixel, border included.
        QCOMPARE(button.grab().toImage(), enabled);
    }
};

QTEST_MAIN(TestColorButton)
#include "tst_ColorButton.moc"
