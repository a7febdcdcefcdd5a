#include "EventAction.h"

#include <QWidget>

EventAction::EventAction(QWidget* watched, QEvent::Type type, std::function<void()> action)
    : QObject(watched), type_(type), action_(std::move(action)) {}

void EventAction::install(QWidget* watched, QEvent::Type type, std::function<void()> action) {
    watched->installEventFilter(new EventAction(watched, type, std::move(action)));
}

void EventAction::hideOnPress(QWidget* pressed, QWidget* hidden) {
    install(pressed, QEvent::MouseButtonPress, [hidden] { hidden->hide(); });
}

bool EventAction::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == type_)
        action_();
    return QObject::eventFilter(watched, event);
}
