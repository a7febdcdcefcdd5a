/*
 * Reads a dBase table through shapelib behind the LegacyTable interface. openFile checks the sizes
 * in the 32-byte header against the file's length before handing the path to DBFOpen, then picks
 * the code page from the table's language driver and builds one CodePageText and the field list,
 * keeping each field's native type letter. read turns one record's string attributes into
 * LegacyValues by that letter, returning false for a record marked deleted. The handle is freed in
 * release, which runs both from the destructor and when the constructor throws.
 */
#include "DbaseTable.h"

#include "domain/DateValue.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

namespace {

DBFHandle handle(void* p) {
    return static_cast<DBFHandle>(p);
}

LegacyType typeOf(char native) {
    switch (native) {
    case 'C':
        return LegacyType::Text;
    case 'N':
    case 'F':
        return LegacyType::Number;
    case 'L':
        return LegacyType::Logical;
    case 'D':
        return LegacyType::Date;
    default:
        // Any other letter becomes Other, and read leaves such a field empty.
        return LegacyType::Other;
    }
}

} // namespace

DbaseTable::DbaseTable(const QString& path) {
    try {
        openFile(path);
    } catch (...) {
        release(); // the destructor does not run for a constructor that throws
        throw;
    }
}

void DbaseTable::openFile(const QString& path) {
    // The header is checked against the file before shapelib is trusted with it: a table cut short would
    // otherwise read past its end.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LegacyTableError(QStringLiteral("nu poate fi deschis: %1").arg(f.errorString()));
    const QByteArray head = f.read(32);
    if (head.size() < 32)
        throw LegacyTableError(QStringLiteral("antet deteriorat"));
    f.close();
    dbf_ = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!dbf_)
        throw LegacyTableError(QStringLiteral("nu este un tabel dBase citibil"));
    rows_ = DBFGetRecordCount(handle(dbf_));
    const auto u16 = [&head](int at) {
        // A little-endian 16-bit value at a header offset: bytes 0x41 and 0x01 give 0x0141, that
        // is 321.
        return int(static_cast<unsigned char>(head[at])) | int(static_cast<unsigned char>(head[at + 1])) << 8;
    };
    const qint64 headerSize = u16(8), recordSize = u16(10);
    // A header announcing 100 rows of 50 bytes after a 161-byte header needs a file of at least
    // 5161 bytes; a shorter file, a negative row count or a zero record size is refused.
    if (rows_ < 0 || recordSize <= 0 || headerSize + qint64(rows_) * recordSize > QFileInfo(path).size())
        throw LegacyTableError(QStringLiteral("fisier trunchiat: antetul anunta %1 randuri").arg(rows_));
    const char* cp = DBFGetCodePage(handle(dbf_));
    // A null code page from shapelib counts as none, which fromDbase turns into CP1250.
    codePage_ = CodePageText::fromDbase(cp ? QString::fromLatin1(cp) : QString());
    text_ = std::make_unique<CodePageText>(codePage_);
    for (int i = 0; i < DBFGetFieldCount(handle(dbf_)); ++i) {
        // The buffer is one longer than the read length and zero-filled, so the name always ends
        // in a zero.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(handle(dbf_), i, name, &width, &decimals);
        const char native = DBFGetNativeFieldType(handle(dbf_), i);
        LegacyField lf;
        lf.name = QString::fromLatin1(name);
        lf.type = typeOf(native);
        lf.width = width;
        lf.typeName = QString(QLatin1Char(native));
        fields_.push_back(lf);
        native_.push_back(native);
    }
}

DbaseTable::~DbaseTable() {
    release();
}

void DbaseTable::release() {
    if (dbf_) {
        DBFClose(handle(dbf_));
        dbf_ = nullptr;
    }
}

bool DbaseTable::read(int row, std::vector<LegacyValue>& values) {
    DBFHandle h = handle(dbf_);
    // A deleted record returns false and leaves values as they were.
    if (DBFIsRecordDeleted(h, row))
        return false;
    values.assign(fields_.size(), LegacyValue());
    for (size_t i = 0; i < fields_.size(); ++i) {
        const int field = int(i);
        // A NULL attribute leaves the field empty.
        if (DBFIsAttributeNULL(h, row, field))
            continue;
        const char* raw = DBFReadStringAttribute(h, row, field);
        if (!raw)
            throw LegacyTableError(QStringLiteral("randul %1 nu poate fi citit").arg(row + 1));
        LegacyValue& v = values[i];
        // The trimmed bytes serve the number, logical and date cases; text is decoded from the
        // untrimmed raw bytes and only trailing spaces are cut, so leading spaces stay.
        const QByteArray bytes = QByteArray(raw).trimmed();
        switch (native_[i]) {
        case 'C':
            v.kind = LegacyValue::Kind::Text;
            v.text = text_->decode(QByteArrayView(raw));
            while (v.text.endsWith(QLatin1Char(' ')))
                v.text.chop(1);
            break;
        case 'N':
        case 'F': {
            bool ok = false;
            // A number that does not parse leaves the field empty rather than failing the row.
            const double n = bytes.toDouble(&ok);
            if (ok) {
                v.kind = LegacyValue::Kind::Number;
                v.number = n;
            }
            break;
        }
        case 'L':
            v.kind = LegacyValue::Kind::Number;
            // Only T, t, Y or y is true; any other content, a blank included, is 0.
            v.number = (bytes == "T" || bytes == "t" || bytes == "Y" || bytes == "y") ? 1 : 0;
            break;
        case 'D': {
            // Dates are read as eight digits in yyyyMMdd order; content that does not parse
            // becomes BadDate and keeps its raw text.
            const QDate d = QDate::fromString(QString::fromLatin1(bytes), QStringLiteral("yyyyMMdd"));
            if (d.isValid()) {
                v.kind = LegacyValue::Kind::Date;
                v.number = DateValue::fromDate(d);
            } else {
                v.kind = LegacyValue::Kind::BadDate;
                v.text = QString::fromLatin1(bytes);
            }
            break;
        }
        default:
            break;
        }
    }
    return true;
}
