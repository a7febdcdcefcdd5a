#include "BackupJob.h"

#include "ArchiveWriter.h"
#include "BackupArchive.h"
#include "BackupFolder.h"
#include "TableCopy.h"
#include "tables/DataFileMode.h"
#include "tables/ServerArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The journal SQLite writes beside a table for a commit spanning attached files ("PilotSoferi.db-mj1A2B3C4D").
const QRegularExpression& superJournal() {
    static const QRegularExpression re(QStringLiteral("-mj[0-9A-F]+$"));
    return re;
}

// What a backup leaves out: locks, SQLite's journals and files still being written.
bool isTransient(const QString& name) {
    const QString lower = name.toLower();
    return lower.endsWith(QLatin1String(".lock")) || lower.endsWith(QLatin1String(".lck")) ||
           lower.endsWith(QLatin1String("-journal")) || lower.endsWith(QLatin1String("-wal")) ||
           lower.endsWith(QLatin1String("-shm")) || name.contains(QLatin1String(DataFileMode::PartMark)) ||
           superJournal().match(name).hasMatch();
}

struct Source {
    QString path; // relative
    QString absolute;
    bool folder = false;
};

// Everything in the data directory, folders first in each level so the archive unpacks in order. The backup folder
// itself is skipped when it lies inside the data directory: a backup never holds older backups.
QList<Source> collect(const QString& dataDir, const QString& backupFolder) {
    QList<Source> result;
    const QDir root(QFileInfo(dataDir).canonicalFilePath());
    const QString skip = QFileInfo(backupFolder).canonicalFilePath();
    QDirIterator it(root.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo fi = it.fileInfo();
        if (fi.isSymLink() || isTransient(fi.fileName()))
            continue;
        const QString rel = root.relativeFilePath(fi.absoluteFilePath());
        if (rel.contains(QLatin1String(DataFileMode::PartMark)))
            continue;
        if (fi.isDir()) {
            result.append({rel, fi.absoluteFilePath(), true});
        } else if (fi.isFile()) {
            result.append({rel, fi.absoluteFilePath(), false});
        }
    }
    if (!skip.isEmpty()) {
        const QString inside = root.relativeFilePath(skip);
        if (!inside.startsWith(QLatin1String("..")) && inside != QLatin1String("."))
            result.removeIf([&](const Source& s) { return s.path == inside || s.path.startsWith(inside + '/'); });
    }
    std::sort(result.begin(), result.end(), [](const Source& a, const Source& b) { return a.path < b.path; });
    return result;
}

struct FileStat {
    unsigned mode = 0644;
    qint64 mtime = 0;
};

FileStat statOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {static_cast<unsigned>(st.st_mode & 07777), static_cast<qint64>(st.st_mtime)};
}

// Streams `path` into the archive (exactly `size` bytes) and returns its SHA-256; empty when it could not be read
// whole. The entry's mode and time are those of `original` (a table's snapshot is only its bytes).
QByteArray addFile(ArchiveWriter& writer, const QString& path, const QString& original, const QString& name,
                   qint64 size, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.errorString();
        return {};
    }
    const FileStat st = statOf(original);
    if (!writer.beginFile(name, size, st.mode, st.mtime))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 left = size;
    while (left > 0) {
        const qint64 n = f.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0) {
            *error = QStringLiteral("fisierul s-a micsorat in timpul salvarii");
            return {};
        }
        hash.addData(QByteArrayView(buffer.constData(), n));
        if (!writer.write(buffer.constData(), n))
            return {};
        left -= n;
    }
    return hash.result().toHex();
}

// The laboratory's database on the archive server, written by the server's own dump program into `file` (its
// custom format, which pg_restore brings back). False with the reason when it could not be made.
bool dumpServer(const QString& address, const QString& file, QString* why) {
    QString program = QStandardPaths::findExecutable(QStringLiteral("pg_dump"));
    if (program.isEmpty()) {
        const QStringList installed =
            QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& version : installed)
            if (QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(version)).isExecutable())
                program = QStringLiteral("/usr/lib/postgresql/%1/bin/pg_dump").arg(version);
    }
    if (program.isEmpty()) {
        *why = QStringLiteral("programul pg_dump nu este instalat");
        return false;
    }
    QProcess dump;
    dump.setProcessChannelMode(QProcess::MergedChannels);
    dump.start(program, {QStringLiteral("--format=custom"), QStringLiteral("--file=") + file,
                         QStringLiteral("--dbname=") + address});
    if (!dump.waitForStarted() || !dump.waitForFinished(-1) || dump.exitStatus() != QProcess::NormalExit ||
        dump.exitCode() != 0) {
        *why = QString::fromLocal8Bit(dump.readAll()).trimmed();
        if (why->isEmpty())
            *why = dump.errorString();
        return false;
    }
    return true;
}

