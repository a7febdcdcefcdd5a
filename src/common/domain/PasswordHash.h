#pragma once

#include <QString>

// Psychologists' passwords are kept as salted Argon2id hashes. Rows written before that hold the password in
// clear; they still identify (exactly, case-sensitively) and should then be replaced by a hash.
namespace PasswordHash {

enum class Result { NoMatch, Match, MatchClearText };

QString hash(const QString& password);
bool isHash(const QString& stored);
Result verify(const QString& stored, const QString& typed);

} // namespace PasswordHash
