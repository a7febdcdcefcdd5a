#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The system's legacy text encoding, Windows-1250 (Central European), for text files written by the old programs.
namespace CodePage1250 {

QString decode(QByteArrayView bytes);
// Letters with comma below (ș ț) become their cedilla forms (ş ţ); characters without a byte become '?'.
QByteArray encode(QStringView text);
// A legacy text file: UTF-8 when the bytes are valid UTF-8 (a byte order mark is dropped), else Windows-1250.
QString decodeText(QByteArrayView bytes);

} // namespace CodePage1250
