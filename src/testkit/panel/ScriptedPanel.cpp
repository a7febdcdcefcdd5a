#include "panel/ScriptedPanel.h"

#include "clock/VirtualTime.h"
#include "domain/Clock.h"
#include "panel/PanelProtocol.h"

#include <QAbstractEventDispatcher>
#include <QtDebug>

#include <cmath>

namespace {

bool isWindowAction(const PanelScript::Event& e) {
    return e.action == PanelScript::Action::Menu || e.action == PanelScript::Action::Key ||
           e.action == PanelScript::Action::Wait;
}

} // namespace

ScriptedPanel::ScriptedPanel(QString fileName, QObject* parent) : QObject(parent), fileName_(std::move(fileName)) {
    now_ = [] { return double(currentClock().milliseconds()); };
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { advance(true); });
}

ScriptedPanel::ScriptedPanel(PanelScript script, QObject* parent) : ScriptedPanel(QString(), parent) {
    script_ = std::move(script);
}

ScriptedPanel::~ScriptedPanel() {
    close();
}

QString ScriptedPanel::description() const {
    return fileName_.isEmpty() ? QStringLiteral("script") : QStringLiteral("script:") + fileName_;
}

bool ScriptedPanel::isOpen() const {
    const std::lock_guard lock(mutex());
    return open_;
}

qint64 ScriptedPanel::statusReads() const {
    const std::lock_guard lock(mutex());
    return reads_;
}

bool ScriptedPanel::finished() const {
    const std::lock_guard lock(mutex());
    return script_ && next_ >= script_->events.size();
}

bool ScriptedPanel::open() {
    if (VirtualTime::enabled() && !followsVirtualTime_) {
        // In simulated time, a clock that stops ticking hands the moving of time back to the script.
        followsVirtualTime_ = true;
        connect(
            VirtualTime::notifier(), &VirtualTimeNotifier::stoppedTicking, this, [this] { schedule(); },
            Qt::QueuedConnection);
        // The script skips ahead only when control is back at the top of an event loop: a handler that closed a
        // message box has then returned from it, as it would have long before a person's next key.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (skipPending_ && !VirtualTime::ticking()) {
                skipPending_ = false;
                QMetaObject::invokeMethod(
                    this, [this] { skipToNextEvent(); }, Qt::QueuedConnection);
            }
        });
    }
    {
        const std::lock_guard lock(mutex());
        if (open_)
            return true;
        if (!script_) {
            script_ = PanelScript::load(fileName_, &error_);
            if (!script_)
                return false;
        }
        open_ = true;
        held_.clear();
        next_ = 0;
        reads_ = 0;
        lastRead_ = 0;
        origin_ = lastTime_ = now_();
    }
    schedule();
    return true;
}

void ScriptedPanel::close() {
    {
        const std::lock_guard lock(mutex());
        open_ = false;
    }
    timer_.stop();
}

void ScriptedPanel::write(int port, quint8 value) {
    const std::lock_guard lock(mutex());
    if (open_ && port == DataPort)
        data_ = value;
}

quint8 ScriptedPanel::read(int port) {
    const std::lock_guard lock(mutex());
    if (!open_ || port != StatusPort)
        return open_ && port == DataPort ? data_ : 0;
    // Only reads with a row selected count, and the events due by then are applied before the status is given.
    if (data_ != PanelProtocol::SignatureSelect) {
        ++reads_;
        advance(false);
    }
    return PanelProtocol::emulatedStatus(data_, !script_->interfaceAbsent, {held_.begin(), held_.end()});
}

PanelLook ScriptedPanel::look() {
    const std::lock_guard lock(mutex());
    PanelLook l;
    if (!open_)
        return l;
    looking_ = true;
    advance(false);
    looking_ = false;
    const std::vector<std::pair<int, int>> held(held_.begin(), held_.end());
    const quint8 rows[3] = {PanelProtocol::Row1, PanelProtocol::Row2, PanelProtocol::Row3};
    for (size_t i = 0; i < 3; ++i)
        l.rows[i] = PanelProtocol::masked(PanelProtocol::emulatedStatus(rows[i], true, held));
    return l;
}

void ScriptedPanel::poll() {
    advance(true);
}

double ScriptedPanel::dueTime(const PanelScript::Event& e) const {
    return (e.relative ? lastTime_ : origin_) + double(e.amount);
}

qint64 ScriptedPanel::dueRead(const PanelScript::Event& e) const {
    return e.relative ? lastRead_ + e.amount : e.amount;
}

