#pragma once

#include <QFrame>

// The testing mode. Tests run from the console only "AUTOMAT"; apparatus tests done elsewhere are entered later
// through the paper-pencil entry program.
class PanelTestare : public QFrame {
    Q_OBJECT

public:
    explicit PanelTestare(QWidget* parent = nullptr);

signals:
    void automatic();
};
