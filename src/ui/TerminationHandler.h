#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the program the way its own TERMINARE does when the session asks it to go (SIGTERM when the user logs out,
// SIGINT from a terminal): every window gets its close event, so a test program stops its clocks and closes the
// panel's port, and the event loop returns, so main() destroys the windows and everything they own. Killed
// outright, the program would leave the port as its last tick set it and its tables mid-operation.
//
// One per program, made in main() before the windows. The handler only writes to a pipe; the ending runs on the
// window thread. A second signal ends the process at once, should a window hang on its way out.
class TerminationHandler : public QObject {
    Q_OBJECT

public:
    explicit TerminationHandler(QObject* parent = nullptr);
    ~TerminationHandler() override;

    TerminationHandler(const TerminationHandler&) = delete;
    TerminationHandler& operator=(const TerminationHandler&) = delete;

private:
    void onSignal();

    QSocketNotifier* notifier_ = nullptr;
};
