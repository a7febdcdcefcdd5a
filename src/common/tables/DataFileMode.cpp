#include "DataFileMode.h"

#include "TableSession.h"
#include "WriteFaults.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DataFileMode {

namespace {

// The directory's read and write bits, without the search bits a file does not need.
mode_t fileModeIn(const QString& dir) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0)
        return 0640;
    return st.st_mode & 0666;
}

QString directoryOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

bool failed(int code, QString* error) {
    if (error)
        *error = qt_error_string(code);
    return false;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= n;
    }
    return true;
}

} // namespace

bool createEmpty(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const mode_t mode = fileModeIn(directoryOf(path));
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return errno == EEXIST;
    // open() leaves out the bits the umask masks; the directory's mode is what counts.
    ::fchmod(fd, mode);
    ::close(fd);
    return true;
}

std::optional<unsigned> directoryMode(const QString& dir) {
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return unsigned(st.st_mode & 07777);
}

bool makeDirectory(const QString& path, unsigned mode, QString* error) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), mode_t(mode & 0777)) != 0)
        return failed(errno, error);
    // mkdir() leaves out what the umask masks (and may drop set-group-ID): give back exactly the mode asked for. A
    // file system that refuses leaves the folder narrower, which is safe.
    ::chmod(name.constData(), mode_t(mode));
    return true;
}

bool makeFolder(const QString& dir, const QString& name) {
    const QString folder = QDir(dir).filePath(name);
    if (QFileInfo(folder).isDir())
        return true;
    const std::optional<unsigned> mode = directoryMode(dir);
    if (!mode)
        return false;
    // Another process may have made it meanwhile.
    return makeDirectory(folder, *mode) || QFileInfo(folder).isDir();
}

bool writeWhole(const QString& path, const QByteArray& bytes, QString* error) {
    const mode_t mode = fileModeIn(directoryOf(path));
    const QByteArray target = QFile::encodeName(path);
    QByteArray part;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        part = target + PartMark + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && (errno != EEXIST || attempt == 99))
            return failed(errno, error);
    }
    // Give back what the umask took; a file system that refuses leaves the file narrower, which is safe.
    ::fchmod(fd, mode);
    int code = 0;
    errno = 0;
    WriteFaults::reached();
    if (!writeAll(fd, bytes) || (TableSession::durableWrites() && ::fsync(fd) != 0))
        code = errno ? errno : EIO;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0) {
        WriteFaults::reached();
        if (::rename(part.constData(), target.constData()) != 0)
            code = errno;
    }
    if (code != 0) {
        ::unlink(part.constData());
        return failed(code, error);
    }
    return true;
}

} // namespace DataFileMode
