#include "screens/TCHForma.h"
#include "screens/TIntroducereManualForma.h"
#include "ui/FullScreen.h"
#include "ui/RomanianLocale.h"
#include "ui/TerminationHandler.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Heron"));
    RomanianLocale::install(app); // Romanian dates, numbers and Qt dialogs, whatever the machine speaks
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    TerminationHandler termination; // a logout ends it as TERMINARE does
    // The program works in the data directory it was started in.
    TCHForma main(QDir::currentPath());
    TIntroducereManualForma manual(QDir::currentPath());
    main.setManualEntryWindow(&manual);
    if (!main.start())
        return 1;
    FullScreen::showMaximized(&main);
    return app.exec();
}
