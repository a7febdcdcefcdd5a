/*
 * Hashes and checks passwords with libsodium's password hashing at its interactive cost limits,
 * initialising the library on first use. A stored value with the Argon2 prefix is verified by
 * libsodium; any other non-empty value is compared as clear text.
 */
#include "PasswordHash.h"

#include <sodium.h>
#include <stdexcept>

namespace PasswordHash {

namespace {
void ensureSodium() {
    // The static is initialised once, thread-safely, on the first call; if that initialisation
    // failed, every later call throws too.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}
} // namespace

QString hash(const QString& password) {
    ensureSodium();
    const QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, pw.constData(), quint64(pw.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    // The string holds the algorithm, its parameters, a random salt and the hash, so hashing the
    // same password twice gives different strings.
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2")); }

Result verify(const QString& stored, const QString& typed) {
    if (!isHash(stored))
        return !stored.isEmpty() && stored == typed ? Result::MatchClearText : Result::NoMatch;
    ensureSodium();
    const QByteArray h = stored.toLatin1();
    const QByteArray pw = typed.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), pw.constData(), quint64(pw.size())) == 0 ? Result::Match
                                                                                            : Result::NoMatch;
}

} // namespace PasswordHash
