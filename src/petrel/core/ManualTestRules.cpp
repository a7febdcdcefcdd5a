/*
 * Checks a manually defined test's name and its value columns, and returns the Romanian message
 * for the first rule broken, or an empty string when every rule holds. nameProblem runs its checks
 * in a fixed order, so a blank name is reported as missing before any other rule is tried.
 * columnProblem judges one column against the columns already accepted. columnsProblem passes each
 * column only the ones before it, so a repeated name is reported at its second occurrence.
 * subjectColumns reads the subject column names from the manual test layout rather than keeping a
 * list of its own.
 */
#include "core/ManualTestRules.h"

#include "layouts/Layouts.h"
#include "tables/PgConnection.h"

#include <QRegularExpression>

namespace ManualTestRules {

namespace {

bool isReservedDeviceName(const QString& name) {
    // The part before the first dot counts: "CON.txt" is the console device too.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    // COM0 and LPT0 are not matched, because the digit must be 1 to 9.
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])$"));
    return device.match(stem).hasMatch();
}

} // namespace

QString nameProblem(const QString& name) {
    // A name made only of blanks is reported as missing, not as starting with a space.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Scrieti denumirea testului");
    // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane uses
    // two of the 25.
    if (name.size() > MaxNameLength)
        return QStringLiteral("Denumirea testului poate avea cel mult %1 de caractere").arg(MaxNameLength);
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Other_Format also rejects invisible formatting characters, such as direction marks, that a
    // control-character test alone would let through.
    for (const QChar c : name)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return QStringLiteral("Denumirea testului nu poate contine caracterele  / \\ : * ? \" < > |  si nici "
                                  "caractere de control");
    if (name.contains(QLatin1String("..")))
        return QStringLiteral("Denumirea testului nu poate contine doua puncte alaturate");
    // The name is not empty here, because the first check already returned on an empty or blank
    // name, so front and back each have a character to read.
    const QChar firstChar = name.front();
    const QChar lastChar = name.back();
    if (firstChar.isSpace() || lastChar.isSpace() || firstChar == QLatin1Char('.') || lastChar == QLatin1Char('.'))
        return QStringLiteral("Denumirea testului nu poate incepe sau se termina cu spatiu sau cu punct");
    // The whole name is passed, and only the part before its first dot is compared.
    if (isReservedDeviceName(name))
        return QStringLiteral("Denumirea %1 este rezervata de sistemul de operare").arg(name);
    return {};
}

QString columnProblem(const FieldDef& column, const FieldList& otherColumns) {
    if (column.name.trimmed().isEmpty())
        return QStringLiteral("Scrieti denumirea coloanei");
    // Only ASCII letters are accepted, and the first character must be a letter, so "_x", "1a" and
    // "țara" all fail.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (column.name.size() > MaxColumnNameLength || !identifier.match(column.name).hasMatch())
        return QStringLiteral("Denumirea coloanei %1 nu este buna: incepe cu o litera, contine doar litere fara "
                              "diacritice, cifre si _ si are cel mult %2 de caractere")
            .arg(column.name)
            .arg(MaxColumnNameLength);
    // The names the table engine keeps for the rows' own places, in a file and on the archive server.
    static const QStringList reserved{QStringLiteral("rowid"),    QStringLiteral("oid"),
                                      QStringLiteral("_rowid_"),  QStringLiteral("ctid"),
                                      QStringLiteral("xmin"),     QStringLiteral("xmax"),
                                      QStringLiteral("cmin"),     QStringLiteral("cmax"),
                                      QStringLiteral("tableoid"), QString::fromLatin1(PgConnection::RowNumberColumn)};
    // The list is compared ignoring case, so "ROWID" or "Ctid" is refused as well.
    if (reserved.contains(column.name, Qt::CaseInsensitive))
        return QStringLiteral("Denumirea coloanei %1 este rezervata de baza de date; alegeti alta denumire")
            .arg(column.name);
    // subjectColumns builds its list again on every call.
    for (const QString& s : subjectColumns())
        if (s.compare(column.name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Coloana %1 este una din cele cinci coloane care identifica subiectul; alegeti alta "
                                  "denumire")
                .arg(column.name);
    // The column being checked must not be in otherColumns, or it would be reported as a duplicate
    // of itself.
    for (const FieldDef& other : otherColumns)
        if (other.name.compare(column.name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("Coloana %1 exista deja in test").arg(column.name);
    // Only text columns have their width checked; the width of any other type is accepted as
    // given.
    if (column.type == FieldType::Text && (column.width < 1 || column.width > MaxTextWidth))
        return QStringLiteral("Latimea unei coloane text este intre 1 si %1 de caractere").arg(MaxTextWidth);
    return {};
}

QString columnsProblem(const FieldList& columns) {
    if (columns.empty())
        return QStringLiteral("Definiti cel putin o coloana de valori a testului");
    // Grows by one column after each column passes, so column i is compared only with columns 0 to
    // i - 1.
    FieldList before;
    for (const FieldDef& c : columns) {
        if (const QString problem = columnProblem(c, before); !problem.isEmpty())
            return problem;
        before.push_back(c);
    }
    return {};
}

QStringList subjectColumns() {
    QStringList names;
    // Only the names of the layout's fields are kept, in the layout's order.
    for (const FieldDef& f : Layouts::manualTest(QStringLiteral("x"), {}).fields)
        names << f.name;
    return names;
}

QString typeName(FieldType type) {
    switch (type) {
    case FieldType::Float:
        return QStringLiteral("numar");
    case FieldType::Integer:
        return QStringLiteral("numar intreg");
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Date:
        return QStringLiteral("data");
    }
    // Reached only for a value outside the four enumerators, which gets an empty name.
    return {};
}

} // namespace ManualTestRules
