#include "DataFileMode.h"

#include <QDir>
#include <QFileInfo>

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

void apply(const QString& path) {
    ::chmod(QFile::encodeName(path).constData(), fileModeIn(directoryOf(path)));
}

bool makeFolder(const QString& dir, const QString& name) {
    const QString folder = QDir(dir).filePath(name);
    if (QFileInfo(folder).isDir())
        return true;
    if (!QDir(dir).mkpath(name))
        return false;
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) == 0)
        ::chmod(QFile::encodeName(folder).constData(), st.st_mode & 07777);
    return true;
}

} // namespace DataFileMode
