#include "TPetrelForma.h"
#include "ui/ProgramStart.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Petrel"));
    if (!start.ready())
        return ProgramStart::NotReady;
    // Two copies defining tests in one data directory could make the same test at once: the second brings the
    // first to the front instead.
    SingleInstance instance(QStringLiteral("Petrel"), QDir::currentPath());
    if (!instance.claim())
        return 0;
    TPetrelForma window(QDir::currentPath());
    instance.raiseOnRequest(&window);
    window.show();
    return app.exec();
}
