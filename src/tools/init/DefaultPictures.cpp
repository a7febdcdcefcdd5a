/*
 * Draws the default pictures with QPainter and saves them through DataFiles. drawRoad paints one
 * perspective road from a Scene of colours and proportions, and the title picture and dayRoad
 * differ only in the Scene they fill. lamp draws a signal light on its own. writeTitlePicture and
 * writeTrPictures write files; dayRoad returns the image, so other code can draw the same scene at
 * its own size.
 */
#include "DefaultPictures.h"

#include "DataFiles.h"

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QRadialGradient>

namespace DefaultPictures {

namespace {

// A road running straight to a vanishing point on the horizon, with edge lines and a dashed centre line that
// shrink with distance.
struct Scene {
    QLinearGradient sky;
    QBrush land;
    QColor asphalt, edges, dashes;
    double horizon;   // share of the height
    double roadWidth; // share of the width at the bottom
    // lineWidth is the edge-line pen in pixels. A dash's half-width grows from 1 pixel at the
    // horizon to 1 + dashWidth at the bottom. dashStep is the depth step between dash starts, and
    // each dash fills the first half of its step.
    double lineWidth, dashWidth, dashStep;
};

// The Scene comes by value, so fixing the sky gradient's stops to this image's horizon leaves the
// caller's Scene unchanged.
void drawRoad(QPainter& p, int w, int h, Scene scene) {
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = h * scene.horizon;
    scene.sky.setStart(0, 0);
    scene.sky.setFinalStop(0, horizon);
    p.fillRect(QRectF(0, 0, w, horizon), scene.sky);
    p.fillRect(QRectF(0, horizon, w, h - horizon), scene.land);

    const QPointF vanish(w * 0.5, horizon);
    // This is the share of the width left on each side at the bottom. Dusk's roadWidth of 0.84
    // gives 0.08, so on a 1600-pixel image the road spans x 128 to 1472.
    const double edge = (1 - scene.roadWidth) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(scene.asphalt);
    p.drawPolygon(
        QPolygonF({vanish + QPointF(-8, 0), vanish + QPointF(8, 0), QPointF(w * (1 - edge), h), QPointF(w * edge, h)}));
    p.setPen(QPen(scene.edges, scene.lineWidth));
    // The edge lines run from 6 pixels either side of the vanishing point to 4% of the width
    // inside the asphalt's bottom corners.
    p.drawLine(vanish + QPointF(-6, 0), QPointF(w * (edge + 0.04), h));
    p.drawLine(vanish + QPointF(6, 0), QPointF(w * (1 - edge - 0.04), h));
    p.setPen(Qt::NoPen);
    p.setBrush(scene.dashes);
    for (double t = 0.05; t < 1.0; t += scene.dashStep) {
        const double t2 = t + scene.dashStep / 2;
        // Depth t is squared, so dashes bunch up towards the horizon. With dusk's step of 0.12
        // they start at t = 0.05, 0.17, and so on up to 0.89: eight dashes in all.
        const double y1 = horizon + (h - horizon) * t * t, y2 = horizon + (h - horizon) * t2 * t2;
        const double a = 1 + scene.dashWidth * t, b = 1 + scene.dashWidth * t2;
        p.drawPolygon(QPolygonF({QPointF(vanish.x() - a, y1), QPointF(vanish.x() + a, y1), QPointF(vanish.x() + b, y2),
                                 QPointF(vanish.x() - b, y2)}));
    }
}

} // namespace

bool writeTitlePicture(const QString& path) {
    const int w = 1600, h = 1000;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    Scene dusk;
    dusk.sky.setColorAt(0.0, QColor(0x08, 0x12, 0x40));
    dusk.sky.setColorAt(0.7, QColor(0x2A, 0x4A, 0x8C));
    dusk.sky.setColorAt(1.0, QColor(0xE0, 0x90, 0x50));
    // The land gradient starts at 0.55 of the height, the same row as dusk.horizon below.
    QLinearGradient land(0, h * 0.55, 0, h);
    land.setColorAt(0.0, QColor(0x2C, 0x40, 0x28));
    land.setColorAt(1.0, QColor(0x10, 0x20, 0x10));
    dusk.land = land;
    dusk.asphalt = QColor(0x30, 0x30, 0x36);
    dusk.edges = QColor(0xF0, 0xF0, 0xF0);
    dusk.dashes = QColor(0xF0, 0xD0, 0x40);
    dusk.horizon = 0.55;
    dusk.roadWidth = 0.84;
    dusk.lineWidth = 6;
    dusk.dashWidth = 10;
    dusk.dashStep = 0.12;
    drawRoad(p, w, h, dusk);
    p.end();
    return DataFiles::savePicture(image, path, "PNG");
}

namespace {

// One signal lamp in its housing; lit, it glows red.
QImage lamp(bool lit) {
    // The picture is 120 × 160. The housing is inset 10 pixels on each side, and the lamp, radius
    // 38, sits at the centre.
    const int w = 120, h = 160;
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x5A, 0x78, 0x3C)); // the verge behind the post
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 3));
    p.setBrush(QColor(0x22, 0x22, 0x22));
    p.drawRoundedRect(QRectF(10, 10, w - 20, h - 20), 16, 16);
    const QPointF centre(w / 2.0, h / 2.0);
    const double r = 38;
    if (lit) {
        QRadialGradient glow(centre, r);
        glow.setColorAt(0.0, QColor(0xFF, 0xF0, 0xD0));
        glow.setColorAt(0.35, QColor(0xFF, 0x40, 0x20));
        glow.setColorAt(1.0, QColor(0xB0, 0x00, 0x00));
        p.setBrush(glow);
    } else {
        QRadialGradient dark(centre, r);
        dark.setColorAt(0.0, QColor(0x60, 0x30, 0x30));
        dark.setColorAt(1.0, QColor(0x30, 0x18, 0x18));
        p.setBrush(dark);
    }
    p.setPen(QPen(QColor(0x08, 0x08, 0x08), 4));
    p.drawEllipse(centre, r, r);
    p.end();
    return image;
}

} // namespace

