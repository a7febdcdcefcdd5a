#include "panel/PanelPorts.h"
#include "ui/RomanianLocale.h"
#include "ui/TerminationHandler.h"
#include "window/KestrelWindow.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrel"));
    RomanianLocale::install(app); // Romanian dates, numbers and Qt dialogs, whatever the machine speaks
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TerminationHandler termination; // a logout ends it as TERMINARE does
    KestrelWindow window(PanelPorts::fromEnvironment());
    QObject::connect(&window, &TestWindow::ended, &app, &QApplication::quit, Qt::QueuedConnection);
    if (!window.startUp())
        return 1;
    window.show();
    return app.exec();
}
