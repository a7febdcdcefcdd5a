#include "DefaultPictures.h"

#include <QImage>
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

} // namespace DefaultPictures
