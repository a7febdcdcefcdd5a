// Oriole's backup and restore of a large data directory (ArchiveFixture.h: 100,000 examinations of 30,000
// subjects): the backup with its check (every table copied through SQLite's online backup, compressed, synced, read
// back, hashed, integrity_check and row counts), then the restore of that archive into a new directory (unpacked,
// checked whole, put in place). The fixture is only read. Prints the sizes and times of each run.
//
//     bench_backup [--runs N]      N backups and restores (1 without it)
//
// Release build, the shared 2-core machine, the 100,000-examination fixture (278.3 MB, 128 files, 2,640,265 rows),
// archive 61.7 MB (zstd, 22% of the directory), 278.3 MB restored:
//
//                                           backup with its check    restore with its check
//     first version, load 1.4-2.4           12.4 s, 12.5 s           5.2 s, 5.4 s
//     tables copied as of one moment,       18.3 s, 18.4 s           7.4 s, 7.5 s
//       load 3.4
//     the same, rows counted without a      13.0 s, 14.2 s           7.4 s, 7.6 s
//       second integrity_check before the
//       archive's own, zstd on two
//       threads, load 3.5
//
// The check inside the backup reads the archive back as the restore does (without writing the other files), so it
// takes at most the restore's time of the backup's.

#include "ArchiveFixture.h"
#include "BenchSupport.h"
#include "core/BackupJob.h"
#include "core/RestoreJob.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

qint64 folderSize(const QString& dir) {
    qint64 n = 0;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        n += it.fileInfo().size();
    }
    return n;
}

double mb(qint64 bytes) {
    return bytes / 1048576.0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = BenchSupport::runsArgument(argc, argv, 1);
    const ArchiveFixture::Archive archive = ArchiveFixture::ready();
    const qint64 source = folderSize(archive.dir);
    std::printf("data directory: %s, %.1f MB\n", qPrintable(archive.dir), mb(source));
    int failures = 0;
    for (int run = 1; run <= runs; ++run) {
        QTemporaryDir dest;
        const BackupJob::Result b = BackupJob::run(archive.dir, dest.path(), 10);
        if (!b.ok) {
            std::printf("backup failed: %s\n", qPrintable(b.message));
            return 1;
        }
        qint64 rows = 0;
        for (const BackupManifest::File& f : b.manifest.files)
            rows += f.rows();
        std::printf("run %d: backup with its check %.2f s, %d files, %lld rows, archive %.1f MB (%.0f%% of the "
                    "directory)\n",
                    run, b.elapsedMs / 1000.0, b.files, static_cast<long long>(rows), mb(b.archiveSize),
                    100.0 * b.archiveSize / qMax<qint64>(source, 1));
        QTemporaryDir out;
        const RestoreJob::Result r = RestoreJob::run(b.archivePath, out.filePath("date"), false);
        if (!r.ok) {
            std::printf("restore failed: %s\n", qPrintable(r.message));
            return 1;
        }
        const qint64 restored = folderSize(out.filePath("date"));
        std::printf("run %d: restore with its check %.2f s, %.1f MB restored\n", run, r.elapsedMs / 1000.0,
                    mb(restored));
        if (r.manifest.files.size() != b.manifest.files.size())
            ++failures;
    }
    return failures == 0 ? 0 : 1;
}
