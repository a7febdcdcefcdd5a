/*
 * Runs the example test: once ProgramStart is ready, the window gets its panel backend from the
 * environment. Its ended signal quits the application, queued through the event loop.
 */
#include "ExampleWindow.h"
#include "panel/PanelPort.h"
#include "panel/PanelPorts.h"
#include "ui/ProgramStart.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("kit-example"));
    if (!start.ready())
        return ProgramStart::NotReady;
    ExampleWindow window(PanelPorts::fromEnvironment());
    QObject::connect(&window, &TestWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!window.startUp())
        return 1;
    window.show();
    return app.exec();
}
