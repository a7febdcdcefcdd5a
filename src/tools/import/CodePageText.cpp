/*
 * Converts the single-byte text of old tables to QString through one iconv descriptor per table,
 * and picks the iconv code-page name from what a Paradox header or a dBase language driver gives.
 * The constructor must succeed before decode is used, and decode resets the descriptor's state on
 * each call, so calls need no order among themselves.
 */
#include "CodePageText.h"

#include "LegacyTable.h"

#include <QByteArray>

#include <cerrno>

CodePageText::CodePageText(const QString& codePage) {
    cd_ = iconv_open("UTF-8", codePage.toLatin1().constData());
    if (cd_ == iconv_t(-1))
        throw LegacyTableError(QStringLiteral("codificarea %1 nu este cunoscuta").arg(codePage));
}

CodePageText::~CodePageText() {
    iconv_close(cd_);
}

QString CodePageText::decode(QByteArrayView bytes) {
    // Input with no byte at or above 0x80 skips iconv and is read as Latin-1.
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes.data(), bytes.size());
    QByteArray out;
    // Four output bytes per input byte plus four: 10 input bytes get a 44-byte buffer.
    out.resize(bytes.size() * 4 + 4);
    QByteArray in = bytes.toByteArray();
    char* inp = in.data();
    size_t inLeft = size_t(in.size());
    char* outp = out.data();
    size_t outLeft = size_t(out.size());
    // Resets the descriptor's state so a failure in an earlier call leaves nothing behind.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        // A successful call has converted everything left; a failure stops with inp at the byte it
        // could not take.
        if (iconv(cd_, &inp, &inLeft, &outp, &outLeft) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A byte the page does not define: the replacement character, and on.
            static const char replacement[] = "\xEF\xBF\xBD";
            if (outLeft < 3)
                break;
            memcpy(outp, replacement, 3);
            outp += 3;
            outLeft -= 3;
            // Steps past the one undefined byte, so each such byte yields exactly one replacement.
            ++inp;
            --inLeft;
        } else {
            break; // E2BIG cannot happen: four bytes per byte is more than any single-byte page needs
        }
    }
    // Only the written part is decoded: the buffer's size minus what is left unused.
    return QString::fromUtf8(out.constData(), qsizetype(out.size() - qsizetype(outLeft)));
}

QString CodePageText::fromParadox(int codePage) {
    // Zero or a negative number means the header names no page.
    if (codePage <= 0)
        return QStringLiteral("CP1250");
    return QStringLiteral("CP%1").arg(codePage);
}

QString CodePageText::fromDbase(const QString& shapelibCodePage) {
    const QString cp = shapelibCodePage.trimmed();
    if (cp.startsWith(QLatin1String("LDID/"))) {
        // The language driver bytes of the pages a Central European installation meets.
        switch (cp.mid(5).toInt()) {
        case 0x01:
            return QStringLiteral("CP437");
        case 0x02:
            return QStringLiteral("CP850");
        case 0x03:
            return QStringLiteral("CP1252");
        case 0x64:
            return QStringLiteral("CP852");
        case 0x7D:
            return QStringLiteral("CP1255");
        case 0xC8:
            return QStringLiteral("CP1250");
        case 0xC9:
            return QStringLiteral("CP1251");
        case 0x57:
            return QStringLiteral("CP1252");
        default:
            return QStringLiteral("CP1250");
        }
    }
    if (cp.isEmpty())
        return QStringLiteral("CP1250");
    // A .cpg file: "1250", "CP852", "UTF-8" ...
    bool number = false;
    // A bare number such as "1250" becomes "CP1250"; any other name passes upper-cased, so "utf-8"
    // becomes "UTF-8".
    const int n = cp.toInt(&number);
    if (number)
        return QStringLiteral("CP%1").arg(n);
    return cp.toUpper();
}
