/*
 * Reads a backup archive with libarchive and checks it against its own manifest. read walks the
 * entries once: it hashes each file's bytes and records its size in a map keyed by path, and it
 * writes files out either into the caller's folder or, for tables only, into a scratch folder.
 * After the walk it compares that map with the manifest in both directions, puts each table
 * through TableCopy::check and matches its row counts, and looks for each listed folder. The first
 * mismatch returns an Outcome built by refused, naming the file and a reason.
 */
#include "BackupArchive.h"

#include "TableCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace BackupArchive {

namespace {

struct FreeReader {
    void operator()(archive* a) const { archive_read_free(a); }
};
using Reader = std::unique_ptr<archive, FreeReader>;

// Any compression filter is accepted but only the tar format. A null reader means the file could
// not be opened; it is read in 64 KiB blocks.
Reader openReader(const QString& path) {
    Reader a(archive_read_new());
    archive_read_support_filter_all(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), QFile::encodeName(path).constData(), 1 << 16) != ARCHIVE_OK)
        return nullptr;
    return a;
}

// The UTF-8 name is used when the entry carries one; otherwise the raw name is decoded in the
// local 8-bit encoding.
QString entryPath(archive_entry* e) {
    const char* utf8 = archive_entry_pathname_utf8(e);
    return utf8 ? QString::fromUtf8(utf8) : QString::fromLocal8Bit(archive_entry_pathname(e));
}

QString readerError(archive* a) {
    const char* text = archive_error_string(a);
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("arhiva nu poate fi citita");
}

Outcome refused(const QString& file, const QString& reason) {
    Outcome o;
    o.failedFile = file;
    o.reason = reason;
    return o;
}

// Loops over partial writes and retries after EINTR. A write of zero bytes counts as a failure so
// the loop cannot spin forever.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

struct Seen {
    QByteArray sha256;
    qint64 size = 0;
    QString unpackedAt; // tables only: where the copy to check lies
};

} // namespace

// Rejects empty or absolute paths, backslashes, and any "." or ".." component: "tabele/x.db"
// passes, while "tabele/../x" and "/x" are refused. Empty components are skipped, so "a//b"
// passes.
bool isSafePath(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return false;
    for (const QString& p : parts)
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return false;
    return true;
}

// Every other entry is skipped until the first one with the manifest's name. A read error, or an
// archive without that entry, gives nothing.
std::optional<BackupManifest> manifestOf(const QString& archivePath) {
    const Reader a = openReader(archivePath);
    if (!a)
        return std::nullopt;
    archive_entry* e = nullptr;
    while (archive_read_next_header(a.get(), &e) == ARCHIVE_OK) {
        if (entryPath(e) != QLatin1String(BackupManifest::EntryName)) {
            archive_read_data_skip(a.get());
            continue;
        }
        QByteArray json;
        char buffer[1 << 16];
        la_ssize_t n = 0;
        while ((n = archive_read_data(a.get(), buffer, sizeof buffer)) > 0)
            json.append(buffer, n);
        if (n < 0)
            return std::nullopt;
        return BackupManifest::fromJson(json);
    }
    return std::nullopt;
}