// The scene scales with the size asked for, because drawRoad works in shares of w and h. Only the
// line and dash widths stay fixed in pixels.
QImage dayRoad(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    Scene day;
    day.sky.setColorAt(0, QColor(0x70, 0xA8, 0xE0));
    day.sky.setColorAt(1, QColor(0xC8, 0xE0, 0xF4));
    day.land = QColor(0x5A, 0x78, 0x3C);
    day.asphalt = QColor(0x48, 0x48, 0x4E);
    day.edges = Qt::white;
    day.dashes = Qt::white;
    day.horizon = 0.42;
    day.roadWidth = 0.9;
    day.lineWidth = 4;
    day.dashWidth = 6;
    day.dashStep = 0.14;
    drawRoad(p, w, h, day);
    p.end();
    return image;
}

bool writeTrPictures(const QString& dir) {
    const QDir d(dir);
    // The left and right lamps use the same image. The chain stops at the first failed write and
    // keeps any files written before it.
    return DataFiles::savePicture(dayRoad(780, 440), d.filePath(QStringLiteral("Tr_sosea.bmp")), "BMP") &&
           DataFiles::savePicture(lamp(false), d.filePath(QStringLiteral("Tr_stins_st.bmp")), "BMP") &&
           DataFiles::savePicture(lamp(false), d.filePath(QStringLiteral("Tr_stins_dr.bmp")), "BMP") &&
           DataFiles::savePicture(lamp(true), d.filePath(QStringLiteral("Tr_aprins_st.bmp")), "BMP") &&
           DataFiles::savePicture(lamp(true), d.filePath(QStringLiteral("Tr_aprins_dr.bmp")), "BMP");
}

} // namespace DefaultPictures
