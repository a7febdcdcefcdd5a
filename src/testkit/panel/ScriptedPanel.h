#pragma once

#include "panel/PanelPort.h"
#include "panel/PanelScript.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <utility>

// Plays a PanelScript back as if a subject sat at the panel. Key events placed in milliseconds are applied when
// the status is read, so a read at or after an event's moment sees it, exactly as a key pressed at that moment
// would be seen by the hardware; key events placed in reads are applied at that status read whatever the
// machine's load. Only reads with a row selected count; the signature read at start-up does not.
//
// Menu and key events are handed to the action handler (the test window) from the window thread's event loop,
// never from inside a status read, so they do not run in the middle of a tick. Status reads may come from the test
// clock's thread; the script's state is guarded by the port's lock, which is never held while the handler runs.
//
// In simulated time (VirtualTime) a millisecond moment is a moment of the simulated clock, and while no test clock
// is ticking the script moves that clock straight to its next event instead of waiting for it.
class ScriptedPanel final : public QObject, public PanelPort {
    Q_OBJECT

public:
    // Milliseconds from any origin. By default the process clock (currentClock()), so a ManualClock drives it.
    using TimeSource = std::function<double()>;
    using ActionHandler = std::function<void(const PanelScript::Event&)>;
    // Whether the menu entry of a caption path can be chosen now, for the wait action (window thread).
    using EntryCheck = std::function<bool(const QString&)>;

    // Reads the script when the port is opened; a missing or faulty file makes open() fail with the reason.
    explicit ScriptedPanel(QString fileName, QObject* parent = nullptr);
    explicit ScriptedPanel(PanelScript script, QObject* parent = nullptr);
    ~ScriptedPanel() override;

    bool open() override;
    void close() override;
    bool isOpen() const override;
    void write(int port, quint8 value) override;
    quint8 read(int port) override;
    // Applies the key events due by now, as the next status read would, without counting a read, and gives every
    // row; the script goes on exactly as it would without the looks.
    PanelLook look() override;
    QString description() const override;
    QString errorString() const override { return error_; }

    void setTimeSource(TimeSource source) { now_ = std::move(source); }
    void setActionHandler(ActionHandler handler) { handler_ = std::move(handler); }
    void setEntryCheck(EntryCheck check) { entryCheck_ = std::move(check); }

    // Applies every event that is due now; what the timer does, callable by tests that move a manual clock.
    void poll();

    qint64 statusReads() const;
    bool finished() const;
    // Milliseconds since the script started, on its time source.
    double elapsed() const { return now_() - origin_; }

private:
    bool isDue(const PanelScript::Event& e, double now) const;
    double dueTime(const PanelScript::Event& e) const;
    qint64 dueRead(const PanelScript::Event& e) const;
    // Applies the due events; only the window thread runs the window actions (runActions). Takes the lock itself.
    void advance(bool runActions);
    void fire(const PanelScript::Event& e, double now);
    void schedule();
    // Asks the window thread for advance(true), once until it runs.
    void requestPoll();
    // Simulated time: moves the clock to the next millisecond event and applies it.
    void skipToNextEvent();

    QString fileName_;
    std::optional<PanelScript> script_;
    QString error_;
    TimeSource now_;
    ActionHandler handler_;
    EntryCheck entryCheck_;
    QTimer timer_;

    bool open_ = false;
    quint8 data_ = 0;
    std::set<std::pair<int, int>> held_; // (row, bit)
    size_t next_ = 0;
    qint64 reads_ = 0;
    double origin_ = 0;
    double lastTime_ = 0; // when the event before the next one happened
    qint64 lastRead_ = 0; // and at which status read
    bool pollRequested_ = false;
    bool looking_ = false; // advance() runs for a look: an event it fires counts from the next status read
    bool followsVirtualTime_ = false;
    bool skipPending_ = false; // window thread only
};
