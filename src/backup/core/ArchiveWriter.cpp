#include "ArchiveWriter.h"

#include <archive.h>
#include <archive_entry.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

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

ArchiveWriter::ArchiveWriter(int fd) : a_(archive_write_new()), fd_(fd) {
    if (archive_write_set_format_pax_restricted(a_) != ARCHIVE_OK || archive_write_add_filter_zstd(a_) != ARCHIVE_OK ||
        archive_write_set_bytes_in_last_block(a_, 1) != ARCHIVE_OK) {
        fail();
        return;
    }
    // Both cores compress where libarchive can; where it cannot, one does.
    archive_write_set_filter_option(a_, "zstd", "threads", "2");
    if (archive_write_open2(a_, this, nullptr, &ArchiveWriter::writeOut, nullptr, nullptr) != ARCHIVE_OK)
        fail();
}

ArchiveWriter::~ArchiveWriter() {
    // An archive abandoned half-way is closed all the same (its file is removed by whoever made it): libarchive
    // frees its buffers only on a close.
    archive_write_free(a_);
}

// A failed write is remembered here and the bytes are dropped, so libarchive never enters its fatal state (in which
// it would keep its buffers); write() and close() report the failure.
la_ssize_t ArchiveWriter::writeOut(archive*, void* self, const void* data, size_t size) {
    auto* w = static_cast<ArchiveWriter*>(self);
    const char* p = static_cast<const char*>(data);
    size_t left = w->writeErrno_ ? 0 : size;
    while (left > 0) {
        const ssize_t n = ::write(w->fd_, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            w->writeErrno_ = n < 0 ? errno : ENOSPC;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return static_cast<la_ssize_t>(size);
}

bool ArchiveWriter::fail() {
    if (ok_) {
        ok_ = false;
        if (writeErrno_) {
            diskFull_ = writeErrno_ == ENOSPC || writeErrno_ == EDQUOT || writeErrno_ == EFBIG;
            error_ = qt_error_string(writeErrno_);
            return false;
        }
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
    return (archive_write_header(a_, e.get()) == ARCHIVE_OK && !writeErrno_) || fail();
}

bool ArchiveWriter::beginFile(const QString& path, qint64 size, unsigned mode, qint64 mtime) {
    if (!ok_)
        return false;
    const auto e = makeEntry(path, AE_IFREG, mode, mtime);
    archive_entry_set_size(e.get(), size);
    return (archive_write_header(a_, e.get()) == ARCHIVE_OK && !writeErrno_) || fail();
}

bool ArchiveWriter::write(const char* data, qint64 size) {
    while (ok_ && size > 0) {
        const la_ssize_t n = archive_write_data(a_, data, static_cast<size_t>(size));
        if (n <= 0 || writeErrno_)
            return fail();
        data += n;
        size -= n;
    }
    return ok_;
}

bool ArchiveWriter::close() {
    if (!ok_)
        return false;
    if (archive_write_close(a_) != ARCHIVE_OK || writeErrno_)
        return fail();
    return true;
}
