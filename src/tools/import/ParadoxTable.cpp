/*
 * Reads a Paradox file through pxlib. Opening checks the header against the file size and against
 * the field widths. It records each field's offset, length, type and decimal count, and builds one
 * code-page decoder for field names and texts. read fetches a record into a reused buffer and
 * converts each field by its pxlib type into a LegacyValue; blank fields and unread types stay
 * Null. pxlib reports errors through paradoxError, which stores the message in the table's
 * lastError_. openFile and read add that message to the LegacyTableError they throw.
 */
#include "ParadoxTable.h"

#include "domain/DateValue.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>

// pxlib's header declares its functions without C linkage for C++.
extern "C" {
#include <paradox.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// pxlib counts days from 1 January of the year 1 as day 1; the Julian day of that day is 1721426.
constexpr qint64 ParadoxDayZero = 1721425;

// Every integer, floating, currency and BCD type becomes Number. Time, memo, blob and other types
// become Other, and read leaves their values Null.
LegacyType typeOf(char t) {
    switch (t) {
    case pxfAlpha:
        return LegacyType::Text;
    case pxfDate:
        return LegacyType::Date;
    case pxfTimestamp:
        return LegacyType::Timestamp;
    case pxfLogical:
        return LegacyType::Logical;
    case pxfShort:
    case pxfLong:
    case pxfAutoInc:
    case pxfNumber:
    case pxfCurrency:
    case pxfBCD:
        return LegacyType::Number;
    default:
        return LegacyType::Other;
    }
}

// The names are only for messages; a code not listed shows as "tip" and its number.
QString typeName(char t) {
    switch (t) {
    case pxfAlpha:
        return QStringLiteral("alpha");
    case pxfDate:
        return QStringLiteral("date");
    case pxfShort:
        return QStringLiteral("short");
    case pxfLong:
        return QStringLiteral("long");
    case pxfCurrency:
        return QStringLiteral("money");
    case pxfNumber:
        return QStringLiteral("number");
    case pxfLogical:
        return QStringLiteral("logical");
    case pxfMemoBLOb:
        return QStringLiteral("memo");
    case pxfBLOb:
        return QStringLiteral("blob");
    case pxfFmtMemoBLOb:
        return QStringLiteral("fmtmemo");
    case pxfOLE:
        return QStringLiteral("ole");
    case pxfGraphic:
        return QStringLiteral("graphic");
    case pxfTime:
        return QStringLiteral("time");
    case pxfTimestamp:
        return QStringLiteral("timestamp");
    case pxfAutoInc:
        return QStringLiteral("autoinc");
    case pxfBCD:
        return QStringLiteral("bcd");
    case pxfBytes:
        return QStringLiteral("bytes");
    default:
        return QStringLiteral("tip %1").arg(int(t));
    }
}

// Wraps a day count, already in the system's day values, as a Date value.
LegacyValue dayValue(double days) {
    LegacyValue v;
    v.kind = LegacyValue::Kind::Date;
    v.number = days;
    return v;
}

} // namespace

// data is the table pointer openFile passes to PX_new3; with null data the message is dropped.
void paradoxError(px_doc*, int, const char* msg, void* data) {
    // pxlib reports through this hook and then returns a failure; the message goes with the error thrown.
    auto* table = static_cast<ParadoxTable*>(data);
    if (table)
        table->lastError_ = QString::fromLocal8Bit(msg).trimmed();
}

ParadoxTable::ParadoxTable(const QString& path) : path_(path) {
    try {
        openFile(path);
    } catch (...) {
        // release checks each handle before closing it, so it copes with a file opened but never
        // made a pxlib document.
        release(); // the destructor does not run for a constructor that throws
        throw;
    }
}

