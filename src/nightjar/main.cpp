#include "TNightjarForma.h"
#include "layouts/Layouts.h"
#include "tables/TableSession.h"
#include "ui/ProgramStart.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Nightjar"));
    if (!start.ready())
        return ProgramStart::NotReady;
    // A group of examinations is looked up in the archive, a protected table.
    TableSession::addPassword(Layouts::TablePassword);
    SingleInstance instance(QStringLiteral("Nightjar"), QDir::currentPath());
    if (!instance.claim())
        return 0;
    // The program works in the data directory it was started in.
    TNightjarForma window(QDir::currentPath());
    instance.raiseOnRequest(&window);
    window.show();
    return app.exec();
}
