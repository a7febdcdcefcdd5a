#pragma once

#include <QByteArray>
#include <QString>

// The demonstration's letterhead of the college notice: Antet.rtf with the laboratory's heading and a small logo,
// drawn here so that no binary file has to ship. A plain installation has none; the laboratory writes its own.
namespace NoticeData {

inline const QString LetterheadFile = QStringLiteral("Antet.rtf");

QByteArray letterheadRtf();
bool writeLetterhead(const QString& dir);

} // namespace NoticeData
