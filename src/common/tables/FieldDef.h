#pragma once

#include <QString>
#include <vector>

enum class FieldType { Integer, Float, Text, Date };

// One field of a table layout. A text width of 0 means no limit.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;
    // A text column whose declared type gives it text affinity holds every value as text, so comparing it to a
    // text needs no conversion (and its index serves the comparison). Columns this engine creates always do.
    bool textAffinity = true;

    QString sqlType() const;
    static FieldDef fromSqlType(const QString& name, const QString& declared);
    // The same field of a layout, whatever the column's affinity.
    bool operator==(const FieldDef& o) const { return name == o.name && type == o.type && width == o.width; }
};

using FieldList = std::vector<FieldDef>;

inline FieldDef textField(const QString& name, int width) {
    return {name, FieldType::Text, width, true};
}
inline FieldDef intField(const QString& name) {
    return {name, FieldType::Integer, 0, false};
}
inline FieldDef floatField(const QString& name) {
    return {name, FieldType::Float, 0, false};
}
inline FieldDef dateField(const QString& name) {
    return {name, FieldType::Date, 0, false};
}
