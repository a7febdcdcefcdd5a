#pragma once

#include <QObject>
#include <QString>

#include <functional>

// Opens a document with the desktop's default application through xdg-open. xdg-open starts at once and finds out
// only afterwards whether any application takes the file, so each run is watched to its end and a failed one is told
// through its callback then. The runs belong to one object living as long as the application.
class DesktopOpener : public QObject {
    Q_OBJECT

public:
    // Starts xdg-open on `path`; `failed` runs, later, if xdg-open ends without having opened it. Returns a
    // LaunchProgram result: 32 or less when nothing was started (and `failed` is not run).
    static int open(const QString& path, std::function<void()> failed);
    // Runs not ended yet.
    static int running();

    ~DesktopOpener() override;

private:
    using QObject::QObject;
    static DesktopOpener* instance();
};
