#include "FullScreen.h"

#include <QScreen>

namespace FullScreen {

void makeFrameless(QWidget* window) { window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

void showMaximized(QWidget* window) {
    // Without a window manager (a kiosk session) maximising does nothing: take the screen's area ourselves.
    if (QScreen* screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->showMaximized();
    window->raise();
    window->activateWindow();
}

} // namespace FullScreen
