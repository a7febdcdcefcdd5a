/*
 * Lists the application's top-level widgets by class and object name, sorted so lists compare
 * regardless of order.
 */
#include "LeftoverWindows.h"

#include <QApplication>
#include <QWidget>

QStringList leftoverWindows() {
    QStringList left;
    for (const QWidget* w : QApplication::topLevelWidgets())
        left << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
    left.sort();
    return left;
}
