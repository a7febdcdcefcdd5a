/*
 * Converts text through the shared Windows-1250 table, and reads legacy files by trying UTF-8
 * first.
 */
#include "CodePage1250.h"

#include "SingleByteCodePage.h"

#include <QStringDecoder>

namespace CodePage1250 {

QString decode(QByteArrayView bytes) {
    return SingleByteCodePage::windows1250().decode(bytes);
}

QByteArray encode(QStringView text) {
    return SingleByteCodePage::windows1250().encode(text);
}

QString decodeText(QByteArrayView bytes) {
    // A stateless decoder sets hasError on any invalid sequence, so a Windows-1250 file with
    // accented bytes falls back.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decode(bytes);
}

} // namespace CodePage1250
