/*
 * Paints the diagram symbols of TAparat with QPainter, each scaled to the control's current size.
 * Every setter skips an equal value; on a real change it counts the request and schedules a
 * repaint. paintEvent hands its painter to draw, which can also paint the symbol into another
 * painter whose origin is the control's top left. draw picks the shape in one switch. Most
 * outlines are percentages of the control mapped through Frame, the pump capsules are whole pixels
 * from pompaRDO and pompaRDV, and the plain boxes use span so that no edge falls outside the
 * widget.
 */
#include "TAparat.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {
// The rectangle "from (x1, y1) to (x2, y2)" with the right and bottom edges left out, as Qt's outline covers
// x .. x + width.
QRect span(int x1, int y1, int x2, int y2) {
    // The width and height shrink by one and never go negative, so span(0, 0, 50, 25) gives
    // QRect(0, 0, 49, 24), whose drawn outline covers pixels 0-49 by 0-24; a reversed or empty
    // span becomes a zero-size rectangle at (x1, y1).
    return QRect(x1, y1, std::max(0, x2 - x1 - 1), std::max(0, y2 - y1 - 1));
}

int halfRoundedEven(int n) {
    // n / 2.0 always ends in .0 or .5, so only the half case rounds: 65 gives 32.5 and then 32,
    // while 67 gives 33.5 and then 34.
    return int(std::lrint(n / 2.0)); // the default rounding mode: half to even
}

// Points given in hundredths of the control's width and height, kept inside its pixels.
class Frame {
public:
    // Stores the last pixel index on each axis, so 100 lands on the last column or row; a width or
    // height of 0 or less gives 0 and puts every point on that axis at the origin.
    Frame(int width, int height) : w_(std::max(1, width) - 1), h_(std::max(1, height) - 1) {}
    // Integer division truncates: with a 65-pixel width (w_ = 64), 50 maps to x = 32 and 15 maps
    // to x = 9.
    QPoint at(int fx, int fy) const { return QPoint(w_ * fx / 100, h_ * fy / 100); }
    QPolygon poly(std::initializer_list<std::pair<int, int>> pts) const {
        QPolygon p;
        for (auto [fx, fy] : pts)
            p << at(fx, fy);
        return p;
    }
    QRect box(int fx1, int fy1, int fx2, int fy2) const { return QRect(at(fx1, fy1), at(fx2, fy2)); }
    // The largest centred square, in pixels.
    QRect square() const {
        // Example: 65 by 40 pixels gives w_ = 64, h_ = 39, a side of 39 and a top left of (12, 0).
        const int s = std::min(w_, h_);
        return QRect((w_ - s) / 2, (h_ - s) / 2, s, s);
    }

private:
    int w_;
    int h_;
};
} // namespace

TAparat::PumpGeometry TAparat::pompaRDO(int width, int height) {
    // Two circles side by side get the full height only when the height is less than half the
    // width; otherwise each circle is half the width. 100 by 30 gives d = 30, c = 20, g = 0; 65 by
    // 65 gives d = 32, c = 0, g = 16.
    const int d = (width >= height && width / 2.0 > height) ? height : halfRoundedEven(width);
    return {d, (width - 2 * d) / 2, (height - d) / 2};
}

TAparat::PumpGeometry TAparat::pompaRDV(int width, int height) {
    // The upright counterpart stacks the circles, so the width is the diameter only when it is
    // less than half the height: 30 by 100 gives d = 30, c = 0, g = 20.
    const int d = (height >= width && width < height / 2.0) ? width : halfRoundedEven(height);
    return {d, (width - d) / 2, (height - 2 * d) / 2};
}

TAparat::TAparat(QWidget* parent) : QWidget(parent) {
    resize(65, 65);
    // The attribute is set to false, so mouse events go to this control rather than to the widget
    // beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

void TAparat::changed() {
    // Setters call this only on a real change, so the counter tells how many repaints were asked
    // for; update() lets Qt merge several requests into one paint.
    ++repaintRequests_;
    update();
}

void TAparat::setShape(TMyShapeType shape) {
    if (shape == shape_)
        return;
    shape_ = shape;
    changed();
}

void TAparat::setGrosimePix(int width) {
    if (width == grosimePix_)
        return;
    grosimePix_ = width;
    changed();
}

void TAparat::setCuloareAparat(const QColor& colour) {
    if (colour == culoareAparat_)
        return;
    culoareAparat_ = colour;
    changed();
}

void TAparat::setCuloarePix(const QColor& colour) {
    if (colour == culoarePix_)
        return;
    culoarePix_ = colour;
    changed();
}

void TAparat::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    draw(painter);
}

