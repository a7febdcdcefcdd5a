/*
 * Builds the test panel: a key legend of wagon colour swatches beside a fixed-size drawing area,
 * which holds one semaphore and one wagon per track plus the two signal circles.
 * CirculatieGeometry gives positions in whole-panel coordinates. The area sits at (P, T) inside a
 * holder, so every child position and painted mark subtracts P and T. showState copies a
 * CirculatieLogic's wagons, semaphores and circle lights onto these widgets.
 */
#include "CirculatieScene.h"

#include "TAparat.h"
#include "domain/StoredColour.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace CirculatieGeometry;

namespace {
constexpr int CircleSize = 30;
constexpr int LegendWidth = 96;

// The drawing area: the background picture at its own size, the track lines and the approach marks.
class DrawingArea : public QWidget {
public:
    // The grey window colour shows wherever the background picture is null or smaller than PW by
    // H.
    DrawingArea(const QPixmap& background, QWidget* parent) : QWidget(parent), background_(background) {
        setObjectName(QStringLiteral("Pista"));
        setFixedSize(PW, H);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(192, 192, 192));
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (!background_.isNull())
            painter.drawPixmap(0, 0, background_);
        for (int k = 1; k <= TrackCount; ++k) {
            // Each track line is 4 px high and centred on the line's y. The approach mark is 3 px
            // wide and runs from 2 px below the line to 18 px above it.
            const int y = lineY(k) - T;
            painter.fillRect(QRect(0, y - 2, PW, 4), Qt::black);
            const int mark = approachMarkX(k) - P;
            painter.fillRect(QRect(mark - 1, y - 18, 3, 20), Qt::black);
        }
    }

private:
    QPixmap background_;
};

// Returns the fallback when the file is missing or can't be read as a picture.
QPixmap loadOr(const QString& path, const QPixmap& fallback) {
    QPixmap p(path);
    return p.isNull() ? fallback : p;
}
} // namespace

// Draws a 40 px high lamp with a red light on top and a green light below. Only the light that
// matches `green` is bright.
QPixmap CirculatieScene::drawnLamp(bool green) {
    QPixmap p(SemaphoreWidth, 40);
    p.fill(QColor(64, 64, 64));
    QPainter painter(&p);
    painter.setPen(Qt::black);
    painter.setBrush(green ? QColor(0, 80, 0) : Qt::red);
    painter.drawEllipse(QRect(3, 3, 13, 13));
    painter.setBrush(green ? Qt::green : QColor(80, 0, 0));
    painter.drawEllipse(QRect(3, 21, 13, 13));
    return p;
}

