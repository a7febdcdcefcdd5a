/*
 * Builds the demonstration letterhead as RTF bytes and stores it as the letterhead file in a data
 * directory. logoPng draws the logo with QPainter and encodes it as PNG in memory. letterheadRtf
 * embeds that PNG as hex in an RTF picture group, followed by fixed centred heading lines.
 * writeLetterhead writes the result whole through DataFileMode.
 */
#include "NoticeData.h"

#include "tables/DataFileMode.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace NoticeData {

namespace {

// A steering wheel in a shield: shapes only, since fonts need not exist where the initializer runs.
QByteArray logoPng() {
    QImage image(160, 160, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x1f, 0x3a, 0x93), 6));
        p.setBrush(QColor(0xe8, 0xee, 0xfb));
        QPainterPath shield;
        shield.moveTo(80, 8);
        shield.lineTo(148, 30);
        shield.quadTo(146, 118, 80, 152);
        shield.quadTo(14, 118, 12, 30);
        shield.closeSubpath();
        p.drawPath(shield);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0xb0, 0x1c, 0x1c), 9));
        p.drawEllipse(QPointF(80, 78), 42, 42);
        p.setBrush(QColor(0xb0, 0x1c, 0x1c));
        p.drawEllipse(QPointF(80, 78), 9, 9);
        p.drawLine(QPointF(80, 78), QPointF(40, 78));
        p.drawLine(QPointF(80, 78), QPointF(120, 78));
        p.drawLine(QPointF(80, 78), QPointF(80, 118));
    }
    // The PNG goes into a QByteArray through a QBuffer, so no file is involved.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

QByteArray letterheadRtf() {
    // Each PNG byte becomes two hex digits, which the RTF picture group expects.
    QByteArray hex = logoPng().toHex();
    // After a newline is inserted at position 128 the next line begins at 129, so a step of 129
    // keeps every line at 128 hex digits.
    for (qsizetype i = 128; i < hex.size(); i += 129)
        hex.insert(i, '\n');
    // 160 pixels shown 2 cm wide (1134 twips = 2 cm).
    return QByteArrayLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\n"
                             "\\pard\\qc\\f0\\fs28{\\pict\\pngblip\\picw160\\pich160\\picwgoal1134\\pichgoal1134\n") +
           hex +
           QByteArrayLiteral("}\\par\n"
                             "\\pard\\qc\\b\\fs28 LABORATOR DE PSIHOLOGIA TRANSPORTURILOR\\par\n"
                             "\\b0\\fs20 Str. Republicii nr. 1, Ploiesti - tel. 0244 000 000\\par\n"
                             "\\fs20 Autorizat de Colegiul Psihologilor din Romania\\par\n"
                             "\\pard\\par\n}\n");
}

// Returns whatever writeWhole reports; the file name comes from the header's LetterheadFile.
bool writeLetterhead(const QString& dir) {
    return DataFileMode::writeWhole(QDir(dir).filePath(LetterheadFile), letterheadRtf());
}

} // namespace NoticeData
