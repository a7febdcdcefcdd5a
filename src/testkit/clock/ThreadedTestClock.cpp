#include "clock/ThreadedTestClock.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <pthread.h>
#include <sched.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

QEvent::Type tickEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

bool makeRealTime(pthread_t thread) {
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(thread, SCHED_FIFO, &param) == 0;
}

// The window thread's priority is raised while any clock runs and given back when the last one stops
// (window thread only, like start and stop).
int windowBoosts = 0;
bool windowRealTime = false;
int windowPolicy = SCHED_OTHER;
sched_param windowParam{};

void boostWindowThread() {
    if (windowBoosts++ > 0)
        return;
    pthread_getschedparam(pthread_self(), &windowPolicy, &windowParam);
    windowRealTime = windowPolicy == SCHED_OTHER && makeRealTime(pthread_self());
}

void releaseWindowThread() {
    if (--windowBoosts > 0)
        return;
    if (windowRealTime)
        pthread_setschedparam(pthread_self(), windowPolicy, &windowParam);
    windowRealTime = false;
}

} // namespace

ThreadedTestClock::ThreadedTestClock(QObject* parent) : TestClock(parent) {}

ThreadedTestClock::~ThreadedTestClock() {
    if (boosting_)
        releaseWindowThread();
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        active_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void ThreadedTestClock::start(int periodMs) {
    // The reading before the first deadline, for a first deadline whose own reading comes too late.
    const PanelSample baseline = takeSample(0);
    {
        std::lock_guard lock(mutex_);
        ++generation_;
        active_ = true;
        period_ = std::chrono::milliseconds(std::max(1, periodMs));
        start_ = Steady::now();
        due_ = 0;
        looked_ = 0;
        last_ = baseline;
        queue_.clear();
        clearPresses(); // under the clock's lock: a look of the phase before cannot land after it (see lookNow)
    }
    periodMs_ = periodMs;
    ticks_ = 0;
    if (!boosting_) {
        boosting_ = true;
        boostWindowThread();
    }
    if (!thread_.joinable())
        thread_ = std::thread([this] { run(); });
    wake_.notify_all();
}

void ThreadedTestClock::stop() {
    {
        std::lock_guard lock(mutex_);
        if (!active_)
            return;
        active_ = false;
        ++generation_;
        queue_.clear();
    }
    wake_.notify_all();
    if (boosting_) {
        boosting_ = false;
        releaseWindowThread();
    }
}

bool ThreadedTestClock::isActive() const {
    std::lock_guard lock(mutex_);
    return active_;
}

std::optional<double> ThreadedTestClock::phaseMs() const {
    const auto now = Steady::now();
    std::lock_guard lock(mutex_);
    return std::chrono::duration<double, std::milli>(now - start_).count();
}

std::chrono::steady_clock::time_point ThreadedTestClock::phaseStart() const {
    std::lock_guard lock(mutex_);
    return start_;
}

bool ThreadedTestClock::isWindowThreadRealTime() {
    return windowRealTime;
}

void ThreadedTestClock::setMaxCatchUpMs(int ms) {
    std::lock_guard lock(mutex_);
    maxCatchUpMs_ = ms;
}

qint64 ThreadedTestClock::droppedTicks() const {
    std::lock_guard lock(mutex_);
    return dropped_;
}

qint64 ThreadedTestClock::lateReadings() const {
    std::lock_guard lock(mutex_);
    return lateReadings_;
}

bool ThreadedTestClock::isRealTime() const {
    std::lock_guard lock(mutex_);
    return realTime_;
}

void ThreadedTestClock::run() {
    // The default slack (50 us) would let every wake-up drift; real-time priority keeps a busy machine from
    // delaying it. Both are best effort: without the privilege the clock still keeps its deadlines on average.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    const bool realTime = makeRealTime(pthread_self());
    tid_ = int(gettid());

    std::unique_lock lock(mutex_);
    realTime_ = realTime;
    while (!quit_) {
        if (!active_) {
            wake_.wait(lock);
            continue;
        }
        const quint64 generation = generation_;
        const Steady::time_point deadline = start_ + period_ * (due_ + 1);
        const Steady::time_point wakeAt =
            looks() ? std::min(deadline, start_ + std::chrono::milliseconds(looked_ + 1)) : deadline;
        wake_.wait_until(lock, wakeAt, [&] { return quit_ || generation_ != generation; });
        if (quit_ || generation_ != generation)
            continue;
        const Steady::time_point now = Steady::now();
        if (now < wakeAt)
            continue;
        // The panel is read without the clock's lock: the window thread may hold the port while it asks the clock.
        // A deadline's reading comes first, so a look at the same moment is labelled after it.
        lock.unlock();
        if (now >= deadline)
            sampleDeadlines(generation);
        if (looks())
            lookNow(generation);
        lock.lock();
    }
}

void ThreadedTestClock::sampleDeadlines(quint64 generation) {
    const PanelSample reading = takeSample(0);
    const Steady::time_point taken = Steady::now(); // what the reading saw happened at or before this moment
    std::lock_guard lock(mutex_);
    if (generation_ != generation || !active_)
        return;
    // Every deadline passed is owed (after a long sleep, a suspended machine, many). The last one gets this reading
    // if it was taken close enough after it; the others keep the reading before them.
    const qint64 passed = std::max<qint64>(due_ + 1, (taken - start_) / period_);
    const auto lateness = taken - (start_ + period_ * passed);
    const bool own = lateness <= std::chrono::duration<double, std::milli>(ReadingToleranceMs);
    for (qint64 k = due_ + 1; k <= passed; ++k) {
        const bool mine = k == passed && own;
        PanelSample s = mine ? reading : last_;
        if (!mine)
            ++lateReadings_;
        s.deadline = k;
        queue_.push_back(s);
    }
    last_ = reading;
    due_ = passed;
    // A window thread held up longer than the catch-up limit loses the oldest ticks, not seconds of replay.
    const auto maxOwed = size_t(std::max<qint64>(1, std::chrono::milliseconds(maxCatchUpMs_) / period_));
    while (queue_.size() > maxOwed) {
        queue_.pop_front();
        ++dropped_;
    }
    if (!posted_) {
        posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(tickEventType()), Qt::HighEventPriority);
    }
}

