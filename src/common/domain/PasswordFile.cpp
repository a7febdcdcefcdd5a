#include "PasswordFile.h"

#include "TextCipher.h"
#include "tables/DataFileMode.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cctype>

namespace PasswordFile {

namespace {
const QByteArray HexMark = QByteArrayLiteral("hex:");

bool isHex(const QByteArray& s) {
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
    const QByteArray rest = line.mid(HexMark.size()).trimmed();
    if (line.startsWith(HexMark) && isHex(rest))
        cipher = QByteArray::fromHex(rest);
    return DecryptText(cipher, TextCipher::PasswordKey, TextCipher::PasswordMultiplier, TextCipher::PasswordIncrement);
}

std::optional<QByteArray> read(const QString& dir) {
    QFile f(path(dir));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray all = f.readAll();
    qsizetype end = all.indexOf('\n');
    QByteArray line = end < 0 ? all : all.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    return decodeLine(line);
}

bool write(const QString& dir, const QByteArray& plain) {
    QSaveFile f(path(dir));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(encodeLine(plain) + "\r\n");
    if (!f.commit())
        return false;
    DataFileMode::apply(path(dir));
    return true;
}

} // namespace PasswordFile
