#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

// One symbol of a process diagram drawn inside the control's rectangle: outline in CuloarePix at GrosimePix pixels,
// filled with CuloareAparat. The CIRCULATIE wagons are PompaRDO symbols, recoloured while the test runs. Nothing is
// painted outside the rectangle and nothing is antialiased, so a shape from (0, 0) to (50, 25) covers pixels 0-49
// by 0-24.
class TAparat : public QWidget {
    Q_OBJECT

public:
    enum TMyShapeType {
        TeavaV,
        TeavaO,
        TeavaDiagS,
        TeavaDiagD,
        VanaO,
        VanaV,
        FiltruO,
        FiltruV,
        PompaCOD,
        PompaCVS,
        PompaCOS,
        PompaCVJ,
        SchimbO,
        SchimbV,
        SageataO,
        SageataV,
        PompaRDO,
        PompaRDV,
        VanaUOS,
        VanaUVS,
        VanaUOD,
        VanaUVJ,
        VanaTO,
        VanaTVS,
        VanaTVD,
        Motor,
        Butelie,
        Compresor,
        ReductorP,
        Dreptunghi,
        Patrat,
        DreptunghiR,
        PatratR,
        Elipsa,
        Cerc,
        TancS,
        TancD,
        SageataSt,
        sageatadr,
        sageataJos,
        sageataSus,
    };
    Q_ENUM(TMyShapeType)
    static constexpr int ShapeCount = sageataSus + 1;

    // The pump symbol's measures: D its circles' diameter, (c, g) the capsule's top left.
    struct PumpGeometry {
        int d;
        int c;
        int g;
        bool operator==(const PumpGeometry&) const = default;
    };
    static PumpGeometry pompaRDO(int width, int height);
    static PumpGeometry pompaRDV(int width, int height);

    explicit TAparat(QWidget* parent = nullptr);

    TMyShapeType shape() const { return shape_; }
    void setShape(TMyShapeType shape);
    int grosimePix() const { return grosimePix_; }
    void setGrosimePix(int width);
    QColor culoareAparat() const { return culoareAparat_; }
    void setCuloareAparat(const QColor& colour);
    QColor culoarePix() const { return culoarePix_; }
    void setCuloarePix(const QColor& colour);

    // Draws the symbol as the control shows it into a painter whose origin is the control's top left.
    void draw(QPainter& painter) const;
    // How many times the control asked to be repainted: a setter given the current value asks nothing.
    int repaintRequests() const { return repaintRequests_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();

    TMyShapeType shape_ = TeavaV;
    int grosimePix_ = 1;
    QColor culoareAparat_ = Qt::white;
    QColor culoarePix_ = Qt::black;
    int repaintRequests_ = 0;
};
