/*
 * Starts the Qt application, checks the program can start, then opens the test window on the panel
 * ports from the environment.
 */
#include "panel/PanelPorts.h"
#include "ui/ProgramStart.h"
#include "window/OspreyWindow.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Osprey"));
    if (!start.ready())
        return ProgramStart::NotReady;
    OspreyWindow window(PanelPorts::fromEnvironment());
    // Queued, so the quit runs from the event loop after the ended signal's handlers return.
    QObject::connect(&window, &TestWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!window.startUp())
        return 1;
    window.show();
    return app.exec();
}
