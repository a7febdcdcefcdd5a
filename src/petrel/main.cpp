#include "TPetrelForma.h"
#include "ui/ProgramStart.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Petrel"));
    if (!start.ready())
        return ProgramStart::NotReady;
    TPetrelForma window(QDir::currentPath());
    window.show();
    return app.exec();
}
