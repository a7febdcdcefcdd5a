#pragma once

#include <QPushButton>

// A button that acts on a double click only: single presses neither push it nor emit clicked().
class DoubleClickButton : public QPushButton {
    Q_OBJECT

public:
    explicit DoubleClickButton(QWidget* parent = nullptr);
    explicit DoubleClickButton(const QString& text, QWidget* parent = nullptr);

signals:
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
