#pragma once

#include <QStringList>

// The top-level widgets still alive, each as "class objectName". Once a screen's window is deleted, anything left
// here is a window the program made and never deleted: LeakSanitizer may not see it, as Qt's event queue keeps stale
// pointers to every widget that received a posted event.
QStringList leftoverWindows();
