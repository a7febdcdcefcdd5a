/*
 * Process-wide table settings kept in file-scope statics: a mutex-guarded set of password digests,
 * and two atomics for the busy timeout (8000 ms until set) and durable writes (on until set).
 */
#include "TableSession.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QSet>
#include <atomic>

namespace {
QMutex mutex;
std::atomic<int> busyTimeout{8000};
std::atomic<bool> durable{true};
QSet<QString>& digests() {
    static QSet<QString> set;
    return set;
}
} // namespace

// Hex SHA-256 of a fixed prefix and the UTF-8 password, so the set holds only digests and equal
// passwords give equal digests.
QString TableSession::digest(const QString& password) {
    return QString::fromLatin1(
        QCryptographicHash::hash("varden-table-password:" + password.toUtf8(), QCryptographicHash::Sha256).toHex());
}

void TableSession::addPassword(const QString& password) {
    QMutexLocker lock(&mutex);
    digests().insert(digest(password));
}

void TableSession::removeAllPasswords() {
    QMutexLocker lock(&mutex);
    digests().clear();
}

bool TableSession::hasPasswordDigest(const QString& d) {
    QMutexLocker lock(&mutex);
    return digests().contains(d);
}

void TableSession::setDurableWrites(bool d) {
    durable = d;
}

bool TableSession::durableWrites() {
    return durable;
}

void TableSession::setBusyTimeoutMs(int ms) {
    busyTimeout = ms;
}

int TableSession::busyTimeoutMs() {
    return busyTimeout;
}
