#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

class QWidget;

// Runs an action on one kind of event of a widget (a press that hides a panel, a key that starts a choice again),
// letting the widget handle the event too. The filter belongs to the widget and goes with it.
class EventAction : public QObject {
public:
    static void install(QWidget* watched, QEvent::Type type, std::function<void()> action);
    // A mouse press on `pressed` hides `hidden`.
    static void hideOnPress(QWidget* pressed, QWidget* hidden);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EventAction(QWidget* watched, QEvent::Type type, std::function<void()> action);

    QEvent::Type type_;
    std::function<void()> action_;
};
