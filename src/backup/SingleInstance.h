#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One Oriole per data directory: the first one listens on a local socket named after the directory; a second one
// started there asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& dataDir, QObject* parent = nullptr);

    // False when another Oriole runs in the directory (it has been asked to come to the front).
    bool claim();
    static QString serverName(const QString& dataDir);

signals:
    void raiseRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};