void TAparat::draw(QPainter& painter) const {
    const int W = width();
    const int H = height();
    // save and restore bracket every change made here, so a caller's painter comes back with its
    // pen, brush, hints and clip as they were.
    painter.save();
    // Without antialiasing, and with the clip at the control's own rectangle, edges land on whole
    // pixels and a thick pen cannot spill past the widget.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(QRect(0, 0, W, H));
    QPen pen(culoarePix_, grosimePix_);
    // Mitred joins keep the corners of polygons and rectangles sharp at any pen width.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(culoareAparat_);
    const Frame f(W, H);

    // Draws a capsule from a PumpGeometry. Lying down it is 2d wide and d tall with a circle at
    // each end; upright it is d wide and 2d tall. The corner radius of d / 2 rounds its ends to
    // match the circles.
    auto pump = [&](const PumpGeometry& p, bool upright) {
        const int d = p.d;
        if (!upright) {
            painter.drawRoundedRect(span(p.c, p.g, p.c + 2 * d, p.g + d), d / 2.0, d / 2.0);
            painter.drawEllipse(span(p.c, p.g, p.c + d, p.g + d));
            painter.drawEllipse(span(p.c + d, p.g, p.c + 2 * d, p.g + d));
        } else {
            painter.drawRoundedRect(span(p.c, p.g, p.c + d, p.g + 2 * d), d / 2.0, d / 2.0);
            painter.drawEllipse(span(p.c, p.g, p.c + d, p.g + d));
            painter.drawEllipse(span(p.c, p.g + d, p.c + d, p.g + 2 * d));
        }
    };
    // A circle with a triangle pointing one way: the centrifugal pumps.
    auto pumpC = [&](std::initializer_list<std::pair<int, int>> triangle) {
        // The circle fills the centred square, but the triangle's points are percentages of the
        // whole control, so on a control that is not square the triangle can reach past the
        // circle.
        painter.drawEllipse(f.square());
        painter.drawPolygon(f.poly(triangle));
    };

    // The percentage points stretch with the control, so a control that is not square distorts
    // those symbols; the cases drawn through Frame::square keep a true circle or square.
    switch (shape_) {
    case TeavaV:
        painter.drawRect(f.box(40, 0, 60, 100));
        break;
    case TeavaO:
        painter.drawRect(f.box(0, 40, 100, 60));
        break;
    case TeavaDiagS:
        painter.drawPolygon(f.poly({{0, 85}, {85, 0}, {100, 15}, {15, 100}}));
        break;
    case TeavaDiagD:
        painter.drawPolygon(f.poly({{15, 0}, {100, 85}, {85, 100}, {0, 15}}));
        break;
    case VanaO:
        // The four points cross over, so the outline is a bow-tie of two triangles whose tips meet
        // at the centre.
        painter.drawPolygon(f.poly({{0, 20}, {100, 80}, {100, 20}, {0, 80}}));
        break;
    case VanaV:
        painter.drawPolygon(f.poly({{20, 0}, {80, 100}, {20, 100}, {80, 0}}));
        break;
    case FiltruO:
    case FiltruV:
        // A diamond touching the middle of each side, with a line across it from side to side for
        // FiltruO or from top to bottom for FiltruV.
        painter.drawPolygon(f.poly({{50, 0}, {100, 50}, {50, 100}, {0, 50}}));
        if (shape_ == FiltruO)
            painter.drawLine(f.at(0, 50), f.at(100, 50));
        else
            painter.drawLine(f.at(50, 0), f.at(50, 100));
        break;
    case PompaCOD:
        pumpC({{30, 20}, {90, 50}, {30, 80}});
        break;
    case PompaCVS:
        pumpC({{20, 70}, {50, 10}, {80, 70}});
        break;
    case PompaCOS:
        pumpC({{70, 20}, {10, 50}, {70, 80}});
        break;
    case PompaCVJ:
        pumpC({{20, 30}, {50, 90}, {80, 30}});
        break;
    case SchimbO:
    case SchimbV:
        painter.drawEllipse(f.square());
        if (shape_ == SchimbO)
            painter.drawPolyline(f.poly({{0, 50}, {30, 50}, {40, 25}, {60, 75}, {70, 50}, {100, 50}}));
        else
            painter.drawPolyline(f.poly({{50, 0}, {50, 30}, {25, 40}, {75, 60}, {50, 70}, {50, 100}}));
        break;
    case SageataO:
        painter.drawPolygon(f.poly({{0, 35}, {60, 35}, {60, 10}, {100, 50}, {60, 90}, {60, 65}, {0, 65}}));
        break;
    case SageataV:
        painter.drawPolygon(f.poly({{35, 100}, {35, 40}, {10, 40}, {50, 0}, {90, 40}, {65, 40}, {65, 100}}));
        break;
    case PompaRDO:
        pump(pompaRDO(W, H), false);
        break;
    case PompaRDV:
        pump(pompaRDV(W, H), true);
        break;
    // Each of these four cases draws three of the four triangles whose tips meet at the centre:
    // VanaUOS left, right and top; VanaUVS top, bottom and left; VanaUOD left, right and bottom;
    // VanaUVJ top, bottom and right.
    case VanaUOS:
        painter.drawPolygon(f.poly({{0, 20}, {50, 50}, {0, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {100, 20}, {100, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 0}, {80, 0}}));
        break;
    case VanaUVS:
        painter.drawPolygon(f.poly({{20, 0}, {50, 50}, {80, 0}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 100}, {80, 100}}));
        painter.drawPolygon(f.poly({{50, 50}, {0, 20}, {0, 80}}));
        break;
    case VanaUOD:
        painter.drawPolygon(f.poly({{0, 20}, {50, 50}, {0, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {100, 20}, {100, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 100}, {80, 100}}));
        break;
    case VanaUVJ:
        painter.drawPolygon(f.poly({{20, 0}, {50, 50}, {80, 0}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 100}, {80, 100}}));
        painter.drawPolygon(f.poly({{50, 50}, {100, 20}, {100, 80}}));
        break;
    // All four triangles are drawn, plus a diagonal for VanaTVS (top left to bottom right) or
    // VanaTVD (top right to bottom left).
    case VanaTO:
    case VanaTVS:
    case VanaTVD:
        painter.drawPolygon(f.poly({{0, 20}, {50, 50}, {0, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {100, 20}, {100, 80}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 0}, {80, 0}}));
        painter.drawPolygon(f.poly({{50, 50}, {20, 100}, {80, 100}}));
        if (shape_ == VanaTVS)
            painter.drawLine(f.at(0, 0), f.at(100, 100));
        if (shape_ == VanaTVD)
            painter.drawLine(f.at(100, 0), f.at(0, 100));
        break;
    case Motor:
        painter.drawEllipse(f.square());
        painter.drawPolyline(f.poly({{30, 70}, {30, 30}, {50, 55}, {70, 30}, {70, 70}}));
        break;
    case Butelie:
        // With Qt::RelativeSize the radii are percentages of half the rectangle's width and
        // height. The small rectangle at the top is drawn after the body, so it covers the body's
        // outline there.
        painter.drawRoundedRect(f.box(20, 0, 80, 100), 30, 30, Qt::RelativeSize);
        painter.drawRect(f.box(40, 0, 60, 10));
        break;
    case Compresor:
        painter.drawEllipse(f.square());
        painter.drawLine(f.at(20, 15), f.at(90, 35));
        painter.drawLine(f.at(20, 85), f.at(90, 65));
        break;
    case ReductorP:
        painter.drawPolygon(f.poly({{0, 10}, {100, 35}, {100, 65}, {0, 90}}));
        break;
    case Dreptunghi:
        // Through span the outline stays inside the control: on 65 by 65 pixels it covers pixels
        // 0-64 on each axis.
        painter.drawRect(span(0, 0, W, H));
        break;
    case Patrat:
        painter.drawRect(f.square());
        break;
    case DreptunghiR:
        painter.drawRoundedRect(span(0, 0, W, H), 20, 20, Qt::RelativeSize);
        break;
    case PatratR:
        painter.drawRoundedRect(f.square(), 20, 20, Qt::RelativeSize);
        break;
    case Elipsa:
        painter.drawEllipse(span(0, 0, W, H));
        break;
    case Cerc:
        painter.drawEllipse(f.square());
        break;
    case TancS:
        // TancS is a tall body 80 percent of the width with radii of 50 and 20 percent; TancD
        // swaps both the proportions and the radii to lie down.
        painter.drawRoundedRect(f.box(10, 0, 90, 100), 50, 20, Qt::RelativeSize);
        break;
    case TancD:
        painter.drawRoundedRect(f.box(0, 10, 100, 90), 20, 50, Qt::RelativeSize);
        break;
    case SageataSt:
        painter.drawPolygon(f.poly({{100, 35}, {40, 35}, {40, 10}, {0, 50}, {40, 90}, {40, 65}, {100, 65}}));
        break;
    // The same outline as SageataO, just as sageataSus draws the same outline as SageataV.
    case sageatadr:
        painter.drawPolygon(f.poly({{0, 35}, {60, 35}, {60, 10}, {100, 50}, {60, 90}, {60, 65}, {0, 65}}));
        break;
    case sageataJos:
        painter.drawPolygon(f.poly({{35, 0}, {35, 60}, {10, 60}, {50, 100}, {90, 60}, {65, 60}, {65, 0}}));
        break;
    case sageataSus:
        painter.drawPolygon(f.poly({{35, 100}, {35, 40}, {10, 40}, {50, 0}, {90, 40}, {65, 40}, {65, 100}}));
        break;
    }
    painter.restore();
}
