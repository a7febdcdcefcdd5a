/*
 * Helpers of the archive selection: a lookup of manual test names by table position, plus text and
 * table-name builders that need no instance.
 */
#include "ArchiveSelection.h"

#include "domain/Categories.h"

QString ArchiveSelection::manualTestName(int position) const {
    // Position 29 maps to index 0 and 43 to index 14; any position outside the list gives an empty
    // string.
    const int i = position - FirstManualPosition;
    return i >= 0 && i < DenumiriTeste.size() ? DenumiriTeste[i] : QString();
}

QString ArchiveSelection::dateText(const QDate& date) {
    return QStringLiteral("%1/%2/%3").arg(date.day()).arg(date.month()).arg(date.year());
}

QString ArchiveSelection::activityText(const QString& codes, const QStringList& codeKeys, const QStringList& names) {
    QString text;
    for (const QChar c : codes) {
        // Each code character is looked up as a one-character key. For example, codes "A-B" with
        // keys {"A","B"} and names {"X","Y"} give "X-Y".
        const qsizetype i = codeKeys.indexOf(QString(c));
        if (i >= 0 && i < names.size())
            text += names[i];
        else if (c == QLatin1Char('-'))
            text += c;
    }
    return text;
}

QString ArchiveSelection::widenedFieldName(const QString& name) {
    // An empty name, or one of 10 or more characters, comes back unchanged.
    return name.size() >= 1 && name.size() < 10 ? name.leftJustified(10, QLatin1Char(' ')) : name;
}

QStringList ArchiveSelection::classTables() {
    QStringList t;
    for (const QString& code : Categories::codes())
        t << code + QStringLiteral(".db");
    return t;
}

QStringList ArchiveSelection::coefficientTables() {
    QStringList t;
    for (const QString& table : classTables())
        t << QStringLiteral("Coef") + table;
    return t;
}
