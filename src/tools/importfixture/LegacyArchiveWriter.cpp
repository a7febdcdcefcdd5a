/*
 * Writes test tables in Paradox and dBase form through pxlib and shapelib. fieldsOf turns a
 * TableLayout into Fields. ParadoxStream and DbaseStream each create their file in the
 * constructor, replacing any file already at the path, and then write one record per put call, in
 * call order. writeParadox and writeDbase run a stream over a vector of rows. Each stream keeps
 * its library handle, fields and code page in a State that closes the file when the stream is
 * destroyed, and texts are converted from UTF-8 to the table's code page by encode before they are
 * stored.
 */
#include "LegacyArchiveWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <iconv.h>
#include <shapefil.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

extern "C" {
#include <paradox.h>
}

namespace {

constexpr long ParadoxDayZero = 1721425; // pxlib's day 1 is 1 January of the year 1

// Converts text to codePage with iconv, opened from UTF-8 to the code page. The buffer of twice
// the UTF-8 length plus four bytes is cut back to what iconv filled. For example, a two-byte UTF-8
// letter that the page holds in one byte gets an 8-byte buffer, 7 bytes stay unused, and the
// result is 1 byte. An unknown code page, or a character the page lacks, throws
// std::runtime_error.
QByteArray encode(const QString& text, const QByteArray& codePage) {
    const QByteArray utf8 = text.toUtf8();
    iconv_t cd = iconv_open(codePage.constData(), "UTF-8");
    if (cd == iconv_t(-1))
        throw std::runtime_error("iconv: unknown code page " + codePage.toStdString());
    QByteArray out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char* o = out.data();
    size_t outLeft = size_t(out.size());
    const size_t done = iconv(cd, &in, &inLeft, &o, &outLeft);
    // The descriptor is closed before the result is checked, so it is released on the throwing
    // path as well.
    iconv_close(cd);
    if (done == size_t(-1))
        throw std::runtime_error("iconv: text not in the code page: " + text.toStdString());
    out.resize(out.size() - qsizetype(outLeft));
    return out;
}

// Maps each Type to pxlib's field type; the return after the switch only serves values outside the
// enum.
char paradoxType(LegacyArchiveWriter::Type t) {
    using T = LegacyArchiveWriter::Type;
    switch (t) {
    case T::Text:
        return pxfAlpha;
    case T::Number:
        return pxfNumber;
    case T::Long:
        return pxfLong;
    case T::Short:
        return pxfShort;
    case T::Logical:
        return pxfLogical;
    case T::Date:
        return pxfDate;
    case T::Timestamp:
        return pxfTimestamp;
    case T::Time:
        return pxfTime;
    }
    return pxfAlpha;
}

// Byte width of a field inside a Paradox record: the declared width for texts and fixed sizes for
// the rest. The constructor sums these into record offsets, and put passes them as each value's
// length.
int paradoxLength(const LegacyArchiveWriter::Field& f) {
    using T = LegacyArchiveWriter::Type;
    switch (f.type) {
    case T::Text:
        return f.width;
    case T::Number:
    case T::Timestamp:
        return 8;
    case T::Long:
    case T::Date:
    case T::Time:
        return 4;
    case T::Short:
        return 2;
    case T::Logical:
        return 1;
    }
    return 0;
}

} // namespace

// Text fields keep the layout's width, or 255 when that width is zero or less. Integers become
// Long, floats Number and dates Date, so this function never yields Short, Logical, Timestamp or
// Time.
std::vector<LegacyArchiveWriter::Field> LegacyArchiveWriter::fieldsOf(const TableLayout& layout) {
    std::vector<Field> f;
    for (const FieldDef& d : layout.fields) {
        switch (d.type) {
        case FieldType::Text:
            f.push_back({d.name, Type::Text, d.width > 0 ? d.width : 255});
            break;
        case FieldType::Integer:
            f.push_back({d.name, Type::Long, 0});
            break;
        case FieldType::Float:
            f.push_back({d.name, Type::Number, 0});
            break;
        case FieldType::Date:
            f.push_back({d.name, Type::Date, 0});
            break;
        }
    }
    return f;
}

// Shared by the constructor and put: offsets[i] is where field i starts in record, and record's
// size is the sum of all field lengths.
struct LegacyArchiveWriter::ParadoxStream::State {
    pxdoc_t* doc = nullptr;
    std::vector<Field> fields;
    std::vector<int> offsets;
    std::vector<char> record;
    QByteArray codePage;
    // A document that was made is closed first and deleted after.
    ~State() {
        if (doc) {
            PX_close(doc);
            PX_delete(doc);
        }
    }
};

