#pragma once

#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextTableCellFormat>

// What the RTF reader hands to the document builder: paragraphs with their runs, and table rows, both already
// in Qt's terms. Images are runs whose format is a QTextImageFormat.

struct RtfRun {
    QString text;
    QTextCharFormat format;
};

struct RtfParagraph {
    QTextBlockFormat blockFormat;
    QTextCharFormat markFormat; // the paragraph mark's format, which sizes an empty line
    QList<RtfRun> runs;

    bool isEmpty() const { return runs.isEmpty(); }
};

struct RtfCellDef {
    int right = 0;                    // right edge in twips from the page margin
    bool mergedWithPrevious = false;  // \clmrg
    bool startsVerticalMerge = false; // \clvmgf
    bool mergedWithAbove = false;     // \clvmrg
    bool hasBorder = false;
    int borderWidth = 0; // twips
    QColor borderColor;
    QTextTableCellFormat format; // padding, background, vertical alignment
};

struct RtfRowDef {
    int left = 0; // \trleft, twips
    Qt::Alignment alignment = Qt::AlignLeft;
    QList<RtfCellDef> cells;
};

struct RtfRow {
    RtfRowDef def;
    QList<QList<RtfParagraph>> cells;
};