CirculatieScene::CirculatieScene(const QString& dataDir, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanouTest"));
    const QDir dir(dataDir);
    // Both pictures are loaded once, and each semaphore label is just switched between them.
    red_ = loadOr(dir.filePath(QStringLiteral("semnal_rosu.bmp")), drawnLamp(false));
    greenLamp_ = loadOr(dir.filePath(QStringLiteral("semnal_verde.bmp")), drawnLamp(true));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);

    auto* legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("Legenda"));
    legend->setFixedWidth(LegendWidth);
    auto* keys = new QVBoxLayout(legend);
    keys->addWidget(new QLabel(QStringLiteral("Taste:"), legend));
    for (int c = 1; c <= TrackCount; ++c) {
        auto* line = new QHBoxLayout;
        auto* swatch = new TAparat(legend);
        swatch->setShape(TAparat::PompaRDO);
        swatch->setFixedSize(40, 20);
        // Legend line c uses colour index c's body and outline, the same colours showState gives a
        // wagon with that colour.
        swatch->setCuloareAparat(storedColour(WagonBody[size_t(c - 1)]));
        swatch->setCuloarePix(storedColour(WagonOutline[size_t(c - 1)]));
        line->addWidget(swatch);
        auto* label = new QLabel(QString::number(c), legend);
        QFont f = label->font();
        f.setBold(true);
        f.setPointSize(14);
        label->setFont(f);
        line->addWidget(label);
        keys->addLayout(line);
    }
    keys->addSpacing(12);
    keys->addWidget(new QLabel(QStringLiteral("Cerc stanga:\nA sau <-"), legend));
    keys->addWidget(new QLabel(QStringLiteral("Cerc dreapta:\nB sau ->"), legend));
    keys->addStretch();
    row->addWidget(legend, 0, Qt::AlignTop);

    auto* holder = new QWidget(this);
    // The holder is sized to the area's offset plus the area itself, so that the area can be
    // placed at (P, T).
    holder->setFixedSize(P + PW + 4, T + H + 3);
    // The background doesn't go through loadOr. If the file is missing, the picture is null and
    // paintEvent leaves the grey fill.
    area_ = new DrawingArea(QPixmap(dir.filePath(QStringLiteral("Circulatie_fond.bmp"))), holder);
    area_->move(P, T);
    row->addWidget(holder, 0, Qt::AlignTop);
    row->addStretch();

    for (int k = 1; k <= TrackCount; ++k) {
        auto* s = new QLabel(area_);
        s->setObjectName(QStringLiteral("Semafor%1").arg(k));
        s->setPixmap(red_);
        s->setFixedSize(SemaphoreWidth, red_.height());
        // Puts the lamp's bottom 3 px above the wagon's bottom edge.
        s->move(track(k).semaphoreLeft - P, wagonTop(k) + WagonHeight - red_.height() - 3 - T);
        semaphores_[size_t(k - 1)] = s;

        // Wagons are sized here but not placed; showState moves them to their tracks.
        auto* v = new TAparat(area_);
        v->setObjectName(QStringLiteral("Vagon%1").arg(k));
        v->setShape(TAparat::PompaRDO);
        v->resize(WagonWidth, WagonHeight);
        wagons_[size_t(k - 1)] = v;
    }
    for (int i = 0; i < 2; ++i) {
        auto* c = new TAparat(area_);
        c->setObjectName(QStringLiteral("Cerc%1").arg(i + 1));
        c->setShape(TAparat::Cerc);
        c->resize(CircleSize, CircleSize);
        c->setCuloareAparat(Qt::black);
        // The left circle goes in the top-left corner and the right one at PW - 30 - 8, both 2 px
        // down.
        c->move(i == 0 ? 8 : PW - CircleSize - 8, 2);
        circles_[size_t(i)] = c;
    }
}

void CirculatieScene::showState(const CirculatieLogic& logic) {
    for (int k = 1; k <= TrackCount; ++k) {
        const CirculatieLogic::Track& t = logic.track(k);
        TAparat* v = wagon(k);
        // The wagon is moved only when its position changed, so wagons that stand still aren't
        // moved again on each step.
        const QPoint at(t.x - P, wagonTop(k) - T);
        if (v->pos() != at)
            v->move(at);
        // The colour index is read on every call, so a wagon shows its new colours after an
        // exchange.
        v->setCuloareAparat(storedColour(WagonBody[size_t(t.colour - 1)]));
        v->setCuloarePix(storedColour(WagonOutline[size_t(t.colour - 1)]));
        // green_ starts all false, which matches the red picture every semaphore gets at
        // construction, so only changes swap the pixmap.
        if (green_[size_t(k - 1)] != t.green) {
            green_[size_t(k - 1)] = t.green;
            semaphore(k)->setPixmap(t.green ? greenLamp_ : red_);
        }
    }
    using Circle = CirculatieLogic::Circle;
    circles_[0]->setCuloareAparat(logic.circle(Circle::Left).lit ? QColor(Qt::green) : QColor(Qt::black));
    circles_[1]->setCuloareAparat(logic.circle(Circle::Right).lit ? QColor(Qt::green) : QColor(Qt::black));
}
