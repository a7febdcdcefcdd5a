#include "ui/TerminationHandler.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

namespace {

constexpr int Signals[] = {SIGTERM, SIGINT};

// The handler may touch nothing but these.
int pipeFds[2] = {-1, -1};
struct sigaction previous[std::size(Signals)];

extern "C" void onTerminationSignal(int signal) {
    const int savedErrno = errno;
    const char byte = char(signal);
    [[maybe_unused]] const ssize_t written = ::write(pipeFds[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationHandler::TerminationHandler(QObject* parent) : QObject(parent) {
    if (pipeFds[0] != -1)
        qFatal("TerminationHandler: one per program");
    if (::pipe2(pipeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        pipeFds[0] = pipeFds[1] = -1;
        qWarning("TerminationHandler: no pipe (%s); a signal ends the program outright", strerror(errno));
        return;
    }
    notifier_ = new QSocketNotifier(pipeFds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationHandler::onSignal);
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Back to the default after the first one: a second signal ends a program that does not manage to.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (size_t i = 0; i < std::size(Signals); ++i) {
        ::sigaction(Signals[i], nullptr, &previous[i]);
        // Started in the background with the signal ignored (nohup, a shell's background job): it stays ignored.
        if (previous[i].sa_handler != SIG_IGN)
            ::sigaction(Signals[i], &action, nullptr);
    }
}

TerminationHandler::~TerminationHandler() {
    if (pipeFds[0] == -1)
        return;
    for (size_t i = 0; i < std::size(Signals); ++i)
        ::sigaction(Signals[i], &previous[i], nullptr);
    delete notifier_;
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    pipeFds[0] = pipeFds[1] = -1;
}

void TerminationHandler::onSignal() {
    char bytes[16];
    while (::read(pipeFds[0], bytes, sizeof bytes) > 0) {
    }
    // What TERMINARE does, window by window (a test window's close ends its test), then out of every event loop,
    // a message box's included.
    QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}
