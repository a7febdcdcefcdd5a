#pragma once

#include <QString>

#include <sys/types.h>

#include <memory>

struct archive;
using la_ssize_t = ssize_t;

// A zstd-compressed tar archive (pax format, UTF-8 names) written to an open file descriptor, which stays open
// so the caller can fsync it. Every method returns false once anything failed; error() says why, and
// diskFull() tells a full destination from the other failures.
class ArchiveWriter {
public:
    explicit ArchiveWriter(int fd);
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    bool addFolder(const QString& path, unsigned mode, qint64 mtime);
    // Starts a file of `size` bytes; its bytes follow through write().
    bool beginFile(const QString& path, qint64 size, unsigned mode, qint64 mtime);
    bool write(const char* data, qint64 size);
    // Flushes the compressor and the tar trailer.
    bool close();

    const QString& error() const { return error_; }
    bool diskFull() const { return diskFull_; }

private:
    bool fail();
    static la_ssize_t writeOut(archive*, void* self, const void* data, size_t size);

    archive* a_ = nullptr;
    int fd_ = -1;
    int writeErrno_ = 0;
    bool ok_ = true;
    bool diskFull_ = false;
    QString error_;
};
