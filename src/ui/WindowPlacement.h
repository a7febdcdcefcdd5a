#pragma once

class QWidget;

// Where windows open: a message box or dialog over the window it belongs to, a program's fixed-size window in the
// middle of the screen, a help window beside its program. Frames the window manager adds are counted in.
namespace WindowPlacement {

// The window a message box or dialog opened now belongs to: the active window, else the modal dialog in front,
// else the window holding the focus, else the only visible window. Null when none can be told.
QWidget* ownerWindow();
// Puts `window` (shown or not yet) in the middle of `owner`, kept inside the owner's screen; with no owner, in the
// middle of the screen.
void centreOver(QWidget* window, const QWidget* owner);
void centreOnScreen(QWidget* window);
// Centres `window` over `owner` now and again whenever its size changes until it is on the screen, as a message box
// takes its size while it is being shown.
void keepCentredOver(QWidget* window, QWidget* owner);
// Beside `owner` (right, else left) when the screen has room; otherwise centred over the owner's area below the
// owner's menu bar, so the program's menu stays in sight.
void placeBeside(QWidget* window, const QWidget* owner);

} // namespace WindowPlacement
