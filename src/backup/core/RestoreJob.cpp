/*
 * Restores a backup archive into a data directory without leaving it half changed. run checks the
 * archive and the target, then unpacks and verifies the whole archive into a staging folder on the
 * target's own disk before touching the target. When the target already holds anything, replace
 * must be set, a safety backup of it is taken into another folder through BackupJob::run, the old
 * entries are renamed into a holding folder and the staged ones renamed in. If that last move
 * fails, the old entries are moved back. Scope guards remove the work folders on every return.
 */
#include "RestoreJob.h"

#include "BackupArchive.h"
#include "BackupJob.h"
#include "tables/DataFileMode.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A work folder on the target's own disk, so that putting things in place is only renaming: inside the target when
// it exists (it may be the root of a mounted disk), else beside it. Its hidden ".part-" name keeps it out of backups
// and out of the names moved.
QString workFolder(const QString& target, const char* what) {
    // For an existing target "/data/lab" this gives "/data/lab/.restaurare" plus the mark, `what`
    // and a random base-36 number; for a missing one, "/data/.lab" plus the same, beside it.
    const QFileInfo fi(target);
    const QString name =
        QStringLiteral(".%1%2%3%4")
            .arg(fi.exists() ? QStringLiteral("restaurare") : fi.fileName(), QLatin1String(DataFileMode::PartMark),
                 QLatin1String(what), QString::number(QRandomGenerator::global()->generate(), 36));
    // The parent must exist for the folder to be made there, which run ensures before calling
    // this.
    return (fi.exists() ? fi.absoluteFilePath() : fi.absolutePath()) + QLatin1Char('/') + name;
}