Outcome read(const QString& archivePath, const QString& extractTo, const BackupProgress& progress) {
    const Reader a = openReader(archivePath);
    if (!a)
        return refused(QFileInfo(archivePath).fileName(), QStringLiteral("arhiva nu poate fi deschisa"));
    // The scratch folder is always made but used only without extractTo; QTemporaryDir deletes it
    // and its contents on each return.
    QTemporaryDir scratch;
    if (extractTo.isEmpty() && !scratch.isValid())
        return refused(QString(), QStringLiteral("nu se poate crea un dosar temporar"));
    const QDir out(extractTo.isEmpty() ? scratch.path() : extractTo);

    QHash<QString, Seen> seen;
    QSet<QString> folders;
    std::optional<BackupManifest> manifest;
    std::vector<char> buffer(1 << 20);
    archive_entry* e = nullptr;
    int count = 0;
    for (;;) {
        const int rc = archive_read_next_header(a.get(), &e);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc != ARCHIVE_OK)
            return refused(QFileInfo(archivePath).fileName(), readerError(a.get()));
        const QString path = entryPath(e);
        // A repeated path is refused, so a later entry cannot replace bytes that were already
        // hashed.
        if (!isSafePath(path) || seen.contains(path))
            return refused(path, QStringLiteral("nume nepermis in arhiva"));
        const auto type = archive_entry_filetype(e);
        // Only permission bits are kept. Folders get owner rwx added so the files that follow can
        // be written into them.
        const unsigned mode = archive_entry_perm(e) & 0777;
        if (type == AE_IFDIR) {
            const QString clean = QDir::cleanPath(path);
            folders.insert(clean);
            if (!extractTo.isEmpty()) {
                if (!out.mkpath(clean) || ::chmod(QFile::encodeName(out.filePath(clean)).constData(), mode | 0700))
                    return refused(clean, QStringLiteral("dosarul nu poate fi creat"));
            }
            continue;
        }
        if (type != AE_IFREG)
            return refused(path, QStringLiteral("intrare care nu este fisier"));
        // The total is passed as 0 during the walk because the file count is known only from the
        // manifest.
        if (progress)
            progress(count, 0, path);
        ++count;

        const bool isManifest = path == QLatin1String(BackupManifest::EntryName);
        // The manifest is only kept in memory; other files are written out with extractTo, and
        // only tables are written out without it.
        const bool unpack = !isManifest && (!extractTo.isEmpty() || TableCopy::isTableName(path));
        // Without extractTo the scratch copy is named by its counter, so the third file lands as
        // "3" and the archive's name is not used for it.
        const QString target = out.filePath(extractTo.isEmpty() ? QString::number(count) : path);
        int fd = -1;
        if (unpack) {
            if (!out.mkpath(QFileInfo(path).path()))
                return refused(path, QStringLiteral("dosarul nu poate fi creat"));
            // O_EXCL makes the open fail if the file already exists, instead of writing over it.
            fd = ::open(QFile::encodeName(target).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0)
                return refused(path, QStringLiteral("fisierul nu poate fi scris: %1").arg(qt_error_string(errno)));
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QByteArray kept;
        qint64 size = 0;
        bool written = true;
        la_ssize_t n = 0;
        // Every byte is hashed and counted, including bytes that are not written out.
        while ((n = archive_read_data(a.get(), buffer.data(), buffer.size())) > 0) {
            hash.addData(QByteArrayView(buffer.data(), n));
            size += n;
            if (isManifest)
                kept.append(buffer.data(), n);
            if (fd >= 0 && written)
                written = writeAll(fd, buffer.data(), static_cast<size_t>(n));
        }
        if (fd >= 0) {
            // Owner read/write is added, and fsync runs before close so the copy is on disk before
            // TableCopy::check reads it. The file is closed even after a failed write.
            written = written && ::fchmod(fd, mode | 0600) == 0 && ::fsync(fd) == 0;
            written = ::close(fd) == 0 && written;
        }
        if (n < 0)
            return refused(path, readerError(a.get()));
        if (!written)
            return refused(path, QStringLiteral("fisierul nu poate fi scris: %1").arg(qt_error_string(errno)));
        if (isManifest) {
            manifest = BackupManifest::fromJson(kept);
            if (!manifest)
                return refused(path, QStringLiteral("lista fisierelor este deteriorata"));
            continue;
        }
        seen.insert(path, {hash.result().toHex(), size, unpack ? target : QString()});
    }

    if (!manifest)
        return refused(QString::fromLatin1(BackupManifest::EntryName), QStringLiteral("lista fisierelor lipseste"));
    // A file in the archive that the manifest does not list is refused.
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (!manifest->find(it.key()))
            return refused(it.key(), QStringLiteral("fisierul nu este in lista salvarii"));
    const int total = static_cast<int>(manifest->files.size());
    int done = 0;
    for (const BackupManifest::File& f : manifest->files) {
        const auto it = seen.constFind(f.path);
        if (it == seen.cend())
            return refused(f.path, QStringLiteral("fisierul lipseste din arhiva"));
        // Size and SHA-256 must both match the manifest entry.
        if (it->size != f.size || it->sha256 != f.sha256)
            return refused(f.path, QStringLiteral("continutul nu corespunde (suma SHA-256 difera)"));
        if (f.table) {
            if (progress)
                progress(done, total, f.path);
            const TableCopy::Check c = TableCopy::check(it->unpackedAt);
            if (!c.ok)
                return refused(f.path, QStringLiteral("tabela nu trece verificarea: %1").arg(c.problem));
            // The tables are compared in order, by name and row count; a different count or order
            // of tables fails.
            bool same = c.tables.size() == f.tables.size();
            for (qsizetype i = 0; same && i < c.tables.size(); ++i)
                same = c.tables[i].name == f.tables[i].name && c.tables[i].rows == f.tables[i].rows;
            if (!same)
                return refused(f.path, QStringLiteral("numarul de randuri nu corespunde"));
            // Each scratch copy is removed as soon as its check passes, so the space is freed
            // table by table.
            if (extractTo.isEmpty())
                QFile::remove(it->unpackedAt);
        }
        ++done;
    }
    // Every folder the manifest lists must have appeared as a folder entry.
    for (const QString& folder : manifest->folders)
        if (!folders.contains(folder))
            return refused(folder, QStringLiteral("dosarul lipseste din arhiva"));
    Outcome o;
    o.ok = true;
    o.manifest = *manifest;
    return o;
}

} // namespace BackupArchive
