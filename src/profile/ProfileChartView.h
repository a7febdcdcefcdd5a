#pragma once

#include "core/Profile.h"

#include <QChartView>
#include <QColor>
#include <QStringList>

class QCategoryAxis;
class QScatterSeries;
class QValueAxis;

// The profile chart: one row per category, the class scale 0 to 5 across, the profile points, and beside the left
// axis the red row markers whose clicks ask for the details of a row.
class ProfileChartView : public QChartView {
    Q_OBJECT

public:
    explicit ProfileChartView(QWidget* parent = nullptr);

    // Empties every series and draws the profile.
    void fill(const Profile& profile);

    // The title without markup: the print job is named by it.
    const QString& titleText() const { return title_; }
    // What stands beside the left axis at `row` (1 to 21), and its colour.
    QString rowText(int row) const;
    QColor rowColour(int row) const;

    QScatterSeries* profilePoints() const { return points_; }
    QScatterSeries* rowMarkers() const { return markers_; }
    // The label each profile point carries, in point order; not drawn.
    const QStringList& pointLabels() const { return pointLabels_; }

    static inline const QString Hint =
        QStringLiteral("Pentru detalii, click de mouse pe pastilele rosii de langa ordonate ");
    static const QStringList& scaleLabels();

signals:
    void rowMarkerClicked(int clickIndex);

private:
    void setRowTexts();

    QValueAxis* axisX_ = nullptr;
    QCategoryAxis* axisY_ = nullptr;
    QScatterSeries* points_ = nullptr;
    QScatterSeries* markers_ = nullptr;
    QString title_;
    QStringList pointLabels_;
    QStringList rowTexts_;     // by row - 1, 21 rows
    QList<QColor> rowColours_; // by row - 1
};
