/*
 * Finds and starts a program, or opens a document, and returns a Launch status code.
 * FindProgramFile resolves a name against its own absolute directory, or else against the working
 * directory and then the application's directory. It matches the name exactly or else ignoring
 * case, preferring a runnable file without the .exe suffix. LaunchProgram runs an executable file
 * detached, with the parameters split as a command line, and hands any other file but a .exe to
 * xdg-open.
 */
#include "launch/LaunchProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

bool isRunnable(const QFileInfo& info) {
    return info.isFile() && info.isExecutable();
}

// The entry of `dir` spelled `name`, exactly or else ignoring letter case; empty when there is none.
QString entryNamed(const QDir& dir, const QString& name) {
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Hidden and system entries are listed too; when several entries differ only in case, the
    // first one listed wins.
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

QString findIn(const QDir& dir, const QString& name) {
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        // Example: "Plover.exe" finds an executable "plover" in the same directory, and falls back
        // to "Plover.exe" itself when that stem is missing or not executable.
        const QString stem = entryNamed(dir, name.chopped(4));
        if (!stem.isEmpty() && isRunnable(QFileInfo(stem)))
            return stem;
    }
    return entryNamed(dir, name);
}

QString workingPath(const QString& workingDirectory) {
    return workingDirectory.isEmpty() ? QDir::currentPath() : QDir(workingDirectory).absolutePath();
}

} // namespace

QString FindProgramFile(const QString& name, const QString& workingDirectory) {
    if (name.isEmpty())
        return {};
    QString found;
    const QFileInfo given(name);
    if (given.isAbsolute()) {
        found = findIn(given.absoluteDir(), given.fileName());
    } else {
        found = findIn(QDir(workingPath(workingDirectory)), name);
        if (found.isEmpty())
            found = findIn(QDir(QCoreApplication::applicationDirPath()), name);
    }
    return found.isEmpty() ? QString() : QFileInfo(found).absoluteFilePath();
}

int LaunchProgram(const QString& file, const QString& parameters, const QString& workingDirectory, int showMode,
                  qint64* processId) {
    // The show mode has no effect here.
    Q_UNUSED(showMode);
    if (processId)
        *processId = 0;
    const QString directory = workingPath(workingDirectory);
    // The file is looked up before the directory is checked, so a missing file is reported ahead
    // of a missing directory.
    const QString path = FindProgramFile(file, directory);
    if (path.isEmpty())
        return LaunchFileNotFound;
    if (!QFileInfo(directory).isDir())
        return LaunchPathNotFound;

    QProcess process;
    process.setWorkingDirectory(directory);
    if (isRunnable(QFileInfo(path))) {
        process.setProgram(path);
        process.setArguments(QProcess::splitCommand(parameters));
        // startDetached fills in the process id when a pointer is given; a failure to start is
        // reported as a bad format.
        return process.startDetached(processId) ? LaunchStarted : LaunchBadFormat;
    }
    // A Windows program we have no Linux build of: the shell would refuse it too.
    if (path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return LaunchBadFormat;

    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return LaunchNoAssociation;
    process.setProgram(opener);
    process.setArguments({path});
    // The document's path is the opener's only argument, the parameters are not passed on, and the
    // process id stays 0.
    return process.startDetached() ? LaunchStarted : LaunchNoAssociation;
}
