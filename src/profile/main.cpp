#include "TEgretForma.h"
#include "layouts/Layouts.h"
#include "tables/TableSession.h"
#include "ui/FullScreen.h"
#include "ui/RomanianLocale.h"
#include "ui/TerminationHandler.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Egret"));
    RomanianLocale::install(app); // Romanian dates, numbers and Qt dialogs, whatever the machine speaks
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TerminationHandler termination; // a logout ends it as TERMINARE does
    TableSession::addPassword(Layouts::TablePassword);
    // The program works in the data directory it was started in.
    TEgretForma window(QDir::currentPath());
    FullScreen::showMaximized(&window);
    const int code = app.exec();
    return window.failed() ? 1 : code;
}
