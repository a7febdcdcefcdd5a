/*
 * Maps bytes of Windows single-byte code pages to UTF-16 and back through a 128-entry table per
 * page, covering bytes 0x80 to 0xFF, while bytes below 0x80 pass through as ASCII. Windows-1250
 * and Windows-1252 are built once as function-local statics; the other Windows numbers are read
 * from the platform's converters the first time they are asked for and then cached for the life of
 * the program. Table entries of 0xFFFD mark bytes with no character, and no character is ever
 * encoded to them.
 */
#include "SingleByteCodePage.h"

#include <QMutex>
#include <QStringDecoder>
#include <map>
#include <memory>

namespace {

constexpr std::array<char16_t, 128> kWindows1250 = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Fills the upper half from Latin-1 at compile time: index 0x20 (byte 0xA0) becomes U+00A0, and
// index 0x7F (byte 0xFF) becomes U+00FF.
constexpr std::array<char16_t, 128> windows1252Table() {
    std::array<char16_t, 128> table = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
    };
    // From 0xA0 on, Windows-1252 is Latin-1.
    for (int i = 0x20; i < 0x80; ++i)
        table[i] = char16_t(0x80 + i);
    return table;
}

// Romanian letters with comma below, and the cedilla letters the old code pages carry instead.
char16_t cedillaForm(char16_t ch) {
    switch (ch) {
    case 0x0218:
        return 0x015E;
    case 0x0219:
        return 0x015F;
    case 0x021A:
        return 0x0162;
    case 0x021B:
        return 0x0163;
    default:
        return ch;
    }
}

// Other single-byte Windows code pages come from the platform's converters when it has them.
bool isWindowsSingleByte(int codePage) {
    return codePage == 874 || (codePage >= 1250 && codePage <= 1258);
}

// Asks for each of the 128 upper bytes on its own, so a byte that decodes to no character, or to
// more than one, becomes 0xFFFD rather than shifting later entries. Returns nullptr when the
// platform has no converter with this name.
std::unique_ptr<SingleByteCodePage> fromPlatform(int codePage) {
    const QByteArray name = "windows-" + QByteArray::number(codePage);
    std::array<char16_t, 128> upper{};
    for (int i = 0; i < 128; ++i) {
        // A fresh stateless decoder per byte keeps hasError() and any carried-over state tied to
        // this byte alone.
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid())
            return nullptr;
        const char byte = char(0x80 + i);
        const QString text = decoder.decode(QByteArrayView(&byte, 1));
        upper[i] = (text.size() == 1 && !decoder.hasError()) ? text.at(0).unicode() : char16_t(0xFFFD);
    }
    return std::make_unique<SingleByteCodePage>(codePage, upper);
}

} // namespace

SingleByteCodePage::SingleByteCodePage(int number, const std::array<char16_t, 128>& upper)
    : number_(number), upper_(upper) {}

const SingleByteCodePage& SingleByteCodePage::windows1250() {
    static const SingleByteCodePage page(1250, kWindows1250);
    return page;
}

const SingleByteCodePage& SingleByteCodePage::windows1252() {
    static const SingleByteCodePage page(1252, windows1252Table());
    return page;
}

const SingleByteCodePage* SingleByteCodePage::forNumber(int codePage) {
    if (codePage == 1250)
        return &windows1250();
    if (codePage == 1252)
        return &windows1252();
    if (!isWindowsSingleByte(codePage))
        return nullptr;

    // The mutex makes lookup and insertion atomic across threads, and the map's unique_ptr keeps
    // every returned page at a fixed address.
    static QMutex mutex;
    static std::map<int, std::unique_ptr<SingleByteCodePage>> others;
    QMutexLocker lock(&mutex);
    auto it = others.find(codePage);
    if (it == others.end())
        it = others.emplace(codePage, fromPlatform(codePage)).first;
    return it->second.get();
}

QString SingleByteCodePage::decode(QByteArrayView bytes) const {
    // Each byte yields exactly one UTF-16 unit, so the string has the byte count as its length and
    // the loop fills every slot.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(toUnicode(static_cast<unsigned char>(byte)));
    return text;
}

int SingleByteCodePage::fromUnicode(char16_t ch) const {
    if (ch < 0x80)
        return ch;
    // Looks for the character itself first and only then for its cedilla form, so a page that has
    // the comma letter keeps its own byte. When there is no cedilla form, the same character is
    // simply searched twice.
    for (const char16_t wanted : {ch, cedillaForm(ch)}) {
        for (int i = 0; i < 128; ++i) {
            // The 0xFFFD check keeps U+FFFD from matching a byte that has no character.
            if (upper_[i] == wanted && wanted != 0xFFFD)
                return 0x80 + i;
        }
    }
    return -1;
}

QByteArray SingleByteCodePage::encode(QStringView text) const {
    QByteArray bytes;
    // One output byte per UTF-16 unit; an unmapped character, or either half of a surrogate pair,
    // becomes '?'.
    bytes.reserve(text.size());
    for (const QChar ch : text) {
        const int byte = fromUnicode(ch.unicode());
        bytes.append(byte < 0 ? '?' : char(byte));
    }
    return bytes;
}