void waitIfAsked(const QString& rel) {
    const QString stopAt = qEnvironmentVariable(BackupJob::StopAtVariable);
    if (stopAt.isEmpty() || stopAt != rel)
        return;
    std::fprintf(stderr, "oprit la %s\n", qPrintable(rel));
    std::fflush(stderr);
    QThread::sleep(60);
}

// Removes what backups cut short (a killed run, a power cut) left in the folder. A backup being written holds a lock
// on its file for as long as it runs, so only a file nobody holds is removed.
void removeAbandoned(const QString& folder) {
    const QStringList parts = QDir(folder).entryList(
        {QStringLiteral("Salvare-*.tar.zst") + DataFileMode::PartMark + '*'}, QDir::Files | QDir::Hidden);
    for (const QString& name : parts) {
        const QString path = QDir(folder).filePath(name);
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QFile::remove(path);
        ::close(fd);
    }
}

bool syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString systemError(int code) {
    return qt_error_string(code);
}

} // namespace

QString BackupJob::folderProblem(const QString& backupFolder) {
    if (backupFolder.trimmed().isEmpty())
        return QStringLiteral("Nu a fost ales dosarul salvarilor.");
    const QFileInfo fi(backupFolder);
    if (!fi.exists())
        return QStringLiteral("Dosarul salvarilor %1 nu exista (stick-ul USB sau discul din retea nu este "
                              "conectat?).")
            .arg(QDir::toNativeSeparators(backupFolder));
    if (!fi.isDir())
        return QStringLiteral("%1 nu este un dosar.").arg(QDir::toNativeSeparators(backupFolder));
    if (::access(QFile::encodeName(backupFolder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("In dosarul salvarilor %1 nu se poate scrie (%2).")
            .arg(QDir::toNativeSeparators(backupFolder), systemError(errno));
    return {};
}

BackupJob::Result BackupJob::run(const QString& dataDir, const QString& backupFolder, int keep,
                                 const BackupProgress& progress) {
    QElapsedTimer clock;
    clock.start();
    Result r;
    r.message = folderProblem(backupFolder);
    if (!r.message.isEmpty())
        return r;
    if (!QFileInfo(dataDir).isDir()) {
        r.message = QStringLiteral("Directorul de date %1 nu exista.").arg(QDir::toNativeSeparators(dataDir));
        return r;
    }
    QTemporaryDir scratch;
    if (!scratch.isValid()) {
        r.message = QStringLiteral("Nu se poate crea un dosar temporar: %1").arg(scratch.errorString());
        return r;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QDir dest(backupFolder);
    const QString finalName = BackupFolder::newName(backupFolder, now);
    const QString partPath = dest.filePath(finalName + QLatin1String(DataFileMode::PartMark) +
                                           QString::number(QRandomGenerator::global()->generate(), 36));
    removeAbandoned(backupFolder);
    const int fd = ::open(QFile::encodeName(partPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    if (fd < 0) {
        r.message = QStringLiteral("Salvarea nu poate fi scrisa in %1: %2")
                        .arg(QDir::toNativeSeparators(backupFolder), systemError(errno));
        return r;
    }
    // Held until the archive has its final name, through the checks after the writing fd is closed; a new file, so
    // nobody else holds it.
    struct Lock {
        int fd;
        ~Lock() {
            if (fd >= 0)
                ::close(fd);
        }
    } lock{::open(QFile::encodeName(partPath).constData(), O_RDONLY | O_CLOEXEC)};
    if (lock.fd >= 0)
        ::flock(lock.fd, LOCK_EX | LOCK_NB);
    // From here on, whatever goes wrong takes the unfinished archive away with it.
    bool keepPart = false;
    struct RemovePart {
        const QString& path;
        const bool& keep;
        ~RemovePart() {
            if (!keep)
                QFile::remove(path);
        }
    } removePart{partPath, keepPart};
    bool fdOpen = true;
    const auto closeFd = [&] {
        if (fdOpen) {
            fdOpen = false;
            return ::close(fd) == 0;
        }
        return true;
    };
    const auto writeFailure = [&](const ArchiveWriter& w, const QString& file) {
        closeFd();
        if (w.diskFull())
            return QStringLiteral("Nu mai este loc in dosarul salvarilor %1. Salvarea nu s-a facut; salvarile mai "
                                  "vechi au ramas neatinse.")
                .arg(QDir::toNativeSeparators(backupFolder));
        return QStringLiteral("Salvarea nu poate fi scrisa in %1 (la fisierul %2): %3")
            .arg(QDir::toNativeSeparators(backupFolder), file, w.error());
    };

    BackupManifest& manifest = r.manifest;
    manifest.created = now;
    manifest.sourceDir = QDir(dataDir).absolutePath();
    // The tables first, all of one moment, into the temporary folder; the archive then takes those copies.
    QHash<QString, QString> copies;
    QList<TableCopy::Pair> tables;
    const auto addTables = [&](const QList<Source>& listed) {
        QList<TableCopy::Pair> added;
        for (const Source& s : listed) {
            if (!s.folder && !copies.contains(s.path) && TableCopy::isTableName(s.path) &&
                TableCopy::looksLikeDatabase(s.absolute)) {
                const QString copy = QDir(scratch.path()).filePath(QString::number(tables.size() + added.size()));
                added.append({s.absolute, copy});
                copies.insert(s.path, copy);
            }
        }
        tables.append(added);
        return added;
    };
    QString failed;
    QString error;
    const QDir root(dataDir);
    int total = 0;
    const auto snapshot = [&](const QList<TableCopy::Pair>& these, int doneBefore) {
        if (these.isEmpty() || TableCopy::snapshotTogether(
                                   these,
                                   [&](int done, const QString& file) {
                                       if (progress)
                                           progress(doneBefore + done, total, root.relativeFilePath(file));
                                   },
                                   &failed, &error))
            return true;
        r.message = failed.isEmpty()
                        ? QStringLiteral("Tabelele nu pot fi copiate: %1").arg(error)
                        : QStringLiteral("Tabela %1 nu poate fi copiata: %2").arg(root.relativeFilePath(failed), error);
        return false;
    };
    const QList<TableCopy::Pair> atOnce = addTables(collect(dataDir, backupFolder));
    total = static_cast<int>(2 * atOnce.size());
    if (!snapshot(atOnce, 0)) {
        closeFd();
        return r;
    }
    // The rest is listed only after the tables' moment: a file a program finished before it marked its work done in
    // a table (a test's trial file) is then in the backup whenever the mark is. A table that appeared meanwhile gets
    // a snapshot of its own.
    const QList<Source> sources = collect(dataDir, backupFolder);
    const QList<TableCopy::Pair> latecomers = addTables(sources);
    total = static_cast<int>(tables.size() + sources.size());
    if (!snapshot(latecomers, static_cast<int>(atOnce.size()))) {
        closeFd();
        return r;
    }
    {
        ArchiveWriter writer(fd);
        int done = static_cast<int>(tables.size());
        for (const Source& s : sources) {
            if (progress)
                progress(done, total, s.path);
            ++done;
            if (s.folder) {
                const FileStat st = statOf(s.absolute);
                manifest.folders.append(s.path);
                if (!writer.addFolder(s.path, st.mode, st.mtime)) {
                    r.message = writeFailure(writer, s.path);
                    return r;
                }
                continue;
            }
            if (s.path == QLatin1String(BackupManifest::EntryName) || s.path == QLatin1String(BackupJob::ServerDumpName))
                continue; // the name is the manifest's own, or the server's dump's
            waitIfAsked(s.path);
            BackupManifest::File f;
            f.path = s.path;
            f.table = copies.contains(s.path);
            if (!f.table && !QFileInfo::exists(s.absolute))
                continue; // gone since the folder was listed: another program's passing file
            const QString read = f.table ? copies.value(s.path) : s.absolute;
            if (f.table) {
                // Only counted here: the check of the written archive runs integrity_check on these same bytes.
                const TableCopy::Check c = TableCopy::check(read, TableCopy::Integrity::Skip);
                if (!c.ok) {
                    closeFd();
                    r.message = QStringLiteral("Tabela %1 este deteriorata: %2").arg(s.path, c.problem);
                    return r;
                }
                f.tables = c.tables;
            }
            f.size = QFileInfo(read).size();
            f.sha256 = addFile(writer, read, s.absolute, s.path, f.size, &error);
            if (f.table)
                QFile::remove(read);
            if (f.sha256.isEmpty()) {
                if (error.isEmpty()) {
                    r.message = writeFailure(writer, s.path);
                } else {
                    closeFd();
                    r.message = QStringLiteral("Fisierul %1 nu poate fi citit: %2").arg(s.path, error);
                }
                return r;
            }
            manifest.files.append(f);
        }
        // A laboratory whose archive is on a server: the server's database goes in too, as its own dump.
        if (const QString server = ServerArchive::address(dataDir); !server.isEmpty()) {
            if (progress)
                progress(done, total, QString::fromLatin1(ServerDumpName));
            const QString dump = QDir(scratch.path()).filePath(QStringLiteral("server.dump"));
            QString why;
            if (!dumpServer(server, dump, &why)) {
                closeFd();
                r.message = QStringLiteral("Arhiva de pe server nu poate fi salvata: %1").arg(why);
                return r;
            }
            BackupManifest::File f;
            f.path = QString::fromLatin1(ServerDumpName);
            f.size = QFileInfo(dump).size();
            f.sha256 = addFile(writer, dump, dump, f.path, f.size, &error);
            QFile::remove(dump);
            if (f.sha256.isEmpty()) {
                r.message = writeFailure(writer, f.path);
                return r;
            }
            manifest.files.append(f);
        }
        const QByteArray json = manifest.toJson();
        if (!writer.beginFile(QString::fromLatin1(BackupManifest::EntryName), json.size(), 0640,
                              now.toSecsSinceEpoch()) ||
            !writer.write(json.constData(), json.size()) || !writer.close()) {
            r.message = writeFailure(writer, QString::fromLatin1(BackupManifest::EntryName));
            return r;
        }
    }
    // On disk before it is checked and named: a crash after the rename must not find a shorter file.
    if (::fsync(fd) != 0) {
        const int code = errno;
        closeFd();
        r.message = code == ENOSPC || code == EDQUOT
                        ? QStringLiteral("Nu mai este loc in dosarul salvarilor %1. Salvarea nu s-a facut; salvarile "
                                         "mai vechi au ramas neatinse.")
                              .arg(QDir::toNativeSeparators(backupFolder))
                        : QStringLiteral("Salvarea nu poate fi scrisa pe disc: %1").arg(systemError(code));
        return r;
    }
    if (!closeFd()) {
        r.message = QStringLiteral("Salvarea nu poate fi scrisa pe disc: %1").arg(systemError(errno));
        return r;
    }

    const BackupArchive::Outcome check = BackupArchive::read(partPath, QString(), [&](int, int, const QString& file) {
        if (progress)
            progress(total, total, QStringLiteral("verificare: %1").arg(file));
    });
    if (!check.ok) {
        r.message = QStringLiteral("Salvarea scrisa nu trece verificarea (%1: %2); nu a fost pastrata.")
                        .arg(check.failedFile, check.reason);
        return r;
    }

    const QString finalPath = dest.filePath(finalName);
    if (QFileInfo::exists(finalPath) ||
        ::rename(QFile::encodeName(partPath).constData(), QFile::encodeName(finalPath).constData()) != 0) {
        r.message = QStringLiteral("Salvarea nu poate primi numele %1: %2").arg(finalName, systemError(errno));
        return r;
    }
    keepPart = true;
    syncFolder(backupFolder);

    r.ok = true;
    r.archivePath = finalPath;
    r.archiveSize = QFileInfo(finalPath).size();
    r.files = static_cast<int>(manifest.files.size());
    r.pruned = BackupFolder::prune(backupFolder, keep);
    r.elapsedMs = clock.elapsed();
    return r;
}
