/*
 * Swallows single presses and releases, so the button is never pushed down and never emits
 * clicked(). It emits doubleClicked only for a left double click while enabled.
 */
#include "ui/DoubleClickButton.h"

#include <QMouseEvent>

DoubleClickButton::DoubleClickButton(QWidget* parent) : QPushButton(parent) {}

DoubleClickButton::DoubleClickButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

void DoubleClickButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void DoubleClickButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void DoubleClickButton::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click with another mouse button, or on a disabled button, is ignored so it passes
    // on to the parent.
    if (event->button() != Qt::LeftButton || !isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    emit doubleClicked();
}
