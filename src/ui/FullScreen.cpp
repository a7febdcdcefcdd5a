#include "FullScreen.h"

namespace FullScreen {

void makeFrameless(QWidget* window) { window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

void showMaximized(QWidget* window) {
    window->showMaximized();
    window->raise();
    window->activateWindow();
}

} // namespace FullScreen
