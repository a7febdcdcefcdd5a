#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <array>

// A Windows single-byte code page as a table of its 128 upper characters. Windows-1250 and Windows-1252 are built
// in, because the text files and rich text of this system use them and Qt's own converters may not have them.
class SingleByteCodePage {
public:
    static const SingleByteCodePage& windows1250();
    static const SingleByteCodePage& windows1252();
    // The code page with this Windows number, or nullptr when neither built in nor known to the platform.
    static const SingleByteCodePage* forNumber(int codePage);

    int number() const { return number_; }
    char16_t toUnicode(unsigned char byte) const { return byte < 0x80 ? char16_t(byte) : upper_[byte - 0x80]; }
    QString decode(QByteArrayView bytes) const;
    // The byte for this character, or -1 when the code page has none. Letters with comma below, which the
    // old code pages lack, are given as their cedilla forms where those exist.
    int fromUnicode(char16_t ch) const;
    // Characters without a byte become '?'.
    QByteArray encode(QStringView text) const;

    SingleByteCodePage(int number, const std::array<char16_t, 128>& upper);

private:
    int number_;
    std::array<char16_t, 128> upper_;
};
