#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QWidget;

// Runs an action on one kind of event of a widget (a press that hides a panel, a key that starts a choice again),
// letting the widget handle the event too unless the action takes its place. The filter belongs to the widget and
// goes with it.
class EventAction : public QObject {
public:
    static void install(QWidget* watched, QEvent::Type type, std::function<void()> action);
    // A mouse press on `pressed` hides `hidden`.
    static void hideOnPress(QWidget* pressed, QWidget* hidden);
    // Enter (either key) on `watched` runs `action` in place of what the widget would do with it.
    static void onEnter(QWidget* watched, std::function<void()> action);
    // A key that moves or types in `watched` runs `action`; Tab, Enter, Esc and a modifier alone do not.
    static void onMovingKey(QWidget* watched, std::function<void()> action);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventAction(QWidget* watched, std::function<bool(QEvent*)> matches, bool takesEvent, std::function<void()> action);

    std::function<bool(QEvent*)> matches_;
    bool takesEvent_;
    std::function<void()> action_;
};
