#pragma once

#include "ui/Messages.h"

#include <QString>

// Writes every message, question and beep as a line to a file instead of putting a box on the screen, and answers
// every question "Nu": lets a program run unattended (a test starting it as a process) and still say what it said.
// Lines are "<kind>\t<text>", kinds plain, information, warning, error, confirmation, "question" lines for the
// questions, "beep" for beeps; each line is written at once, so a program that ends right after still leaves it.
class FileMessages final : public Messages {
public:
    explicit FileMessages(QString path) : path_(std::move(path)) {}

    void show(Kind kind, const QString& text) override;
    bool ask(Kind kind, const QString& text) override;
    void beep() override;

    const QString& path() const { return path_; }

private:
    void writeLine(const QString& line);

    QString path_;
};
