/*
 * Builds event filters from three parts: a predicate that matches events, a flag saying whether a
 * matched event is consumed, and an action. Each static helper creates a filter that is parented
 * to and installed on the watched widget, so the filter is destroyed with that widget. On each
 * matching event the filter runs its action, then either stops the event or passes it on.
 */
#include "EventAction.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Gives zero for any event that is not a key press, and the key matchers below treat zero as no
// match.
int keyOf(QEvent* event) {
    return event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
}

} // namespace

EventAction::EventAction(QWidget* watched, std::function<bool(QEvent*)> matches, bool takesEvent,
                         std::function<void()> action)
    : QObject(watched), matches_(std::move(matches)), takesEvent_(takesEvent), action_(std::move(action)) {
    watched->installEventFilter(this);
}

void EventAction::install(QWidget* watched, QEvent::Type type, std::function<void()> action) {
    new EventAction(
        watched, [type](QEvent* e) { return e->type() == type; }, false, std::move(action));
}

void EventAction::hideOnPress(QWidget* pressed, QWidget* hidden) {
    install(pressed, QEvent::MouseButtonPress, [hidden] { hidden->hide(); });
}

void EventAction::onEnter(QWidget* watched, std::function<void()> action) {
    new EventAction(
        watched,
        [](QEvent* e) {
            const int key = keyOf(e);
            return key == Qt::Key_Return || key == Qt::Key_Enter;
        },
        true, std::move(action));
}

void EventAction::onMovingKey(QWidget* watched, std::function<void()> action) {
    new EventAction(
        watched,
        [](QEvent* e) {
            switch (keyOf(e)) {
            // Zero covers every event that is not a key press, so mouse and focus events never run
            // the action.
            case 0:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Escape:
            case Qt::Key_Shift:
            case Qt::Key_Control:
            case Qt::Key_Alt:
            case Qt::Key_Meta:
            case Qt::Key_AltGr:
                return false;
            default:
                return true;
            }
        },
        false, std::move(action));
}

bool EventAction::eventFilter(QObject* watched, QEvent* event) {
    if (matches_(event)) {
        action_();
        // Only a consuming filter stops the event; otherwise the widget still handles it after the
        // action has run.
        if (takesEvent_)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
