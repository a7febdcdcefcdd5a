#include "DatabaseError.h"

DatabaseError::DatabaseError(const QString& file, const QString& message, int sqliteCode)
    : std::runtime_error((file + QStringLiteral(": ") + message).toStdString()), file_(file), message_(message),
      sqliteCode_(sqliteCode) {}

QString DatabaseError::text() const { return QString::fromStdString(what()); }
