#pragma once

#include "core/Rmc1Logic.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <array>

class QLabel;

// RMC1's test panel: the road picture with the four lamps (MS and MD upper, either side of the centre, PS and PD
// lower left and right), the round vigilance lamp at the upper right and the red "Eroare". A mouse press on a lamp
// is reported; whether it counts is the test's business.
class Rmc1TestPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int LampSize = 65;
    static inline const QColor Off = QColor(0xC0, 0xC0, 0xC0);     // silver
    static inline const QColor Lit = QColor(0xFF, 0x00, 0x00);     // red
    static inline const QColor VigIdle = QColor(0x00, 0x88, 0x44); // stored as 4491264
    static constexpr int VigIdleStored = 4491264;

    struct Look {
        quint8 lamps = 0; // bit i-1 for lamp i
        bool vigilanceRed = false;
        bool error = false;
        bool operator==(const Look&) const = default;
    };

    explicit Rmc1TestPanel(const QPixmap& road, QWidget* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    QColor colour(Rmc1Logic::Lamp lamp) const;
    QLabel* lamp(Rmc1Logic::Lamp lamp) const { return lamps_[size_t(lamp)]; }
    QLabel* errorLabel() const { return error_; }

signals:
    void lampPressed(Rmc1Logic::Lamp lamp);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintLamp(Rmc1Logic::Lamp lamp, const QColor& colour);

    QPixmap road_;
    std::array<QLabel*, 5> lamps_{};
    QLabel* error_ = nullptr;
    Look look_;
};
