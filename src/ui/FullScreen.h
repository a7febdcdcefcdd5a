#pragma once

#include <QWidget>

// The full-screen screens have no border and no caption buttons: each screen's own buttons are the only way out.
namespace FullScreen {
void makeFrameless(QWidget* window);
// Shows the window maximised and in front.
void showMaximized(QWidget* window);
} // namespace FullScreen
