#include "panel/ScriptedPanel.h"

#include "domain/Clock.h"
#include "panel/PanelProtocol.h"

#include <QtDebug>

#include <cmath>

namespace {

bool isWindowAction(const PanelScript::Event& e) {
    return e.action == PanelScript::Action::Menu || e.action == PanelScript::Action::Key;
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

bool ScriptedPanel::open() {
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
    schedule();
    return true;
}

void ScriptedPanel::close() {
    open_ = false;
    timer_.stop();
}

void ScriptedPanel::write(int port, quint8 value) {
    if (open_ && port == DataPort)
        data_ = value;
}

quint8 ScriptedPanel::read(int port) {
    if (!open_ || port != StatusPort)
        return open_ && port == DataPort ? data_ : 0;
    // Only reads with a row selected count, and the events due by then are applied before the status is given.
    if (data_ != PanelProtocol::SignatureSelect) {
        ++reads_;
        advance(false);
    }
    return PanelProtocol::emulatedStatus(data_, !script_->interfaceAbsent, {held_.begin(), held_.end()});
}

void ScriptedPanel::poll() {
    if (open_)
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

void ScriptedPanel::advance(bool runActions) {
    const double now = now_();
    while (open_ && next_ < script_->events.size()) {
        const PanelScript::Event& e = script_->events[next_];
        if (!isDue(e, now))
            break;
        if (isWindowAction(e) && !runActions) {
            timer_.start(0); // handled from the event loop, after this tick
            return;
        }
        fire(e, now);
    }
    schedule();
}

void ScriptedPanel::fire(const PanelScript::Event& e, double now) {
    // A late-noticed millisecond event still counts from its own moment, so the events after it keep their spacing.
    lastTime_ = e.base == PanelScript::Base::Milliseconds ? dueTime(e) : now;
    lastRead_ = reads_;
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
        // The handler may open a message box and wait in it for a later event of the script (its OK).
        schedule();
        if (handler_)
            handler_(e);
        else
            qWarning("panel script, line %d: no window takes '%s'", e.line, qPrintable(e.text));
        break;
    }
}

void ScriptedPanel::schedule() {
    if (!open_ || next_ >= script_->events.size()) {
        timer_.stop();
        return;
    }
    const PanelScript::Event& e = script_->events[next_];
    if (e.base == PanelScript::Base::Reads) {
        // Waits for the reads; a window action already due goes at once.
        if (isWindowAction(e) && reads_ >= dueRead(e))
            timer_.start(0);
        else
            timer_.stop();
        return;
    }
    const double wait = dueTime(e) - now_();
    timer_.start(wait <= 0 ? 0 : int(std::ceil(wait)));
}
