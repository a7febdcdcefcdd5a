/*
 * Draws the RNE1 panel on an 800 by 500 design that scaled() maps onto the widget's current size:
 * road, mirror, traffic light and, last, the car inside the mirror, each falling back to a plain
 * shape when its picture did not load. The setters keep the state and repaint only the area it
 * affects, while the error label is a child whose geometry and font follow every resize. Presses
 * are accepted here so they stop at the scene.
 */
#include "Rne1Scene.h"

#include "tables/TableFiles.h"

#include <QBitmap>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Where the pieces stand on the design size.
constexpr QRect MirrorRect(280, 44, 240, 96);
constexpr QRect LightRect(650, 110, 80, 200);
constexpr QRect ErrorRect(300, 150, 200, 44);

// An empty path from the lookup gives a null pixmap, which paintEvent replaces with a drawn shape.
QPixmap picture(const QString& dir, const QString& name) {
    const QString path = TableFiles::resolve(dir, name);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

// A picture standing on the road: the colour of its bottom-left pixel is transparent, so only the object shows.
QPixmap standing(const QString& dir, const QString& name) {
    QPixmap p = picture(dir, name);
    if (!p.isNull()) {
        const QImage image = p.toImage();
        // The mask hides every pixel of the bottom-left pixel's colour; a null picture is left as
        // it is for the plain fallback.
        p.setMask(p.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    }
    return p;
}

} // namespace

Rne1Scene::Rne1Scene(const QString& dataDir, QWidget* parent)
    : QWidget(parent), road_(picture(dataDir, QStringLiteral("Rne_sosea.bmp"))),
      mirror_(standing(dataDir, QStringLiteral("Oglinda.bmp"))),
      lightOnPicture_(standing(dataDir, QStringLiteral("Semafaprins.bmp"))),
      lightOutPicture_(standing(dataDir, QStringLiteral("Semafstins.bmp"))),
      // FOND names the right car "car4.bmp"; looked up ignoring case it is the same picture.
      carPicture_(standing(dataDir, QStringLiteral("Car4.bmp"))) {
    setObjectName(QStringLiteral("Sosea"));
    setMinimumSize(400, 250);
    error_ = new QLabel(QStringLiteral("Eroare"), this);
    error_->setObjectName(QStringLiteral("Eroare"));
    error_->setAlignment(Qt::AlignCenter);
    error_->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    // A press on the label is a press on the panel.
    error_->setAttribute(Qt::WA_TransparentForMouseEvents);
    error_->hide();
}

// Unchanged state returns early, so repeated ticks cause no repaint.
void Rne1Scene::setLight(bool on) {
    if (on == lightOn_)
        return;
    lightOn_ = on;
    update(scaled(LightRect));
}

void Rne1Scene::setCar(Rne1Logic::CarSide side) {
    if (side == car_)
        return;
    car_ = side;
    // Both car places lie inside MirrorRect, left at 312 to 353 by 66 to 107 and right at 432 to
    // 473 by 82 to 123, so repainting the mirror clears the old car and draws the new one.
    update(scaled(MirrorRect));
}

void Rne1Scene::setError(bool shown) {
    error_->setVisible(shown);
}

bool Rne1Scene::errorShown() const {
    return !error_->isHidden();
}

// Scales x and y separately: at 400 by 250 both factors are 0.5, so LightRect becomes 325, 55, 40
// by 100; toAlignedRect rounds outward so fractions never clip.
QRect Rne1Scene::scaled(const QRect& design) const {
    const double sx = width() / double(DesignSize.width()), sy = height() / double(DesignSize.height());
    return QRectF(design.x() * sx, design.y() * sy, design.width() * sx, design.height() * sy).toAlignedRect();
}

QRect Rne1Scene::carRect() const {
    switch (car_) {
    case Rne1Logic::CarSide::Left:
        return scaled(QRect(LeftCar, QSize(CarSize, CarSize)));
    case Rne1Logic::CarSide::Right:
        return scaled(QRect(RightCar, QSize(CarSize, CarSize)));
    case Rne1Logic::CarSide::None:
        break;
    }
    return {};
}

void Rne1Scene::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At 400 by 250 the label is 22 pixels high and its font 22 * 2 / 3 = 14 pixels.
    error_->setGeometry(scaled(ErrorRect));
    QFont f = error_->font();
    f.setPixelSize(std::max(12, scaled(ErrorRect).height() * 2 / 3));
    error_->setFont(f);
}

void Rne1Scene::mousePressEvent(QMouseEvent* event) {
    // Taken here: passed on to the window it would count as a second press.
    event->accept();
}

// Draw order is road, mirror, light, car, so the car lands on top of the mirror.
void Rne1Scene::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (road_.isNull())
        p.fillRect(rect(), QColor(0x5A, 0x78, 0x3C));
    else
        p.drawPixmap(rect(), road_);

    const QRect mirror = scaled(MirrorRect);
    if (mirror_.isNull()) {
        p.setPen(QPen(Qt::black, 4));
        p.setBrush(QColor(0xB8, 0xC8, 0xD8));
        p.drawRoundedRect(mirror, 12, 12);
    } else {
        p.drawPixmap(mirror, mirror_);
    }

    const QRect light = scaled(LightRect);
    const QPixmap& lamp = lightOn_ ? lightOnPicture_ : lightOutPicture_;
    if (lamp.isNull()) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(0x20, 0x20, 0x20));
        p.drawRect(light);
        // Fallback lamp diameter: at design size min(80, 200 / 3) - 8 gives 58.
        const int d = std::min(light.width(), light.height() / 3) - 8;
        p.setBrush(lightOn_ ? QColor(0xFF, 0x30, 0x20) : QColor(0x40, 0x20, 0x20));
        p.drawEllipse(QRect(light.center().x() - d / 2, light.top() + 8, d, d));
    } else {
        p.drawPixmap(light, lamp);
    }

    const QRect car = carRect();
    if (car.isNull())
        return;
    if (carPicture_.isNull()) {
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(0xC0, 0x10, 0x10));
        p.drawRect(car);
    } else {
        p.drawPixmap(car, carPicture_);
    }
}
