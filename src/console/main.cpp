#include "shell/Console.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Albatross"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The program works in the data directory it was started in.
    Console console;
    QObject::connect(&console, &Console::quitRequested, &app, &QApplication::quit);
    console.start();
    return app.exec();
}
