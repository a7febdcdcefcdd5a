#pragma once

#include <QByteArrayView>
#include <QString>

#include <iconv.h>

// Turns the single-byte texts of one old table into Unicode. Qt's own converters lack the DOS pages (852 among
// them), so glibc's iconv does it; a byte the page has no character for becomes U+FFFD rather than stopping the
// import.
class CodePageText {
public:
    // `codePage` as iconv names it ("CP852", "CP1250"); throws LegacyTableError when iconv does not know it.
    explicit CodePageText(const QString& codePage);
    ~CodePageText();
    CodePageText(const CodePageText&) = delete;
    CodePageText& operator=(const CodePageText&) = delete;

    QString decode(QByteArrayView bytes);

    // The code page of a Paradox header's DOS code page number (852 -> "CP852"); Windows-1250 when none is given.
    static QString fromParadox(int codePage);
    // The code page of a dBase language driver ("LDID/100" as shapelib gives it, or a .cpg file's content);
    // Windows-1250, the system's own, when the table names none.
    static QString fromDbase(const QString& shapelibCodePage);

private:
    iconv_t cd_;
};
