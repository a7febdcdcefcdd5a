/*
 * Cuts an RTF byte stream into tokens on demand: each next() call looks at the byte under pos_ and
 * returns a brace, a control word, control symbol or hex escape, or a run of plain text, skipping
 * line ends on the way. Tokens are slices of the caller's data rather than copies, so that data
 * must outlive them. \bin payloads are not recognised here; the caller takes them with takeBinary
 * after it has seen the control word.
 */
#include "RtfTokenizer.h"

#include <algorithm>
#include <climits>

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfToken RtfTokenizer::next() {
    RtfToken token;
    while (pos_ < data_.size()) {
        const char c = data_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            token.type = RtfToken::GroupStart;
            return token;
        case '}':
            ++pos_;
            token.type = RtfToken::GroupEnd;
            return token;
        case '\\':
            return readControl();
        case '\r':
        case '\n':
            // Line ends only wrap the file; they carry no meaning.
            ++pos_;
            continue;
        // A text run stops at anything the switch handles, so the next call starts on a brace,
        // backslash or line end; "ab\par" gives the Text "ab" first.
        default: {
            const qsizetype start = pos_;
            while (pos_ < data_.size()) {
                const char d = data_[pos_];
                if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n')
                    break;
                ++pos_;
            }
            token.type = RtfToken::Text;
            token.text = data_.sliced(start, pos_ - start);
            return token;
        }
        }
    }
    token.type = RtfToken::End;
    return token;
}

RtfToken RtfTokenizer::readControl() {
    RtfToken token;
    ++pos_; // the backslash
    // A backslash as the very last byte yields End rather than reading past the data.
    if (pos_ >= data_.size()) {
        token.type = RtfToken::End;
        return token;
    }
    const char first = data_[pos_];
    if (!isLetter(first)) {
        ++pos_;
        if (first == '\'') {
            token.type = RtfToken::HexByte;
            token.parameter = -1;
            int value = 0;
            int digits = 0;
            // At most two hex digits are taken; "\'4g" consumes only the 4, leaves g for the next
            // text run, and reports -1.
            while (digits < 2 && pos_ < data_.size()) {
                const int v = hexValue(data_[pos_]);
                if (v < 0)
                    break;
                value = value * 16 + v;
                ++pos_;
                ++digits;
            }
            if (digits == 2)
                token.parameter = value;
            return token;
        }
        token.type = RtfToken::ControlSymbol;
        token.symbol = first;
        return token;
    }

    // The position moves past every letter even when the word is cut to kMaxWordLength, so the
    // tail of a long word never turns into text.
    const qsizetype start = pos_;
    while (pos_ < data_.size() && isLetter(data_[pos_]))
        ++pos_;
    token.type = RtfToken::ControlWord;
    token.word = data_.sliced(start, std::min<qsizetype>(pos_ - start, kMaxWordLength));

    bool negative = false;
    // A minus counts only when a digit follows it: in "\li-x" there is no parameter and "-x" is
    // read as text.
    if (pos_ + 1 < data_.size() && data_[pos_] == '-' && isDigit(data_[pos_ + 1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < data_.size() && isDigit(data_[pos_])) {
        long long value = 0;
        while (pos_ < data_.size() && isDigit(data_[pos_])) {
            // Accumulating stops once value passes INT_MAX, so the long long cannot overflow
            // however many digits follow; "\fs99999999999" clamps to INT_MAX, with a minus to
            // INT_MIN.
            if (value <= INT_MAX)
                value = value * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        if (negative)
            value = -value;
        token.hasParameter = true;
        token.parameter = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
    }
    // A single space ends the control word and is part of it.
    if (pos_ < data_.size() && data_[pos_] == ' ')
        ++pos_;
    return token;
}

QByteArrayView RtfTokenizer::takeBinary(qint64 count) {
    const qint64 available = data_.size() - pos_;
    // A negative count takes nothing and a count beyond the data takes what remains, so pos_ never
    // passes the end.
    const qint64 n = std::clamp<qint64>(count, 0, available);
    const QByteArrayView bytes = data_.sliced(pos_, n);
    pos_ += n;
    return bytes;
}
