#pragma once

#include <QByteArray>

// The console's password cipher: a running-key XOR over single-byte text. The output has the length of the input
// and may hold any byte value, line ends included.
QByteArray EncryptText(const QByteArray& plain, int key, int multiplier, int increment);
QByteArray DecryptText(const QByteArray& cipher, int key, int multiplier, int increment);

namespace TextCipher {
// The constants of the access-password file.
constexpr int PasswordKey = 726;
constexpr int PasswordMultiplier = 30517;
constexpr int PasswordIncrement = 48263;
} // namespace TextCipher