void ParadoxTable::openFile(const QString& path) {
    // Opened in binary mode; QFile::encodeName gives the path in the file system's encoding. On
    // failure the message carries the system's errno text.
    fp_ = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!fp_)
        throw LegacyTableError(QStringLiteral("nu poate fi deschis: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    // Passing this as the user data is what lets paradoxError reach this table's lastError_.
    doc_ = PX_new3(paradoxError, nullptr, nullptr, nullptr, this);
    // When pxlib reported nothing, the message falls back to a damaged header.
    if (!doc_ || PX_open_fp(doc_, fp_) < 0)
        throw LegacyTableError(QStringLiteral("nu este un tabel Paradox citibil (%1)")
                                   .arg(lastError_.isEmpty() ? QStringLiteral("antet deteriorat") : lastError_));
    const pxhead_t* head = doc_->px_head;
    // Without fields or a record size there is no way to lay out or count rows.
    if (!head || head->px_numfields <= 0 || head->px_recordsize <= 0)
        throw LegacyTableError(QStringLiteral("antet deteriorat"));
    encrypted_ = head->px_encryption != 0;
    rows_ = PX_get_num_records(doc_);
    const qint64 size = QFileInfo(path).size();
    // A header promising more rows than the file can hold is a damaged (cut) file.
    if (rows_ < 0 || qint64(rows_) * head->px_recordsize > size)
        throw LegacyTableError(QStringLiteral("fisier trunchiat: antetul anunta %1 randuri").arg(rows_));
    // The header's DOS code page picks the decoder used for both field names and alpha values.
    codePage_ = CodePageText::fromParadox(head->px_doscodepage);
    text_ = std::make_unique<CodePageText>(codePage_);
    const pxfield_t* f = PX_get_fields(doc_);
    // Offsets accumulate field lengths: lengths 10, 4 and 8 start at 0, 10 and 14 and use 22
    // bytes.
    int offset = 0;
    for (int i = 0; i < PX_get_num_fields(doc_); ++i) {
        LegacyField lf;
        lf.name = text_->decode(QByteArrayView(f[i].px_fname));
        lf.type = typeOf(f[i].px_ftype);
        lf.width = f[i].px_flen;
        lf.typeName = typeName(f[i].px_ftype);
        fields_.push_back(lf);
        offsets_.push_back(offset);
        lengths_.push_back(f[i].px_flen);
        types_.push_back(f[i].px_ftype);
        decimals_.push_back(f[i].px_fdc); // a BCD field's digits after the point
        offset += f[i].px_flen;
    }
    // Keeps every field's slice inside record_, which read indexes by these offsets.
    if (offset > head->px_recordsize)
        throw LegacyTableError(QStringLiteral("antet deteriorat: campurile depasesc randul"));
    // Sized once to the record size and reused by every read.
    record_.resize(size_t(head->px_recordsize));
}

ParadoxTable::~ParadoxTable() {
    release();
}

// Each handle is nulled after closing, so a second call, from the destructor after a failed
// constructor, does nothing. The pxlib document is closed before the FILE it reads from.
void ParadoxTable::release() {
    if (doc_) {
        PX_close(doc_);
        PX_delete(doc_);
        doc_ = nullptr;
    }
    if (fp_) {
        std::fclose(fp_);
        fp_ = nullptr;
    }
}

bool ParadoxTable::read(int row, std::vector<LegacyValue>& values) {
    // Cleared so a message left by an earlier row is not attached to this one.
    lastError_.clear();
    // pxlib numbers the live rows only: a deleted row is never among them.
    if (!PX_get_record(doc_, row, record_.data()))
        throw LegacyTableError(QStringLiteral("randul %1 nu poate fi citit%2")
                                   .arg(row + 1)
                                   .arg(lastError_.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(lastError_)));
    // Every call starts all fields as Null, so any field skipped below stays Null.
    values.assign(fields_.size(), LegacyValue());
    for (size_t i = 0; i < fields_.size(); ++i) {
        char* data = record_.data() + offsets_[i];
        const int len = lengths_[i];
        LegacyValue& v = values[i];
        // A blank field of any type is all zero bytes.
        if (std::all_of(data, data + len, [](char c) { return c == 0; }))
            continue;
        switch (types_[i]) {
        case pxfAlpha: {
            char* s = nullptr;
            // pxlib allocates s, which is freed through the document's own free whatever happens.
            // Only the bytes before the first NUL within the field width are decoded: a 10-byte
            // field holding "ABC" and zeros gives three characters.
            if (PX_get_data_alpha(doc_, data, len, &s) > 0 && s) {
                v.kind = LegacyValue::Kind::Text;
                v.text = text_->decode(QByteArrayView(s, qsizetype(strnlen(s, size_t(len)))));
            }
            if (s)
                doc_->free(doc_, s);
            break;
        }
        case pxfShort: {
            short n = 0;
            // Here and in each case below, a failed pxlib read leaves the value Null.
            if (PX_get_data_short(doc_, data, len, &n) > 0) {
                v.kind = LegacyValue::Kind::Number;
                v.number = n;
            }
            break;
        }
        case pxfLong:
        case pxfAutoInc: {
            long n = 0;
            if (PX_get_data_long(doc_, data, len, &n) > 0) {
                v.kind = LegacyValue::Kind::Number;
                v.number = double(n);
            }
            break;
        }
        case pxfNumber:
        case pxfCurrency: {
            double n = 0;
            if (PX_get_data_double(doc_, data, len, &n) > 0) {
                v.kind = LegacyValue::Kind::Number;
                v.number = n;
            }
            break;
        }
        case pxfBCD: {
            char* s = nullptr;
            // pxlib gives the BCD as text with decimals_ digits after the point. It is trimmed and
            // parsed; text that does not parse leaves the value Null.
            if (PX_get_data_bcd(doc_, reinterpret_cast<unsigned char*>(data), decimals_[i], &s) > 0 && s) {
                bool ok = false;
                const double n = QString::fromLatin1(s).trimmed().toDouble(&ok);
                if (ok) {
                    v.kind = LegacyValue::Kind::Number;
                    v.number = n;
                }
            }
            if (s)
                doc_->free(doc_, s);
            break;
        }
        case pxfLogical: {
            char b = 0;
            // Any nonzero byte reads as 1.
            if (PX_get_data_byte(doc_, data, len, &b) > 0) {
                v.kind = LegacyValue::Kind::Number;
                v.number = b ? 1 : 0;
            }
            break;
        }
        case pxfDate: {
            long days = 0;
            // pxlib day 1 plus ParadoxDayZero is Julian day 1721426, 1 January of the year 1. A
            // day that gives no valid QDate becomes BadDate, with the raw day count as its text.
            if (PX_get_data_long(doc_, data, len, &days) > 0) {
                const QDate d = QDate::fromJulianDay(days + ParadoxDayZero);
                if (d.isValid())
                    v = dayValue(DateValue::fromDate(d));
                else {
                    v.kind = LegacyValue::Kind::BadDate;
                    v.text = QString::number(days);
                }
            }
            break;
        }
        case pxfTimestamp: {
            // Milliseconds from the same day 1; the time of day is kept as the fraction.
            double ms = 0;
            if (PX_get_data_double(doc_, data, len, &ms) > 0) {
                // 129600000 ms is 1.5 days: whole day 1 and fraction 0.5, noon of that day.
                // Checking that the value is finite and under 1e8 days rejects NaN, infinities and
                // huge values before the qint64 cast. A rejected or invalid value becomes BadDate,
                // with the milliseconds as an integer.
                const double days = ms / 86400000.0;
                const double whole = std::floor(days);
                const QDate d = std::isfinite(whole) && std::fabs(whole) < 1e8
                                    ? QDate::fromJulianDay(qint64(whole) + ParadoxDayZero)
                                    : QDate();
                if (d.isValid())
                    v = dayValue(DateValue::fromDate(d) + (days - whole));
                else {
                    v.kind = LegacyValue::Kind::BadDate;
                    v.text = QString::number(ms, 'f', 0);
                }
            }
            break;
        }
        default:
            break; // memos, pictures and the like: nothing the layouts hold
        }
    }
    // Every path either throws or ends here, so this reader never reports a row as deleted.
    return true;
}