bool moveEntry(const QString& from, const QString& to) {
    // rename only works within one file system, which is why the work folders sit on the target's
    // disk.
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Moves every name from one folder into another; on a failure puts back what moved and returns false.
bool moveAll(const QStringList& names, const QString& fromDir, const QString& toDir) {
    QStringList moved;
    for (const QString& n : names) {
        // On the first failure the names already moved go back in the order they came; those moves
        // back are not checked.
        if (!moveEntry(fromDir + QLatin1Char('/') + n, toDir + QLatin1Char('/') + n)) {
            for (const QString& m : moved)
                moveEntry(toDir + QLatin1Char('/') + m, fromDir + QLatin1Char('/') + m);
            return false;
        }
        moved.append(n);
    }
    return true;
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool isInside(const QString& path, const QString& dir) {
    // Canonical paths resolve links and need the path to exist, so a missing path or folder counts
    // as not inside.
    const QString p = QFileInfo(path).canonicalFilePath();
    const QString d = QFileInfo(dir).canonicalFilePath();
    return !p.isEmpty() && !d.isEmpty() && (p == d || p.startsWith(d + QLatin1Char('/')));
}

} // namespace

// One line per table file with its summed row count, in the manifest's order.
QStringList RestoreJob::Result::rowLines() const {
    QStringList lines;
    for (const BackupManifest::File& f : manifest.files)
        if (f.table)
            lines.append(QStringLiteral("%1: %2 randuri").arg(f.path).arg(f.rows()));
    return lines;
}

QStringList RestoreJob::contentsOf(const QString& dir) {
    // Hidden and system entries count too; for a folder that does not exist the list is empty, so
    // a missing target is treated like an empty one.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

RestoreJob::Result RestoreJob::run(const QString& archivePath, const QString& targetDir, bool replace,
                                   const QString& safetyFolder, const BackupProgress& progress) {
    QElapsedTimer clock;
    clock.start();
    Result r;
    // Made absolute because the target may not exist yet and its parent is needed below.
    const QString target = QFileInfo(targetDir).absoluteFilePath();
    if (!QFileInfo(archivePath).isFile()) {
        r.message = QStringLiteral("Salvarea %1 nu exista.").arg(QDir::toNativeSeparators(archivePath));
        return r;
    }
    if (QFileInfo::exists(target) && !QFileInfo(target).isDir()) {
        r.message = QStringLiteral("%1 nu este un director.").arg(QDir::toNativeSeparators(target));
        return r;
    }
    // An empty target takes the staged files directly, with no confirmation and no safety backup.
    r.existing = contentsOf(target);
    if (!r.existing.isEmpty()) {
        if (!replace) {
            r.needsConfirmation = true;
            // At most 12 names are shown; with 15 entries the message names 12 and adds " si inca
            // 3".
            const QStringList shown = r.existing.mid(0, 12);
            r.message = QStringLiteral("Directorul %1 nu este gol; restaurarea ar inlocui: %2%3.")
                            .arg(QDir::toNativeSeparators(target), shown.join(QStringLiteral(", ")),
                                 r.existing.size() > shown.size()
                                     ? QStringLiteral(" si inca %1").arg(r.existing.size() - shown.size())
                                     : QString());
            return r;
        }
        // The safety folder is checked before any work, so a bad one stops the restore with the
        // target untouched.
        if (const QString problem = BackupJob::folderProblem(safetyFolder); !problem.isEmpty()) {
            r.message = QStringLiteral("Inainte de a inlocui directorul %1 trebuie facuta o salvare a lui. %2")
                            .arg(QDir::toNativeSeparators(target), problem);
            return r;
        }
        // A safety backup inside the target would be moved into the holding folder with the old
        // contents and deleted with it.
        if (isInside(safetyFolder, target)) {
            r.message = QStringLiteral("Dosarul salvarilor %1 se afla in directorul care ar fi inlocuit.")
                            .arg(QDir::toNativeSeparators(safetyFolder));
            return r;
        }
    }
    // The staging folder may lie beside the target, so its parent has to exist first.
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        r.message = QStringLiteral("Directorul %1 nu poate fi creat.")
                        .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
        return r;
    }

    const QString staging = workFolder(target, "");
    // mkdir fails on an existing name, so the random suffix keeps two restores from sharing a
    // folder.
    if (::mkdir(QFile::encodeName(staging).constData(), 0700) != 0) {
        r.message = QStringLiteral("In directorul %1 nu se poate scrie: %2")
                        .arg(QDir::toNativeSeparators(target), qt_error_string(errno));
        return r;
    }
    // Removes the whole staging folder on every return; after a successful move it is already
    // empty.
    struct RemoveFolder {
        QString path;
        ~RemoveFolder() {
            if (!path.isEmpty())
                QDir(path).removeRecursively();
        }
    } removeStaging{staging};

    // Unpacks into staging and checks every file against the manifest; the target is not touched
    // by this.
    const BackupArchive::Outcome read = BackupArchive::read(archivePath, staging, progress);
    r.manifest = read.manifest;
    if (!read.ok) {
        r.failedFile = read.failedFile;
        r.message =
            QStringLiteral("Salvarea %1 este deteriorata si nu a fost restaurata: %2 - %3. Directorul %4 a "
                           "ramas neschimbat.")
                .arg(QFileInfo(archivePath).fileName(), read.failedFile, read.reason, QDir::toNativeSeparators(target));
        return r;
    }

    // A new data directory, made only now that there is something whole to put in it, gets the access data
    // directories have: its owner and group only.
    if (!QFileInfo::exists(target) && !DataFileMode::makeDirectory(target, 0750)) {
        r.message = QStringLiteral("Directorul %1 nu poate fi creat.").arg(QDir::toNativeSeparators(target));
        return r;
    }

    // Empty until the old contents are in the holding folder; then success deletes them with it,
    // and a move back clears it so nothing is lost.
    RemoveFolder removeHolding;
    if (!r.existing.isEmpty()) {
        // INT_MAX as the count kept means the safety backup prunes none of the older backups in
        // that folder.
        const BackupJob::Result safety = BackupJob::run(target, safetyFolder, INT_MAX);
        if (!safety.ok) {
            r.message = QStringLiteral("Salvarea directorului %1 inainte de restaurare nu s-a putut face, asa ca "
                                       "nu a fost inlocuit. %2")
                            .arg(QDir::toNativeSeparators(target), safety.message);
            return r;
        }
        r.safetyBackup = safety.archivePath;
        const QString holding = workFolder(target, "vechi-");
        // A failed moveAll has already moved back what it moved, so the holding folder is empty
        // and rmdir can remove it.
        if (::mkdir(QFile::encodeName(holding).constData(), 0700) != 0 || !moveAll(r.existing, target, holding)) {
            QDir().rmdir(holding);
            r.message = QStringLiteral("Fisierele din %1 nu pot fi mutate: %2")
                            .arg(QDir::toNativeSeparators(target), qt_error_string(errno));
            return r;
        }
        removeHolding.path = holding;
        if (!moveAll(contentsOf(staging), staging, target)) {
            // Kept before the moves back below, which could change errno.
            const int code = errno;
            moveAll(r.existing, holding, target);
            removeHolding.path.clear();
            QDir().rmdir(holding);
            r.message = QStringLiteral("Salvarea nu poate fi pusa in %1: %2")
                            .arg(QDir::toNativeSeparators(target), qt_error_string(code));
            return r;
        }
    } else if (!moveAll(contentsOf(staging), staging, target)) {
        r.message = QStringLiteral("Salvarea nu poate fi pusa in %1: %2")
                        .arg(QDir::toNativeSeparators(target), qt_error_string(errno));
        return r;
    }
    // Syncs the target folder so the renames reach the disk; a failure here does not change the
    // result.
    syncFolder(target);
    r.ok = true;
    r.elapsedMs = clock.elapsed();
    return r;
}
