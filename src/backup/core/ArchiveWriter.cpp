#include "ArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

struct FreeEntry {
    void operator()(archive_entry* e) const { archive_entry_free(e); }
};

std::unique_ptr<archive_entry, FreeEntry> makeEntry(const QString& path, unsigned type, unsigned mode, qint64 mtime) {
    std::unique_ptr<archive_entry, FreeEntry> e(archive_entry_new());
    archive_entry_set_pathname_utf8(e.get(), path.toUtf8().constData());
    archive_entry_set_filetype(e.get(), type);
    archive_entry_set_perm(e.get(), mode & 07777);
    archive_entry_set_mtime(e.get(), static_cast<time_t>(mtime), 0);
    return e;
}

} // namespace

ArchiveWriter::ArchiveWriter(int fd) : a_(archive_write_new()) {
    if (archive_write_set_format_pax_restricted(a_) != ARCHIVE_OK || archive_write_add_filter_zstd(a_) != ARCHIVE_OK ||
        archive_write_open_fd(a_, fd) != ARCHIVE_OK)
        fail();
}

ArchiveWriter::~ArchiveWriter() {
    // An archive abandoned half-way is not finished: its file is removed by whoever made it.
    if (!closed_)
        archive_write_fail(a_);
    archive_write_free(a_);
}

bool ArchiveWriter::fail() {
    if (ok_) {
        ok_ = false;
        const int code = archive_errno(a_);
        diskFull_ = code == ENOSPC || code == EDQUOT;
        const char* text = archive_error_string(a_);
        error_ = text ? QString::fromLocal8Bit(text) : qt_error_string(code);
    }
    return false;
}

bool ArchiveWriter::addFolder(const QString& path, unsigned mode, qint64 mtime) {
    if (!ok_)
        return false;
    const auto e = makeEntry(path, AE_IFDIR, mode, mtime);
    return archive_write_header(a_, e.get()) == ARCHIVE_OK || fail();
}

bool ArchiveWriter::beginFile(const QString& path, qint64 size, unsigned mode, qint64 mtime) {
    if (!ok_)
        return false;
    const auto e = makeEntry(path, AE_IFREG, mode, mtime);
    archive_entry_set_size(e.get(), size);
    return archive_write_header(a_, e.get()) == ARCHIVE_OK || fail();
}

bool ArchiveWriter::write(const char* data, qint64 size) {
    while (ok_ && size > 0) {
        const la_ssize_t n = archive_write_data(a_, data, static_cast<size_t>(size));
        if (n <= 0)
            return fail();
        data += n;
        size -= n;
    }
    return ok_;
}

bool ArchiveWriter::close() {
    if (!ok_)
        return false;
    if (archive_write_close(a_) != ARCHIVE_OK)
        return fail();
    closed_ = true;
    return true;
}
