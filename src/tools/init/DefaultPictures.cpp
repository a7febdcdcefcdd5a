#include "DefaultPictures.h"

#include <QDir>
#include <QImage>
#include <QRadialGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace DefaultPictures {

bool writeTitlePicture(const QString& path) {
    const int w = 1600, h = 1000;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    const double horizon = h * 0.55;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0.0, QColor(0x08, 0x12, 0x40));
    sky.setColorAt(0.7, QColor(0x2A, 0x4A, 0x8C));
    sky.setColorAt(1.0, QColor(0xE0, 0x90, 0x50));
    p.fillRect(QRectF(0, 0, w, horizon), sky);

    QLinearGradient land(0, horizon, 0, h);
    land.setColorAt(0.0, QColor(0x2C, 0x40, 0x28));
    land.setColorAt(1.0, QColor(0x10, 0x20, 0x10));
    p.fillRect(QRectF(0, horizon, w, h - horizon), land);

    // The road narrows to a vanishing point on the horizon.
    const QPointF vanish(w * 0.5, horizon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x36));
    p.drawPolygon(QPolygonF({vanish + QPointF(-8, 0), vanish + QPointF(8, 0), QPointF(w * 0.92, h), QPointF(w * 0.08, h)}));

    // Edge lines and the dashed centre line, shrinking with distance.
    p.setPen(QPen(QColor(0xF0, 0xF0, 0xF0), 6));
    p.drawLine(vanish + QPointF(-6, 0), QPointF(w * 0.12, h));
    p.drawLine(vanish + QPointF(6, 0), QPointF(w * 0.88, h));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0xD0, 0x40));
    for (double t = 0.05; t < 1.0; t += 0.12) {
        const double t2 = t + 0.06;
        const double y1 = horizon + (h - horizon) * t * t, y2 = horizon + (h - horizon) * t2 * t2;
        const double half1 = 1 + 10 * t, half2 = 1 + 10 * t2;
        p.drawPolygon(QPolygonF({QPointF(vanish.x() - half1, y1), QPointF(vanish.x() + half1, y1),
                                 QPointF(vanish.x() + half2, y2), QPointF(vanish.x() - half2, y2)}));
    }
    p.end();
    return image.save(path, "PNG");
}

namespace {

// One signal lamp in its housing with a visor; lit, it glows red.
QImage lamp(bool lit) {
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

QImage road() {
    const int w = 780, h = 440;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double horizon = h * 0.42;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(0x70, 0xA8, 0xE0));
    sky.setColorAt(1, QColor(0xC8, 0xE0, 0xF4));
    p.fillRect(QRectF(0, 0, w, horizon), sky);
    p.fillRect(QRectF(0, horizon, w, h - horizon), QColor(0x5A, 0x78, 0x3C));
    const QPointF vanish(w * 0.5, horizon);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x48, 0x48, 0x4E));
    p.drawPolygon(QPolygonF({vanish + QPointF(-6, 0), vanish + QPointF(6, 0), QPointF(w * 0.95, h), QPointF(w * 0.05, h)}));
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(vanish + QPointF(-5, 0), QPointF(w * 0.09, h));
    p.drawLine(vanish + QPointF(5, 0), QPointF(w * 0.91, h));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (double t = 0.08; t < 1.0; t += 0.14) {
        const double t2 = t + 0.07;
        const double y1 = horizon + (h - horizon) * t * t, y2 = horizon + (h - horizon) * t2 * t2;
        const double a = 1 + 6 * t, b = 1 + 6 * t2;
        p.drawPolygon(QPolygonF({QPointF(vanish.x() - a, y1), QPointF(vanish.x() + a, y1),
                                 QPointF(vanish.x() + b, y2), QPointF(vanish.x() - b, y2)}));
    }
    p.end();
    return image;
}

} // namespace

bool writeTrPictures(const QString& dir) {
    const QDir d(dir);
    return road().save(d.filePath(QStringLiteral("Tr_sosea.bmp")), "BMP") &&
           lamp(false).save(d.filePath(QStringLiteral("Tr_stins_st.bmp")), "BMP") &&
           lamp(false).save(d.filePath(QStringLiteral("Tr_stins_dr.bmp")), "BMP") &&
           lamp(true).save(d.filePath(QStringLiteral("Tr_aprins_st.bmp")), "BMP") &&
           lamp(true).save(d.filePath(QStringLiteral("Tr_aprins_dr.bmp")), "BMP");
}

} // namespace DefaultPictures
