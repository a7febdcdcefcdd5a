#pragma once

#include "core/CirculatieLogic.h"

#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;
class TAparat;

// The CIRCULATIE test panel: the colour legend on the left and the drawing area with its six tracks, wagons,
// semaphores and the two signal circles. The area is drawn at its own size, never scaled; wagons off the area are
// clipped by it.
class CirculatieScene : public QWidget {
    Q_OBJECT

public:
    // Pictures from the data directory; a missing one is drawn.
    CirculatieScene(const QString& dataDir, QWidget* parent = nullptr);

    // Shows the logic's wagons, semaphores and circles as they stand.
    void showState(const CirculatieLogic& logic);

    QWidget* area() const { return area_; }
    TAparat* wagon(int track) const { return wagons_[size_t(track - 1)]; }
    QLabel* semaphore(int track) const { return semaphores_[size_t(track - 1)]; }
    bool semaphoreGreen(int track) const { return green_[size_t(track - 1)]; }
    TAparat* circle(int index) const { return circles_[size_t(index)]; }

    static QPixmap drawnLamp(bool green);

private:
    QWidget* area_ = nullptr;
    std::array<TAparat*, 6> wagons_{};
    std::array<QLabel*, 6> semaphores_{};
    std::array<bool, 6> green_{};
    std::array<TAparat*, 2> circles_{};
    QPixmap red_;
    QPixmap greenLamp_;
};
