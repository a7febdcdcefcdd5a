/*
 * Reads, checks and writes the access-password file. A stored first line is either a PasswordHash
 * string or text enciphered with the fixed cipher constants, which encodeLine writes as hex behind
 * a marker and decodeLine also accepts raw. matches() tells the two kinds apart by the hash
 * prefix. Each write replaces the whole file with one line ended by CR LF.
 */
#include "PasswordFile.h"

#include "PasswordHash.h"
#include "TextCipher.h"
#include "rtf/CodePage1250.h"
#include "tables/DataFileMode.h"

#include <QDir>
#include <QFile>
#include <cctype>

namespace PasswordFile {

namespace {
const QByteArray HexMark = QByteArrayLiteral("hex:");

bool isHex(const QByteArray& s) {
    // An odd length or any non-hex byte means the rest is not hex, so decodeLine then deciphers
    // the whole line as raw bytes.
    if (s.isEmpty() || s.size() % 2 != 0)
        return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}
} // namespace

QString path(const QString& dir) {
    return QDir(dir).filePath(FileName);
}

bool exists(const QString& dir) {
    return QFile::exists(path(dir));
}

QByteArray encodeLine(const QByteArray& plain) {
    return HexMark +
           EncryptText(plain, TextCipher::PasswordKey, TextCipher::PasswordMultiplier, TextCipher::PasswordIncrement)
               .toHex();
}

QByteArray decodeLine(const QByteArray& line) {
    QByteArray cipher = line;
    // Raw cipher bytes can themselves begin with the marker; only when everything after it is
    // valid hex is the line taken as the hex form.
    const QByteArray rest = line.mid(HexMark.size()).trimmed();
    if (line.startsWith(HexMark) && isHex(rest))
        cipher = QByteArray::fromHex(rest);
    return DecryptText(cipher, TextCipher::PasswordKey, TextCipher::PasswordMultiplier, TextCipher::PasswordIncrement);
}

std::optional<QByteArray> firstLine(const QString& dir) {
    QFile f(path(dir));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = f.readAll();
    qsizetype end = all.indexOf('\n');
    // Only the first line counts, and a trailing CR from a CR LF end is cut off, so an empty file
    // or a leading line end gives an empty line rather than nothing.
    QByteArray line = end < 0 ? all : all.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

std::optional<QByteArray> read(const QString& dir) {
    const auto line = firstLine(dir);
    if (!line)
        return std::nullopt;
    return decodeLine(*line);
}

bool matches(const QByteArray& line, const QString& typed) {
    if (line.isEmpty())
        return false;
    const QString stored = QString::fromLatin1(line);
    // A hash line is checked by PasswordHash; otherwise the line is deciphered and compared byte
    // for byte with the typed text in code page 1250, so letter case matters.
    if (PasswordHash::isHash(stored))
        return PasswordHash::verify(stored, typed) == PasswordHash::Result::Match;
    return decodeLine(line) == CodePage1250::encode(typed);
}

namespace {
bool writeLine(const QString& dir, const QByteArray& line) {
    // Made with the directory's own mode from the start, never wider for a moment.
    return DataFileMode::writeWhole(path(dir), line + "\r\n");
}
} // namespace

bool write(const QString& dir, const QByteArray& plain) {
    return writeLine(dir, encodeLine(plain));
}

bool writeHash(const QString& dir, const QString& password) {
    return writeLine(dir, PasswordHash::hash(password).toLatin1());
}

} // namespace PasswordFile
