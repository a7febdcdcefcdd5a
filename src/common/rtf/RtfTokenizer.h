#pragma once

#include <QByteArrayView>

// One lexical element of an RTF stream.
struct RtfToken {
    enum Type {
        End,
        GroupStart,
        GroupEnd,
        ControlWord,   // \word or \wordN; word, hasParameter, parameter
        ControlSymbol, // \x for a non-letter x; symbol
        HexByte,       // \'hh; parameter is the byte, or -1 when the escape is cut short or not hexadecimal
        Text,          // a run of plain bytes; text
    };
    Type type = End;
    QByteArrayView word;
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;
    QByteArrayView text;
};

// Splits RTF into tokens without interpreting them. Never reads past the end; parameters are clamped to the int
// range and over-long control words are cut, so no input can make it misbehave.
class RtfTokenizer {
public:
    static constexpr int kMaxWordLength = 32;

    explicit RtfTokenizer(QByteArrayView data) : data_(data) {}

    RtfToken next();
    // The raw bytes after \binN; fewer when the data ends sooner.
    QByteArrayView takeBinary(qint64 count);
    qsizetype position() const { return pos_; }
    bool atEnd() const { return pos_ >= data_.size(); }

private:
    RtfToken readControl();

    QByteArrayView data_;
    qsizetype pos_ = 0;
};
