/*
 * Converts stored field values for reading, and written values for storing, according to the
 * field's type. A read treats an empty value as "", 0 or the date epoch. Any other value goes
 * through parseNumber, which throws DatabaseError naming the file and field. toStored uses the
 * same parsing and rounding for integer, float and date fields.
 */
#include "FieldValue.h"

#include "DatabaseError.h"
#include "domain/DateValue.h"

#include <cmath>

namespace FieldValue {

namespace {

bool isEmpty(const QVariant& v) {
    // A string of only spaces is not empty here.
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool isNumber(const QVariant& v) {
    // Bool counts as a number, so true parses as 1.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

double parseNumber(const QVariant& v, const FieldDef& field, const QString& file) {
    if (isNumber(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::QDate)
        return DateValue::fromDate(v.toDate());
    bool ok = false;
    const QString s = v.toString().trimmed();
    double d = s.toDouble(&ok);
    // Retried with commas as points, so "3,5" gives 3.5. Infinities and NaN are refused
    // afterwards.
    if (!ok) {
        // Typed numbers may use the decimal comma.
        QString c = s;
        c.replace(QLatin1Char(','), QLatin1Char('.'));
        d = c.toDouble(&ok);
    }
    if (!ok || !std::isfinite(d))
        throw DatabaseError(file, QStringLiteral("'%1' is not a valid value for field %2").arg(s, field.name));
    return d;
}

qint64 toInt(double d, const FieldDef& field, const QString& file) {
    // The bound lies below the qint64 limit, so the cast cannot overflow. 2.5 rounds to 2 and 3.5
    // rounds to 4.
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
        throw DatabaseError(file, QStringLiteral("value out of range for field %1").arg(field.name));
    return static_cast<qint64>(std::nearbyint(d)); // halves to even, as the default rounding mode does
}

} // namespace

QString asString(const QVariant& stored, const FieldDef& field) {
    if (isEmpty(stored))
        return QString();
    switch (field.type) {
    case FieldType::Date:
        return isNumber(stored) ? DateValue::text(stored.toDouble()) : stored.toString();
    case FieldType::Float:
        // Floats show 15 significant digits, so a stored 0.1 reads "0.1" without its binary tail.
        return isNumber(stored) ? QString::number(stored.toDouble(), 'g', 15) : stored.toString();
    case FieldType::Integer:
    case FieldType::Text:
        break;
    }
    if (stored.typeId() == QMetaType::Double)
        return QString::number(stored.toDouble(), 'g', 15);
    return stored.toString();
}

qint64 asInteger(const QVariant& stored, const FieldDef& field, const QString& file) {
    if (isEmpty(stored))
        return 0;
    // Whole numbers return directly and keep precision a double would lose above 2^53. Other
    // values round, so "7,5" gives 8.
    if (stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Int)
        return stored.toLongLong();
    return toInt(parseNumber(stored, field, file), field, file);
}

double asFloat(const QVariant& stored, const FieldDef& field, const QString& file) {
    if (isEmpty(stored))
        return 0.0;
    return parseNumber(stored, field, file);
}

QDate asDate(const QVariant& stored, const FieldDef& field, const QString& file) {
    // An empty date reads as DateValue::epoch(), not as an invalid QDate.
    if (isEmpty(stored))
        return DateValue::epoch();
    return DateValue::toDate(parseNumber(stored, field, file));
}

QVariant toStored(const QVariant& value, const FieldDef& field, const QString& file) {
    // NULL stays NULL for every type. "" stays "" in a text field, but numeric and date fields
    // store it as NULL.
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (field.type) {
    case FieldType::Text: {
        QString s = value.typeId() == QMetaType::QDate ? DateValue::text(value.toDate()) : value.toString();
        // A double's text is redone with 15 digits before the cut, so width 3 turns 1.25 into
        // "1.2".
        if (value.typeId() == QMetaType::Double)
            s = QString::number(value.toDouble(), 'g', 15);
        if (field.width > 0 && s.size() > field.width)
            s.truncate(field.width);
        return s;
    }
    case FieldType::Integer:
        if (isEmpty(value))
            return QVariant();
        return QVariant(toInt(parseNumber(value, field, file), field, file));
    case FieldType::Float:
        if (isEmpty(value))
            return QVariant();
        return QVariant(parseNumber(value, field, file));
    case FieldType::Date:
        if (isEmpty(value))
            return QVariant();
        if (value.typeId() == QMetaType::QDate)
            return QVariant(DateValue::fromDate(value.toDate()));
        return QVariant(parseNumber(value, field, file));
    }
    return value;
}

} // namespace FieldValue
