#include "shell/Console.h"
#include "ui/RomanianLocale.h"
#include "ui/TerminationHandler.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Albatross"));
    RomanianLocale::install(app); // Romanian dates, numbers and Qt dialogs, whatever the machine speaks
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TerminationHandler termination; // a logout ends it as TERMINARE does
    // The program works in the data directory it was started in.
    Console console;
    QObject::connect(&console, &Console::quitRequested, &app, &QApplication::quit);
    console.start();
    return app.exec();
}
