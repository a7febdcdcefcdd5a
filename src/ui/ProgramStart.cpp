#include "ProgramStart.h"

#include "Messages.h"
#include "RomanianLocale.h"
#include "layouts/DataDirSchema.h"
#include "layouts/ResultOutbox.h"
#include "layouts/StationErasures.h"
#include "tables/DatabaseError.h"

#include <QApplication>
#include <QDir>
#include <QProgressDialog>
#include <QStyleFactory>

#include <memory>

ProgramStart::ProgramStart(QApplication& app, const QString& name) {
    QApplication::setApplicationName(name);
    RomanianLocale::install(app);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    ready_ = upgradeDataDir(QDir::currentPath());
}

bool ProgramStart::upgradeDataDir(const QString& dir) {
    // Large tables take seconds to index: past half a second the psychologist sees how far it is.
    std::unique_ptr<QProgressDialog> progress;
    const auto report = [&progress](int done, int total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(
                QStringLiteral("Tabelele din directorul de date se aduc la zi..."), QString(), 0, total);
            progress->setWindowTitle(QApplication::applicationName());
            progress->setMinimumDuration(500);
            progress->setAutoClose(false);
        }
        progress->setValue(done);
    };
    const DataDirSchema::Outcome outcome = DataDirSchema::upgrade(dir, report);
    progress.reset();
    if (outcome.serverUnreachable) {
        qWarning("%s", qPrintable(outcome.reason));
        messages().error(DataDirSchema::failureText(outcome));
        return false;
    }
    if (!outcome.ok)
        messages().warning(DataDirSchema::failureText(outcome));
    // A person deleted at another station leaves nothing here either; that goes before the waiting results, so a
    // deleted person's results kept here never come back with their delivery.
    try {
        StationErasures::apply(dir);
    } catch (const DatabaseError& e) {
        qWarning("the deletions of other stations are not applied: %s", qPrintable(e.text()));
    }
    // Results a test kept on this station while the server was away go to the archive first.
    const ResultOutbox::Delivery delivery = ResultOutbox::deliver(dir);
    if (delivery.any())
        messages().information(delivery.text());
    return true;
}
