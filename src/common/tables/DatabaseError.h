#pragma once

#include <QString>
#include <stdexcept>

// The one error every table operation raises: which file, and what went wrong with it.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& file, const QString& message, int sqliteCode = 0);

    const QString& file() const { return file_; }
    const QString& message() const { return message_; }
    int sqliteCode() const { return sqliteCode_; }
    // Another program held the file longer than the engine waits for it.
    bool isBusy() const;
    QString text() const;

private:
    QString file_;
    QString message_;
    int sqliteCode_;
};
