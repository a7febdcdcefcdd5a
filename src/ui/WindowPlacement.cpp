#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace WindowPlacement {

namespace {

bool isOrdinaryWindow(const QWidget* w) {
    if (!w->isWindow() || !w->isVisible())
        return false;
    const Qt::WindowType type = w->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet;
}

QScreen* screenOf(const QWidget* w) {
    QScreen* s = w ? w->screen() : nullptr;
    return s ? s : QGuiApplication::primaryScreen();
}

// The frame a window manager adds around `window`; nothing before the window is first shown.
QMargins frameOf(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
            frame.bottom() - inner.bottom()};
}

QSize outerSize(QWidget* window) {
    // A window not shown yet and never given a size takes the size it will be shown with.
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    return window->size().grownBy(frameOf(window));
}

// Moves the window so its outer frame has `topLeft`, inside `area` as far as it fits.
void moveFrameTo(QWidget* window, QPoint topLeft, const QRect& area, const QSize& outer) {
    topLeft.setX(qMax(area.left(), qMin(topLeft.x(), area.right() + 1 - outer.width())));
    topLeft.setY(qMax(area.top(), qMin(topLeft.y(), area.bottom() + 1 - outer.height())));
    window->move(topLeft); // move() places the frame of a top-level window
}

class CentreOnResize : public QObject {
public:
    CentreOnResize(QWidget* window, QWidget* owner) : QObject(window), window_(window), owner_(owner) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Resize)
            centreOver(window_, owner_);
        // Once shown with its size, a window the user resizes stays where it is.
        if (event->type() == QEvent::Show)
            QTimer::singleShot(0, this, [this] { window_->removeEventFilter(this); });
        return false;
    }

private:
    QWidget* window_;
    QPointer<QWidget> owner_;
};

} // namespace

QWidget* ownerWindow() {
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (QWidget* w = QApplication::activeModalWidget())
        return w;
    if (QWidget* w = QApplication::focusWidget())
        return w->window();
    QWidget* only = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!isOrdinaryWindow(w))
            continue;
        if (only)
            return nullptr;
        only = w;
    }
    return only;
}

void centreOver(QWidget* window, const QWidget* owner) {
    const QSize outer = outerSize(window);
    const QRect area = screenOf(owner)->availableGeometry();
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry() : area;
    moveFrameTo(window, around.center() - QPoint(outer.width() / 2, outer.height() / 2), area, outer);
}

void centreOnScreen(QWidget* window) {
    centreOver(window, nullptr);
}

void keepCentredOver(QWidget* window, QWidget* owner) {
    centreOver(window, owner);
    window->installEventFilter(new CentreOnResize(window, owner));
}

void placeBeside(QWidget* window, const QWidget* owner) {
    if (!owner || !owner->isVisible()) {
        centreOnScreen(window);
        return;
    }
    const QSize outer = outerSize(window);
    const QRect area = screenOf(owner)->availableGeometry();
    const QRect frame = owner->frameGeometry();
    const int top = qMax(area.top(), frame.top());
    if (frame.right() + 1 + outer.width() <= area.right() + 1) {
        moveFrameTo(window, {frame.right() + 1, top}, area, outer);
        return;
    }
    if (frame.left() - outer.width() >= area.left()) {
        moveFrameTo(window, {frame.left() - outer.width(), top}, area, outer);
        return;
    }
    // No room beside: over the owner's working area, below its menu bar.
    int below = owner->geometry().top();
    if (const auto* main = qobject_cast<const QMainWindow*>(owner); main && main->menuWidget())
        below += main->menuWidget()->geometry().bottom() + 1;
    const QRect work(QPoint(frame.left(), below), frame.bottomRight());
    QPoint at = work.center() - QPoint(outer.width() / 2, outer.height() / 2);
    at.setY(qMax(at.y(), below));
    moveFrameTo(window, at, QRect(QPoint(area.left(), below), area.bottomRight()), outer);
}

} // namespace WindowPlacement
