/*
 * Entry point of the backup program. A first argument starting with "--" runs a console command
 * under QCoreApplication: backup, list or restore. Each command prints progress and results and
 * returns 0 on success, 1 on failure or 2 for bad usage. Any other start opens the window under
 * QApplication, after ProgramStart reports ready and SingleInstance claims the current directory.
 */
#include "TOrioleForma.h"
#include "core/BackupFolder.h"
#include "core/BackupJob.h"
#include "core/RestoreJob.h"
#include "domain/DataDirSettings.h"
#include "ui/ProgramStart.h"
#include "ui/SingleInstance.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

void say(FILE* to, const QString& text) {
    std::fprintf(to, "%s\n", text.toLocal8Bit().constData());
    std::fflush(to);
}

// With a positive total it shows done+1 for the file being started; for example done 2 of 5 prints
// "[3/5] file". Once done reaches total it shows total/total. A total of 0 or less prints the file
// without a count.
void lineProgress(int done, int total, const QString& file) {
    if (total > 0 && done >= total)
        say(stdout, QStringLiteral("[%1/%2] %3").arg(total).arg(total).arg(file));
    else if (total > 0)
        say(stdout, QStringLiteral("[%1/%2] %3").arg(done + 1).arg(total).arg(file));
    else
        say(stdout, QStringLiteral("[citire] %1").arg(file));
}

int usage() {
    say(stderr, QStringLiteral("Folosire:\n"
                               "  Oriole                              fereastra de salvare si restaurare\n"
                               "  Oriole --backup DOSAR               salveaza directorul curent in DOSAR\n"
                               "  Oriole --list DOSAR                 arata salvarile din DOSAR\n"
                               "  Oriole --restore ARHIVA DIRECTOR [--replace]\n"
                               "                                      restaureaza ARHIVA in DIRECTOR (gol sau nou;\n"
                               "                                      cu --replace inlocuieste continutul, dupa o\n"
                               "                                      salvare a lui langa ARHIVA)"));
    return 2;
}

int backup(const QString& dest) {
    const QString dir = QDir::currentPath();
    // Backs up the current directory, keeping as many backups as that directory's settings give.
    // Deleted old backups are reported after the summary.
    const BackupJob::Result r = BackupJob::run(dir, dest, DataDirSettings(dir).backupsKept(), lineProgress);
    if (!r.ok) {
        say(stderr, r.message);
        return 1;
    }
    say(stdout, QStringLiteral("Salvare verificata: %1 (%2 octeti, %3 fisiere, %4 ms)")
                    .arg(r.archivePath)
                    .arg(r.archiveSize)
                    .arg(r.files)
                    .arg(r.elapsedMs));
    for (const QString& p : r.pruned)
        say(stdout, QStringLiteral("Salvare veche stearsa: %1").arg(p));
    return 0;
}

int list(const QString& dest) {
    // A folder problem stops the listing only when dest is not an existing directory; an existing
    // folder is listed even with a problem.
    if (const QString problem = BackupJob::folderProblem(dest); !problem.isEmpty() && !QFileInfo(dest).isDir()) {
        say(stderr, problem);
        return 1;
    }
    for (const BackupFolder::Entry& e : BackupFolder::list(dest))
        say(stdout, QStringLiteral("%1  %2  %3")
                        .arg(e.taken.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                        .arg(e.size, 12)
                        .arg(e.path));
    return 0;
}

int restore(const QString& archive, const QString& target, bool replace) {
    const RestoreJob::Result r =
        RestoreJob::run(archive, target, replace, QFileInfo(archive).absolutePath(), lineProgress);
    if (!r.ok) {
        say(stderr, r.message);
        // needsConfirmation means the target held files and --replace was not given, so nothing
        // was changed.
        if (r.needsConfirmation)
            say(stderr, QStringLiteral("Folositi --replace pentru a-l inlocui (dupa o salvare a lui)."));
        return 1;
    }
    if (!r.safetyBackup.isEmpty())
        say(stdout, QStringLiteral("Continutul vechi a fost salvat in %1").arg(r.safetyBackup));
    for (const QString& line : r.rowLines())
        say(stdout, line);
    say(stdout, QStringLiteral("Restaurare verificata: %1 fisiere in %2 (%3 ms)")
                    .arg(r.manifest.files.size())
                    .arg(target)
                    .arg(r.elapsedMs));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // Any first argument beginning with "--" takes the console path, so an unknown one ends in
    // usage (exit 2) rather than opening the window.
    if (argc > 1 && std::strncmp(argv[1], "--", 2) == 0) {
        // The command line serves cron and scripts: no window, no display needed.
        QCoreApplication app(argc, argv);
        const QStringList args = QCoreApplication::arguments().mid(1);
        if (args.size() == 2 && args[0] == QLatin1String("--backup"))
            return backup(args[1]);
        if (args.size() == 2 && args[0] == QLatin1String("--list"))
            return list(args[1]);
        // --replace is accepted only as the fourth argument, and replace is true exactly when it
        // is present.
        if ((args.size() == 3 || (args.size() == 4 && args[3] == QLatin1String("--replace"))) &&
            args[0] == QLatin1String("--restore"))
            return restore(args[1], args[2], args.size() == 4);
        return usage();
    }

    QApplication app(argc, argv);
    const ProgramStart start(app, QStringLiteral("Oriole"));
    if (!start.ready())
        return ProgramStart::NotReady;
    SingleInstance instance(QStringLiteral("Oriole"), QDir::currentPath());
    // When the claim fails, the program ends with 0 without showing a window.
    if (!instance.claim())
        return 0;
    TOrioleForma window(QDir::currentPath());
    instance.raiseOnRequest(&window);
    window.show();
    return app.exec();
}
