/*
 * Drives a parallel port through the Linux ppdev character device. open() opens the device, claims
 * the port and puts it in compatibility mode; write() and read() then reach the data and status
 * registers through ppdev ioctls, and close() releases the claim and the descriptor. Every call
 * takes the port's lock, and each failing step records the device, the step and the system message
 * in error_ for errorString().
 */
#include "panel/ParportPanel.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/parport.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

ParportPanel::ParportPanel(QString device) : device_(std::move(device)) {}

ParportPanel::~ParportPanel() {
    close();
}

bool ParportPanel::open() {
    const std::lock_guard lock(mutex());
    if (isOpen())
        return true;
    error_.clear();
    // O_CLOEXEC keeps the descriptor from passing to programs started with exec.
    fd_ = ::open(QFile::encodeName(device_).constData(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        fail("open");
        return false;
    }
    // On a failed claim the descriptor is closed and fd_ reset, so isOpen() stays false.
    if (::ioctl(fd_, PPCLAIM) != 0) {
        fail("claim");
        ::close(fd_);
        fd_ = -1;
        return false;
    }
    // Plain byte-wide register access; a port left in another mode by its last user would ignore data writes.
    int mode = IEEE1284_MODE_COMPAT;
    ::ioctl(fd_, PPSETMODE, &mode);
    return true;
}

void ParportPanel::close() {
    const std::lock_guard lock(mutex());
    if (fd_ < 0)
        return;
    ::ioctl(fd_, PPRELEASE);
    ::close(fd_);
    fd_ = -1;
}

void ParportPanel::write(int port, quint8 value) {
    const std::lock_guard lock(mutex());
    // Only the data register is writable here; other ports and writes while closed are dropped
    // without an error.
    if (fd_ < 0 || port != DataPort)
        return;
    unsigned char byte = value;
    if (::ioctl(fd_, PPWDATA, &byte) != 0)
        fail("write");
}

quint8 ParportPanel::read(int port) {
    const std::lock_guard lock(mutex());
    if (fd_ < 0)
        return 0;
    unsigned char byte = 0;
    // Only the status and data ports have a read request; any other port yields 0 without touching
    // the device.
    const unsigned long request = port == StatusPort ? PPRSTATUS : port == DataPort ? PPRDATA : 0;
    if (request == 0)
        return 0;
    if (::ioctl(fd_, request, &byte) != 0) {
        fail("read");
        return 0;
    }
    return byte;
}

void ParportPanel::fail(const char* what) {
    // errno is saved first, because building the message strings may change it.
    const int err = errno;
    error_ = QStringLiteral("%1: %2: %3").arg(device_, QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}
