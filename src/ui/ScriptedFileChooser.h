#pragma once

#include "ui/FileChooser.h"

#include <QStringList>

// For tests: answers each save question with the next scripted path (empty: cancelled), and keeps what was asked.
class ScriptedFileChooser final : public FileChooser {
public:
    struct Question {
        QString caption;
        QString suggested;
        QString filter;
    };

    void answer(const QString& path) { answers_ << path; }
    const QList<Question>& questions() const { return questions_; }

    QString saveFileName(QWidget*, const QString& caption, const QString& suggested, const QString& filter) override {
        questions_.append({caption, suggested, filter});
        return answers_.isEmpty() ? QString() : answers_.takeFirst();
    }

private:
    QStringList answers_;
    QList<Question> questions_;
};
