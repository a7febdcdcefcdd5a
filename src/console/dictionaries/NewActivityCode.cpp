/*
 * Picks the code of a new activity type as one character of the ActivityCodes sequence, preferring
 * a code that no TipActivitate row holds and no PilotSoferi row carries. The directory overload
 * gathers both character sets by query and hands them to the set overload.
 */
#include "NewActivityCode.h"

#include "domain/ActivityCodes.h"
#include "tables/Query.h"

namespace NewActivityCode {

QString choose(const QSet<QChar>& held, const QSet<QChar>& archived) {
    const QString& sequence = ActivityCodes::sequence();
    for (const QChar c : sequence)
        if (!held.contains(c) && !archived.contains(c))
            return QString(c);
    // This second pass runs only when every free code is archived: for example, sequence "123",
    // held {1} and archived {2,3} give "2".
    for (const QChar c : sequence)
        if (!held.contains(c))
            return QString(c);
    return QString();
}

QString choose(const QString& dir) {
    QSet<QChar> held;
    Query types(dir, QStringLiteral("SELECT NrCrt FROM TipActivitate"));
    types.open();
    for (types.first(); !types.eof(); types.next())
        for (const QChar c : types.asString(0))
            held.insert(c);
    QSet<QChar> archived;
    Query archive(dir, QStringLiteral("SELECT DISTINCT TipActivitate FROM PilotSoferi"));
    archive.open();
    for (archive.first(); !archive.eof(); archive.next())
        for (const QChar c : archive.asString(0))
            if (c != QLatin1Char('-'))
                archived.insert(c);
    return choose(held, archived);
}

} // namespace NewActivityCode
