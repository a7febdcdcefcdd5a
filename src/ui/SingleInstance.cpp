/*
 * Keeps one running copy per program and data directory through a local socket named by
 * serverName. claim() first tries to reach a copy already listening; if one answers, it sends that
 * copy a line and yields. Otherwise claim() listens itself, and each incoming connection emits
 * raiseRequested, which raiseOnRequest turns into bringing a window forward.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

SingleInstance::SingleInstance(const QString& program, const QString& dataDir, QObject* parent)
    : QObject(parent), name_(serverName(program, dataDir)) {}

QString SingleInstance::serverName(const QString& program, const QString& dataDir) {
    // canonicalFilePath is empty for a path that does not exist, and then the name as given is
    // hashed. Otherwise two spellings of one directory share one name.
    const QString canonical = QFileInfo(dataDir).canonicalFilePath();
    const QByteArray digest =
        QCryptographicHash::hash((canonical.isEmpty() ? dataDir : canonical).toUtf8(), QCryptographicHash::Sha256);
    // Only the first 24 hex digits of the SHA-256 digest are kept, which shortens the socket name.
    return QStringLiteral("varden-%1-").arg(program.toLower()) + QString::fromLatin1(digest.toHex().left(24));
}

bool SingleInstance::claim() {
    QLocalSocket other;
    other.connectToServer(name_);
    if (other.waitForConnected(1000)) {
        other.write("raise\n");
        other.waitForBytesWritten(1000);
        other.disconnectFromServer();
        return false;
    }
    server_ = new QLocalServer(this);
    // Only the same user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: a socket left by a copy that crashed is stale.
    if (!server_->listen(name_)) {
        QLocalServer::removeServer(name_);
        server_->listen(name_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* s = server_->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            // The connection's content is never read: any connection counts as a request, and the
            // socket deletes itself once the other side leaves.
            emit raiseRequested();
        }
    });
    return true;
}

void SingleInstance::raiseOnRequest(QWidget* window) {
    connect(this, &SingleInstance::raiseRequested, window, [window] {
        window->showNormal();
        window->raise();
        window->activateWindow();
    });
}
