#pragma once

#include <QString>

// Every message box and question of every screen goes through here, so tests can read what was said and answer
// the questions. Only QtMessages puts boxes on the screen.
class Messages {
public:
    // The icon of the box; Plain has none.
    enum class Kind { Plain, Information, Warning, Error, Confirmation };

    virtual ~Messages() = default;

    // A box with a single "OK" button.
    virtual void show(Kind kind, const QString& text) = 0;
    // A box with "Da" and "Nu"; true for "Da".
    virtual bool ask(Kind kind, const QString& text) = 0;
    virtual void beep() = 0;

    void plain(const QString& text) { show(Kind::Plain, text); }
    void information(const QString& text) { show(Kind::Information, text); }
    void warning(const QString& text) { show(Kind::Warning, text); }
    void error(const QString& text) { show(Kind::Error, text); }
    bool question(const QString& text, Kind kind = Kind::Confirmation) { return ask(kind, text); }
};

// The process-wide service: QtMessages unless a test put another in its place. setMessages(nullptr) goes back to
// QtMessages; the previous override is returned so a test can restore it.
Messages& messages();
Messages* setMessages(Messages* replacement);

// Puts a service in place for the lifetime of the guard.
class ScopedMessages {
public:
    explicit ScopedMessages(Messages& replacement) : previous_(setMessages(&replacement)) {}
    ~ScopedMessages() { setMessages(previous_); }
    ScopedMessages(const ScopedMessages&) = delete;
    ScopedMessages& operator=(const ScopedMessages&) = delete;

private:
    Messages* previous_;
};
