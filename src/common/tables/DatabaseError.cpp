/*
 * Keeps file, message and engine code apart, while what() reads "file: message".
 */
#include "DatabaseError.h"

#include <sqlite3.h>

DatabaseError::DatabaseError(const QString& file, const QString& message, int sqliteCode)
    : std::runtime_error((file + QStringLiteral(": ") + message).toStdString()), file_(file), message_(message),
      sqliteCode_(sqliteCode) {}

QString DatabaseError::text() const {
    return QString::fromStdString(what());
}

bool DatabaseError::isBusy() const {
    // The low byte of an extended code is its primary code.
    const int primary = sqliteCode_ & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}
