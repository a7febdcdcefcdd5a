#pragma once

#include <QString>
#include <vector>

enum class FieldType { Integer, Float, Text, Date };

// One field of a table layout. A text width of 0 means no limit.
struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int width = 0;

    QString sqlType() const;
    static FieldDef fromSqlType(const QString& name, const QString& declared);
    bool operator==(const FieldDef&) const = default;
};

using FieldList = std::vector<FieldDef>;

inline FieldDef textField(const QString& name, int width) { return {name, FieldType::Text, width}; }
inline FieldDef intField(const QString& name) { return {name, FieldType::Integer, 0}; }
inline FieldDef floatField(const QString& name) { return {name, FieldType::Float, 0}; }
inline FieldDef dateField(const QString& name) { return {name, FieldType::Date, 0}; }
