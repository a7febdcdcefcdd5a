/*
 * Translates field definitions to declared SQL column types and back, reading a declared type by
 * its leading word.
 */
#include "FieldDef.h"

#include <QRegularExpression>

QString FieldDef::sqlType() const {
    switch (type) {
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::Float:
        return QStringLiteral("REAL");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Text:
        return width > 0 ? QStringLiteral("TEXT(%1)").arg(width) : QStringLiteral("TEXT");
    }
    // Reached only for a value outside the four listed types.
    return QStringLiteral("TEXT");
}

FieldDef FieldDef::fromSqlType(const QString& name, const QString& declared) {
    const QString t = declared.trimmed().toUpper();
    // Prefixes are tried in order: "INT8" gives Integer, "NUMERIC(10,2)" gives Float and
    // "DATETIME" gives Date. Anything else is text.
    if (t.startsWith(QLatin1String("INT")))
        return intField(name);
    if (t.startsWith(QLatin1String("REAL")) || t.startsWith(QLatin1String("FLOAT")) ||
        t.startsWith(QLatin1String("DOUBLE")) || t.startsWith(QLatin1String("NUM")))
        return floatField(name);
    if (t.startsWith(QLatin1String("DATE")))
        return dateField(name);
    static const QRegularExpression width(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    const auto m = width.match(t);
    // A text width comes from the first "(n)": "VARCHAR(40)" gives 40, and no parenthesis gives 0.
    FieldDef f = textField(name, m.hasMatch() ? m.captured(1).toInt() : 0);
    // SQLite's rule: a declared type naming CHAR, CLOB or TEXT gives text affinity; any other (none, BLOB, ...)
    // keeps values as they were given.
    f.textAffinity =
        t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT"));
    return f;
}
