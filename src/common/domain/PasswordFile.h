#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The access-password file CitesteSoferi.txt: its first line holds the enciphered password. The cipher text can
// hold any byte, line ends included, so it is written as "hex:" and two hex digits per byte; a first line written
// the old way (raw cipher bytes) is still read.
namespace PasswordFile {

inline const QString FileName = QStringLiteral("CitesteSoferi.txt");

QString path(const QString& dir);
bool exists(const QString& dir);
// The plain password (single-byte text), or nothing when the file is missing or unreadable.
std::optional<QByteArray> read(const QString& dir);
// Writes the file whole (one line and a line end); false when it cannot be written.
bool write(const QString& dir, const QByteArray& plainPassword);

// The first line as stored, or nothing when the file is missing or unreadable.
std::optional<QByteArray> firstLine(const QString& dir);
// Whether a typed password is the one a first line holds: a PasswordHash line, or a line enciphered the old way
// (compared exactly, in the single-byte code page). An empty line holds no password.
bool matches(const QByteArray& firstLine, const QString& typed);
// Writes the password as a PasswordHash line, replacing the file whole; false when it cannot be written.
bool writeHash(const QString& dir, const QString& password);

// The line format alone, for the file and its tests.
QByteArray encodeLine(const QByteArray& plainPassword);
QByteArray decodeLine(const QByteArray& firstLine);

} // namespace PasswordFile
