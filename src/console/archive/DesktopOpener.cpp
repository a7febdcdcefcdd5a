#include "DesktopOpener.h"

#include "launch/LaunchProgram.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>

DesktopOpener* DesktopOpener::instance() {
    static QPointer<DesktopOpener> self;
    if (!self)
        self = new DesktopOpener(QCoreApplication::instance());
    return self;
}

int DesktopOpener::open(const QString& path, std::function<void()> failed) {
    if (!QFileInfo(path).isFile())
        return LaunchFileNotFound;
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return LaunchNoAssociation;
    auto* process = new QProcess(instance());
    process->setWorkingDirectory(QFileInfo(path).absolutePath());
    // Without a desktop session xdg-open runs the application itself, which may outlive this program: it must not
    // die writing into a pipe nobody reads.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, process,
            [process, failed = std::move(failed)](int exitCode, QProcess::ExitStatus status) {
                process->deleteLater();
                if (status != QProcess::NormalExit || exitCode != 0)
                    failed();
            });
    process->start(xdgOpen, {path});
    if (!process->waitForStarted()) {
        delete process;
        return LaunchNoAssociation;
    }
    return LaunchStarted;
}

int DesktopOpener::running() {
    int count = 0;
    for (const QProcess* p : instance()->findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        count += p->state() != QProcess::NotRunning;
    return count;
}

// A run still going when the program ends is an application xdg-open waits for: stopping xdg-open leaves that
// application open, and the user is told nothing while the program closes.
DesktopOpener::~DesktopOpener() {
    for (QProcess* p : findChildren<QProcess*>(Qt::FindDirectChildrenOnly))
        QObject::disconnect(p, &QProcess::finished, nullptr, nullptr);
}