bool ScriptedPanel::isDue(const PanelScript::Event& e, double now) const {
    return e.base == PanelScript::Base::Milliseconds ? now >= dueTime(e) : reads_ >= dueRead(e);
}

void ScriptedPanel::requestPoll() {
    const std::lock_guard lock(mutex());
    if (pollRequested_)
        return;
    pollRequested_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            {
                const std::lock_guard lock(mutex());
                pollRequested_ = false;
            }
            advance(true);
        },
        Qt::QueuedConnection);
}

void ScriptedPanel::advance(bool runActions) {
    std::unique_lock lock(mutex());
    bool fired = false;
    while (open_ && next_ < script_->events.size()) {
        const double now = now_();
        const PanelScript::Event& e = script_->events[next_];
        if (!isDue(e, now))
            break;
        if (isWindowAction(e) && !runActions) {
            requestPoll(); // carried out from the event loop, after this tick
            return;
        }
        // A wait holds the script until its entry can be chosen; the events after it count from that moment.
        if (e.action == PanelScript::Action::Wait && !(entryCheck_ && entryCheck_(e.text)))
            break;
        fire(e, now);
        fired = true;
        if (isWindowAction(e) && e.action != PanelScript::Action::Wait) {
            // The handler may open a message box and wait in it for a later event of the script (its OK), which
            // a status read or a poll then applies: neither may find the lock taken.
            lock.unlock();
            schedule();
            if (handler_)
                handler_(e);
            else
                qWarning("panel script, line %d: no window takes '%s'", e.line, qPrintable(e.text));
            lock.lock();
        }
    }
    if (!runActions) {
        // A status read moved the script on: the window thread sets its timer for the next event.
        if (fired)
            requestPoll();
        return;
    }
    lock.unlock();
    schedule();
}

void ScriptedPanel::fire(const PanelScript::Event& e, double now) {
    // A late-noticed millisecond event still counts from its own moment, so the events after it keep their spacing.
    lastTime_ = e.base == PanelScript::Base::Milliseconds && e.action != PanelScript::Action::Wait ? dueTime(e) : now;
    // An event a look applies is one the next status read would have applied: it counts from that read.
    lastRead_ = looking_ ? reads_ + 1 : reads_;
    ++next_; // before the handler: it may run an event loop that comes back here
    switch (e.action) {
    case PanelScript::Action::Down:
        held_.insert({e.row, e.bit});
        break;
    case PanelScript::Action::Up:
        held_.erase({e.row, e.bit});
        break;
    case PanelScript::Action::Menu:
    case PanelScript::Action::Key:
    case PanelScript::Action::Wait:
        break; // the caller hands it to the window, or it was waited for
    }
}

void ScriptedPanel::schedule() {
    // Window thread only: the timer belongs to it.
    std::unique_lock lock(mutex());
    if (!open_ || next_ >= script_->events.size()) {
        lock.unlock();
        timer_.stop();
        return;
    }
    const PanelScript::Event& e = script_->events[next_];
    if (e.base == PanelScript::Base::Reads) {
        // Waits for the reads; a window action already due goes at once.
        const bool due = isWindowAction(e) && reads_ >= dueRead(e);
        lock.unlock();
        if (due)
            timer_.start(0);
        else
            timer_.stop();
        return;
    }
    const double due = dueTime(e);
    const double wait = due - now_();
    lock.unlock();
    if (e.action == PanelScript::Action::Wait && wait <= 0) {
        // Waiting for the program: looked at again every 10 ms of real time, and at each status read.
        skipPending_ = false;
        timer_.start(10);
        return;
    }
    if (VirtualTime::enabled()) {
        // While a clock ticks, the ticks move time and a status read applies the event; otherwise nothing moves
        // simulated time but the script itself, which goes straight to the event once the program is idle.
        timer_.stop();
        skipPending_ = !VirtualTime::ticking();
        return;
    }
    timer_.start(wait <= 0 ? 0 : int(std::ceil(wait)));
}

void ScriptedPanel::skipToNextEvent() {
    {
        const std::lock_guard lock(mutex());
        if (!open_ || next_ >= script_->events.size())
            return;
        const PanelScript::Event& e = script_->events[next_];
        if (e.base != PanelScript::Base::Milliseconds)
            return;
        VirtualTime::advanceTo(qint64(std::ceil(dueTime(e))));
    }
    advance(true);
}
