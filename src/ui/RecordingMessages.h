#pragma once

#include "ui/Messages.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

// Stands in for the message boxes in tests: remembers what was said, answers questions from a script.
class RecordingMessages final : public Messages {
public:
    struct Entry {
        Kind kind = Kind::Plain;
        bool question = false;
        QString text;
        bool answer = false; // what a question was answered; false for plain messages

        bool operator==(const Entry&) const = default;
    };

    void show(Kind kind, const QString& text) override;
    // Takes the next scripted answer, or the default answer when the script is used up.
    bool ask(Kind kind, const QString& text) override;
    void beep() override { ++beeps_; }

    void answerNext(bool yes) { answers_.push_back(yes); }
    void setDefaultAnswer(bool yes) { defaultAnswer_ = yes; }
    int pendingAnswers() const { return static_cast<int>(answers_.size()); }

    const QList<Entry>& entries() const { return entries_; }
    // The last entry; a default Entry (empty text) when nothing was said.
    Entry last() const { return entries_.isEmpty() ? Entry{} : entries_.constLast(); }
    QStringList texts() const;
    QStringList questions() const;
    bool isEmpty() const { return entries_.isEmpty(); }
    int count() const { return static_cast<int>(entries_.size()); }
    int beeps() const { return beeps_; }
    // Forgets entries and beeps; the scripted answers stay.
    void clear();

private:
    QList<Entry> entries_;
    std::deque<bool> answers_;
    bool defaultAnswer_ = false;
    int beeps_ = 0;
};