void ThreadedTestClock::lookNow(quint64 generation) {
    Steady::time_point start;
    {
        std::lock_guard lock(mutex_);
        if (generation_ != generation || !active_)
            return;
        start = start_;
    }
    const PanelLook l = look_();
    const Steady::time_point seen = Steady::now(); // after the reads: what the look saw down was down by then
    std::lock_guard lock(mutex_);
    if (generation_ != generation || !active_)
        return; // stopped or started again meanwhile: the look belongs to no phase now
    // The last deadline read before the look's moment; a deadline's own reading comes before the look of its moment.
    notePresses(l, std::chrono::duration<double, std::milli>(seen - start).count(), due_,
                std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    looked_ = std::max(looked_ + 1, qint64((seen - start_) / std::chrono::milliseconds(1)));
}

bool ThreadedTestClock::event(QEvent* event) {
    if (event->type() != tickEventType())
        return TestClock::event(event);
    {
        std::lock_guard lock(mutex_);
        posted_ = false;
    }
    drain();
    return true;
}

void ThreadedTestClock::drain() {
    // A handler that runs an event loop (a message box) must not get a tick inside itself; the ticks owed
    // meanwhile follow when it returns.
    if (draining_)
        return;
    draining_ = true;
    for (;;) {
        PanelSample next;
        {
            std::lock_guard lock(mutex_);
            if (!active_ || queue_.empty())
                break;
            next = queue_.front();
            queue_.pop_front();
        }
        emitTick(next); // may stop or restart the clock; the loop reads the state afresh
    }
    draining_ = false;
}
