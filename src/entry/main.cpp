/*
 * Starts the Qt application, stops early when the start checks fail, and builds both windows on
 * the current directory. The paper-pencil window holds a pointer to the manual-entry window.
 */
#include "screens/TCHForma.h"
#include "screens/TIntroducereManualForma.h"
#include "ui/FullScreen.h"
#include "ui/ProgramStart.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Heron"));
    if (!start.ready())
        return ProgramStart::NotReady;
    // The program works in the data directory it was started in.
    TCHForma main(QDir::currentPath());
    TIntroducereManualForma manual(QDir::currentPath());
    main.setManualEntryWindow(&manual);
    // start() has already shown its message when it returns false.
    if (!main.start())
        return 1;
    FullScreen::showMaximized(&main);
    return app.exec();
}
