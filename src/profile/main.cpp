/*
 * Starts the Egret profile program. It sets up the application, returns early when the start
 * checks fail, registers the table password, then shows the main form maximized on the current
 * directory and runs the event loop.
 */
#include "TEgretForma.h"
#include "layouts/Layouts.h"
#include "tables/TableSession.h"
#include "ui/FullScreen.h"
#include "ui/ProgramStart.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Egret"));
    if (!start.ready())
        return ProgramStart::NotReady;
    TableSession::addPassword(Layouts::TablePassword);
    // The program works in the data directory it was started in.
    TEgretForma window(QDir::currentPath());
    FullScreen::showMaximized(&window);
    const int code = app.exec();
    // When the window reports a failure, the exit code is 1 whatever the event loop returned.
    return window.failed() ? 1 : code;
}
