/*
 * Keeps a record of deleted people on the archive server as digests of their codes, then uses it
 * to clear each station's own files. record writes its note on the deleting connection. apply runs
 * at a station's start: it gathers the codes held in local trial files and waiting results, reads
 * every digest with its deletion moment, and hashes each local code to match them. For each match
 * it calls removeLocal with that moment as the cutoff, so files made after a new examination stay.
 */
#include "StationErasures.h"

#include "ResultOutbox.h"
#include "tables/PgConnection.h"
#include "tables/ServerArchive.h"
#include "trials/TrialFile.h"

#include <QCryptographicHash>
#include <QHash>
#include <QStringList>

namespace StationErasures {

namespace {

constexpr const char* Table = "varden_erasures";

} // namespace

// A fixed prefix goes before the code and the SHA-256 is returned as 64 hex characters. The same
// code always gives the same digest, so a station can match it without the server keeping codes.
QString digest(const QString& cnp) {
    return QString::fromLatin1(
        QCryptographicHash::hash(QStringLiteral("varden-erasure:%1").arg(cnp).toUtf8(), QCryptographicHash::Sha256)
            .toHex());
}

void record(PgConnection& db, const QString& cnp) {
    // Deleting the same code again keeps a single row per digest and moves its moment to now.
    auto note = db.prepare(QStringLiteral("INSERT INTO %1 (digest, erased_at) VALUES (?, now()) "
                                          "ON CONFLICT (digest) DO UPDATE SET erased_at = now()")
                               .arg(QLatin1String(Table)),
                           QLatin1String(Table));
    note->bind(1, digest(cnp));
    note->step();
    // Old rows are pruned on every record; with KeepDays at 180, rows older than 180 days go.
    db.exec(QStringLiteral("DELETE FROM %1 WHERE erased_at < now() - interval '%2 days'")
                .arg(QLatin1String(Table))
                .arg(KeepDays));
}

int removeLocal(const QString& dataDir, const QString& cnp, const QDateTime& madeBefore) {
    return TrialFile::removeFor(dataDir, cnp, madeBefore) + ResultOutbox::removeFor(dataDir, cnp, madeBefore);
}

int apply(const QString& dataDir) {
    const QString address = ServerArchive::address(dataDir);
    if (address.isEmpty())
        return 0;
    // Codes from both sources are merged so each is listed once.
    QStringList codes = TrialFile::codes(dataDir);
    for (const QString& c : ResultOutbox::codes(dataDir))
        if (!codes.contains(c))
            codes << c;
    // With no local codes, the server is not contacted at all.
    if (codes.isEmpty())
        return 0;
    QHash<QString, QDateTime> erased; // by digest
    {
        PgConnection db(address);
        // The epoch seconds are multiplied by 1000 because fromMSecsSinceEpoch takes milliseconds:
        // 1.5 s reads as 1500, and the qint64 cast drops any fraction.
        auto read = db.prepare(
            QStringLiteral("SELECT digest, extract(epoch FROM erased_at) * 1000 FROM %1").arg(QLatin1String(Table)),
            QLatin1String(Table));
        while (read->step())
            erased.insert(read->columnText(0),
                          QDateTime::fromMSecsSinceEpoch(qint64(read->column(1).toDouble())));
    }
    int removed = 0;
    for (const QString& code : codes) {
        const auto it = erased.constFind(digest(code));
        if (it == erased.constEnd())
            continue;
        // The deletion moment is the cutoff, so only files made before the deletion are removed.
        removed += removeLocal(dataDir, code, *it);
    }
    return removed;
}

} // namespace StationErasures