LegacyArchiveWriter::ParadoxStream::ParadoxStream(const QString& path, const std::vector<Field>& fields, int codePage,
                                                  const QString& password)
    : s_(std::make_unique<State>()) {
    s_->fields = fields;
    s_->codePage = "CP" + QByteArray::number(codePage);
    s_->doc = PX_new();
    auto* pf = static_cast<pxfield_t*>(s_->doc->malloc(s_->doc, fields.size() * sizeof(pxfield_t), "fields"));
    // Offsets accumulate the field lengths: a Text of width 10, then a Long, then a Date give
    // offsets 0, 10 and 14 and an 18-byte record.
    int offset = 0;
    for (size_t i = 0; i < fields.size(); ++i) {
        pf[i].px_fname = PX_strdup(s_->doc, fields[i].name.toLatin1().constData());
        pf[i].px_ftype = paradoxType(fields[i].type);
        pf[i].px_flen = paradoxLength(fields[i]);
        pf[i].px_fdc = 0;
        s_->offsets.push_back(offset);
        offset += pf[i].px_flen;
    }
    // Any earlier file at the path is removed, so the table is made from scratch.
    QFile::remove(path);
    if (PX_create_file(s_->doc, pf, int(fields.size()), QFile::encodeName(path).constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("PX_create_file failed: " + path.toStdString());
    // The header's code page is set once the file exists. encode uses the same number as an iconv
    // name, so 1250 gives CP1250.
    s_->doc->px_head->px_doscodepage = codePage;
    PX_set_tablename(s_->doc, "table");
    // An empty password leaves the table unprotected.
    if (!password.isEmpty())
        PX_set_parameter(s_->doc, "password", password.toLatin1().constData());
    s_->record.resize(size_t(offset));
}

LegacyArchiveWriter::ParadoxStream::~ParadoxStream() = default;

// Each record starts zeroed, so null values and fields past the end of a short row stay empty, and
// values beyond the field count are ignored. A failing PX_put_record throws.
void LegacyArchiveWriter::ParadoxStream::put(const Row& row) {
    std::memset(s_->record.data(), 0, s_->record.size());
    for (size_t i = 0; i < s_->fields.size() && i < row.size(); ++i) {
        const QVariant& v = row[i];
        if (v.isNull())
            continue; // all bytes zero: the empty value of every type
        char* data = s_->record.data() + s_->offsets[i];
        const Field& f = s_->fields[i];
        const int len = paradoxLength(f);
        switch (f.type) {
        case Type::Text: {
            QByteArray bytes = encode(v.toString(), s_->codePage);
            PX_put_data_alpha(s_->doc, data, len, bytes.data());
            break;
        }
        case Type::Number:
            PX_put_data_double(s_->doc, data, len, v.toDouble());
            break;
        case Type::Long:
            PX_put_data_long(s_->doc, data, len, int(v.toLongLong()));
            break;
        case Type::Short:
            PX_put_data_short(s_->doc, data, len, short(v.toInt()));
            break;
        case Type::Logical:
            PX_put_data_byte(s_->doc, data, len, v.toBool() ? 1 : 0);
            break;
        case Type::Date:
            // A date is stored as its Julian day minus ParadoxDayZero.
            PX_put_data_long(s_->doc, data, len, int(v.toDate().toJulianDay() - ParadoxDayZero));
            break;
        case Type::Timestamp: {
            const QDateTime t = v.toDateTime();
            // A timestamp is in milliseconds: whole days times 86,400,000 plus the milliseconds of
            // the time of day, so noon adds 43,200,000 to the day's value.
            const double days = double(t.date().toJulianDay() - ParadoxDayZero);
            PX_put_data_double(s_->doc, data, len, days * 86400000.0 + t.time().msecsSinceStartOfDay());
            break;
        }
        case Type::Time:
            PX_put_data_long(s_->doc, data, len, v.toTime().msecsSinceStartOfDay());
            break;
        }
    }
    if (PX_put_record(s_->doc, s_->record.data()) < 0)
        throw std::runtime_error("PX_put_record failed");
}

struct LegacyArchiveWriter::DbaseStream::State {
    DBFHandle h = nullptr;
    std::vector<Field> fields;
    int row = 0;
    QByteArray codePage;
    ~State() {
        if (h)
            DBFClose(h);
    }
};

// Language driver 0x64 selects CP852 and 0x01 selects CP437 for texts; any other value, the
// default 0xC8 among them, selects CP1250. The driver reaches shapelib as LDID/ followed by its
// decimal value, so 0xC8 becomes LDID/200.
LegacyArchiveWriter::DbaseStream::DbaseStream(const QString& path, const std::vector<Field>& fields, int languageDriver)
    : s_(std::make_unique<State>()) {
    s_->fields = fields;
    s_->codePage = languageDriver == 0x64 ? "CP852" : languageDriver == 0x01 ? "CP437" : "CP1250";
    QFile::remove(path);
    s_->h =
        DBFCreateEx(QFile::encodeName(path).constData(), ("LDID/" + QByteArray::number(languageDriver)).constData());
    if (!s_->h)
        throw std::runtime_error("DBFCreateEx failed: " + path.toStdString());
    // Fields are added in order, so field index i in put is fields[i]. Long and Short share N(10),
    // Number is N(19,6), and Logical, Date and the two time types use native type letters with
    // fixed widths. Any refusal throws with the field's name.
    for (const Field& f : fields) {
        const QByteArray name = f.name.toLatin1();
        int added = -1;
        switch (f.type) {
        case Type::Text:
            added = DBFAddField(s_->h, name.constData(), FTString, f.width, 0);
            break;
        case Type::Long:
        case Type::Short:
            added = DBFAddField(s_->h, name.constData(), FTInteger, 10, 0);
            break;
        case Type::Number:
            added = DBFAddField(s_->h, name.constData(), FTDouble, 19, 6);
            break;
        case Type::Logical:
            added = DBFAddNativeFieldType(s_->h, name.constData(), 'L', 1, 0);
            break;
        case Type::Date:
            added = DBFAddNativeFieldType(s_->h, name.constData(), 'D', 8, 0);
            break;
        case Type::Timestamp:
        case Type::Time:
            added = DBFAddNativeFieldType(s_->h, name.constData(), '@', 8, 0);
            break;
        }
        if (added < 0)
            throw std::runtime_error("DBFAddField failed: " + name.toStdString());
    }
}

LegacyArchiveWriter::DbaseStream::~DbaseStream() = default;

// Each call writes the next record number, starting at 0. Fields the row does not reach are
// written as null.
void LegacyArchiveWriter::DbaseStream::put(const Row& row) {
    const int r = s_->row++;
    for (size_t i = 0; i < s_->fields.size(); ++i) {
        const int field = int(i);
        const QVariant v = i < row.size() ? row[i] : QVariant();
        int ok = 1;
        if (v.isNull()) {
            ok = DBFWriteNULLAttribute(s_->h, r, field);
            continue;
        }
        switch (s_->fields[i].type) {
        case Type::Text:
            ok = DBFWriteStringAttribute(s_->h, r, field, encode(v.toString(), s_->codePage).constData());
            break;
        case Type::Long:
        case Type::Short:
            ok = DBFWriteIntegerAttribute(s_->h, r, field, v.toInt());
            break;
        case Type::Number:
            ok = DBFWriteDoubleAttribute(s_->h, r, field, v.toDouble());
            break;
        case Type::Logical:
            ok = DBFWriteLogicalAttribute(s_->h, r, field, v.toBool() ? 'T' : 'F');
            break;
        // A date goes in as its eight digits of year, month and day, written directly.
        case Type::Date: {
            QByteArray day = v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
            ok = DBFWriteAttributeDirectly(s_->h, r, field, day.data());
            break;
        }
        // Timestamp and Time fields are always written empty, whatever the row holds.
        case Type::Timestamp:
        case Type::Time:
            ok = DBFWriteNULLAttribute(s_->h, r, field);
            break;
        }
        if (!ok)
            throw std::runtime_error("DBFWrite failed");
    }
}

// The stream lives only for the loop, so its file is closed when the function returns or when a
// put throws.
void LegacyArchiveWriter::writeParadox(const QString& path, const std::vector<Field>& fields,
                                       const std::vector<Row>& rows, int codePage, const QString& password) {
    ParadoxStream s(path, fields, codePage, password);
    for (const Row& r : rows)
        s.put(r);
}

void LegacyArchiveWriter::writeDbase(const QString& path, const std::vector<Field>& fields,
                                     const std::vector<Row>& rows, int languageDriver) {
    DbaseStream s(path, fields, languageDriver);
    for (const Row& r : rows)
        s.put(r);
}
