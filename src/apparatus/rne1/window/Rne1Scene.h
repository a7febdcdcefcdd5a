#pragma once

#include "core/Rne1Logic.h"

#include <QPixmap>
#include <QWidget>

class QLabel;

// The test panel of the RNE1 test: the road picture filling it, the traffic light on the right, the rear-view
// mirror at the top with the car in its left or right place, and the red "Eroare" label. Everything is laid out on
// a design size and scaled with the panel. A picture that cannot be found is drawn plainly, so a missing file never
// hides a stimulus.
class Rne1Scene : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize DesignSize{800, 500};
    static constexpr int CarSize = 41;
    static constexpr QPoint LeftCar{312, 66};
    static constexpr QPoint RightCar{432, 82};

    // Pictures are looked up in `dataDir` ignoring letter case, as table files are.
    explicit Rne1Scene(const QString& dataDir, QWidget* parent = nullptr);

    void setLight(bool on);
    void setCar(Rne1Logic::CarSide side);
    void setError(bool shown);

    bool lightOn() const { return lightOn_; }
    Rne1Logic::CarSide car() const { return car_; }
    bool errorShown() const;
    QLabel* errorLabel() const { return error_; }

    // Where the car is drawn now (empty without a car), in the panel's own coordinates.
    QRect carRect() const;
    // A rectangle of the design size in the panel's own coordinates.
    QRect scaled(const QRect& design) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap road_, mirror_, lightOnPicture_, lightOutPicture_, carPicture_;
    QLabel* error_ = nullptr;
    bool lightOn_ = false;
    Rne1Logic::CarSide car_ = Rne1Logic::CarSide::None;
};
