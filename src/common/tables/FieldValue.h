#pragma once

#include "FieldDef.h"

#include <QDate>
#include <QVariant>

// How stored values read as text, integer, float or date, and how written values are made to fit their field.
// An empty (NULL) value reads as "" or 0.
namespace FieldValue {

QString asString(const QVariant& stored, const FieldDef& field);
qint64 asInteger(const QVariant& stored, const FieldDef& field, const QString& file);
double asFloat(const QVariant& stored, const FieldDef& field, const QString& file);
QDate asDate(const QVariant& stored, const FieldDef& field, const QString& file);
// The value as the field stores it: text cut to the width, numbers and dates converted, "" for a number is empty.
QVariant toStored(const QVariant& value, const FieldDef& field, const QString& file);

} // namespace FieldValue
