#include "ExampleWindow.h"
#include "panel/PanelPort.h"
#include "panel/PanelPorts.h"
#include "ui/RomanianLocale.h"
#include "ui/TerminationHandler.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kit-example"));
    RomanianLocale::install(app);   // Romanian dates, numbers and Qt dialogs, whatever the machine speaks
    TerminationHandler termination; // a logout ends it as TERMINARE does
    ExampleWindow window(PanelPorts::fromEnvironment());
    QObject::connect(&window, &TestWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!window.startUp())
        return 1;
    window.show();
    return app.exec();
}
