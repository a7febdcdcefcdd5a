#pragma once

#include <QFrame>

// A small list of the PC keys that stand in for the panel's keys, shown while the keyboard plays the panel.
class PanelLegend : public QFrame {
    Q_OBJECT

public:
    explicit PanelLegend(QWidget* parent = nullptr);
};
