/*
 * Implements a running-key XOR cipher whose 16-bit key is advanced from each cipher byte, so
 * encrypting and decrypting walk the same key sequence.
 */
#include "TextCipher.h"

namespace {

// The key moves on with each cipher byte, so encrypting and decrypting share this one step.
quint32 nextKey(quint32 k, quint8 cipherByte, int multiplier, int increment) {
    // The sum and product wrap in 32 bits, and the mask keeps the low 16 bits as the next key.
    return ((quint32(cipherByte) + k) * quint32(multiplier) + quint32(increment)) & 0xFFFFu;
}

} // namespace

QByteArray EncryptText(const QByteArray& plain, int key, int multiplier, int increment) {
    QByteArray out(plain.size(), '\0');
    quint32 k = quint32(key) & 0xFFFFu;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // Only the key's high byte masks each byte; the key then advances on the cipher byte just
        // produced, the same byte that decryption reads.
        const quint8 c = quint8(plain[i]) ^ quint8((k >> 8) & 0xFF);
        out[i] = char(c);
        k = nextKey(k, c, multiplier, increment);
    }
    return out;
}

QByteArray DecryptText(const QByteArray& cipher, int key, int multiplier, int increment) {
    QByteArray out(cipher.size(), '\0');
    quint32 k = quint32(key) & 0xFFFFu;
    for (qsizetype i = 0; i < cipher.size(); ++i) {
        const quint8 c = quint8(cipher[i]);
        out[i] = char(c ^ quint8((k >> 8) & 0xFF));
        k = nextKey(k, c, multiplier, increment);
    }
    return out;
}
