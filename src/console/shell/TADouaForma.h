#pragma once

#include <QWidget>

// The warning screen: who may use the system. Only Enter moves on.
class TADouaForma : public QWidget {
    Q_OBJECT

public:
    explicit TADouaForma(QWidget* parent = nullptr);

signals:
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
