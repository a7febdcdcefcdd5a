/*
 * Implements Messages by appending one tab-separated line per call to the file at path_, opening
 * and closing the file each time.
 */
#include "ui/FileMessages.h"

#include <QFile>

namespace {

QString kindName(Messages::Kind kind) {
    switch (kind) {
    case Messages::Kind::Plain:
        return QStringLiteral("plain");
    case Messages::Kind::Information:
        return QStringLiteral("information");
    case Messages::Kind::Warning:
        return QStringLiteral("warning");
    case Messages::Kind::Error:
        return QStringLiteral("error");
    case Messages::Kind::Confirmation:
        return QStringLiteral("confirmation");
    }
    // Reached only for a value outside the enum, which gives an empty kind.
    return QString();
}

} // namespace

void FileMessages::show(Kind kind, const QString& text) {
    writeLine(kindName(kind) + QLatin1Char('\t') + text);
}

bool FileMessages::ask(Kind kind, const QString& text) {
    writeLine(QStringLiteral("question\t") + kindName(kind) + QLatin1Char('\t') + text);
    // Every question is answered "no" at once, without waiting for anyone.
    return false;
}

void FileMessages::beep() {
    writeLine(QStringLiteral("beep"));
}

void FileMessages::writeLine(const QString& line) {
    QFile file(path_);
    // If the file cannot be opened the line is dropped, and no error reaches the caller.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // A line break inside a text would read as two messages.
    QString flat = line;
    // A newline becomes the two characters backslash and n, so "a" newline "b" is written as a\nb
    // on a single line.
    flat.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    file.write(flat.toUtf8() + '\n');
}
