#include "shell/Console.h"
#include "ui/ProgramStart.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Albatross"));
    if (!start.ready())
        return ProgramStart::NotReady;
    // The program works in the data directory it was started in.
    Console console;
    QObject::connect(&console, &Console::quitRequested, &app, &QApplication::quit);
    console.start();
    return app.exec();
}
