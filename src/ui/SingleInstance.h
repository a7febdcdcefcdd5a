#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QWidget;

// One copy of a program per data directory (Oriole, Nightjar, Petrel): the first one listens on a local socket named
// after the program and the directory; a second one started there asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    SingleInstance(const QString& program, const QString& dataDir, QObject* parent = nullptr);

    // False when the program already runs in the directory (it has been asked to come to the front).
    bool claim();
    static QString serverName(const QString& program, const QString& dataDir);
    // Brings `window` to the front whenever a second copy asks for it.
    void raiseOnRequest(QWidget* window);

signals:
    void raiseRequested();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};
