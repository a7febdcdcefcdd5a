/*
 * Records every message and question, in order, for tests to read back, and answers questions from
 * the script.
 */
#include "ui/RecordingMessages.h"

void RecordingMessages::show(Kind kind, const QString& text) {
    entries_.append({kind, false, text, false});
}

bool RecordingMessages::ask(Kind kind, const QString& text) {
    // Scripted answers are used first in, first out; after answerNext(true) alone, the first ask
    // returns true and later ones return the default.
    bool answer = defaultAnswer_;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    entries_.append({kind, true, text, answer});
    return answer;
}

QStringList RecordingMessages::texts() const {
    QStringList result;
    for (const Entry& entry : entries_)
        result.append(entry.text);
    return result;
}

QStringList RecordingMessages::questions() const {
    QStringList result;
    for (const Entry& entry : entries_) {
        if (entry.question)
            result.append(entry.text);
    }
    return result;
}

void RecordingMessages::clear() {
    entries_.clear();
    beeps_ = 0;
}
