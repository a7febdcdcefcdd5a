/*
 * One file-name pattern decides which files are backups, how new ones are named, how they are
 * ordered and which are deleted. list returns the newest first, and prune relies on that order to
 * delete only the oldest.
 */
#include "BackupFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace BackupFolder {

namespace {
const QRegularExpression& pattern() {
    // Group 1 is the time stamp; group 2 is the optional numeric suffix added by newName.
    static const QRegularExpression re(QStringLiteral("^Salvare-(\\d{8}-\\d{6})(?:-(\\d+))?\\.tar\\.zst$"));
    return re;
}
} // namespace

bool isBackupName(const QString& fileName) {
    return pattern().match(fileName).hasMatch();
}

QString newName(const QString& folder, const QDateTime& when) {
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = QStringLiteral("Salvare-%1.tar.zst").arg(stamp);
    // Tries the plain name first, then -2, -3 and so on until no file with that name exists in the
    // folder.
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = QStringLiteral("Salvare-%1-%2.tar.zst").arg(stamp).arg(n);
    return name;
}

QList<Entry> list(const QString& folder) {
    QList<Entry> result;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : files) {
        const auto m = pattern().match(fi.fileName());
        if (!m.hasMatch())
            continue;
        Entry e;
        e.path = fi.absoluteFilePath();
        e.fileName = fi.fileName();
        // The time is read from the name in local time, not from the file's dates.
        e.taken = QDateTime::fromString(m.captured(1), QStringLiteral("yyyyMMdd-HHmmss"));
        e.size = fi.size();
        result.append(e);
    }
    // Names sort as the times they carry; a second backup within the same second has a larger suffix.
    const auto order = [](const Entry& e) {
        const auto m = pattern().match(e.fileName);
        return std::make_pair(m.captured(1), m.captured(2).toInt());
    };
    // Descending by stamp, then by suffix. A name without a suffix counts as 0, so "-2" sorts
    // before the plain name with the same stamp.
    std::sort(result.begin(), result.end(), [&](const Entry& a, const Entry& b) { return order(a) > order(b); });
    return result;
}

QStringList prune(const QString& folder, int keep) {
    QStringList deleted;
    const QList<Entry> all = list(folder);
    // A keep of 0 or less is treated as 1. With keep 3 and five backups, indices 3 and 4 (the two
    // oldest) are removed, and only the names that were actually removed are returned.
    for (qsizetype i = std::max(keep, 1); i < all.size(); ++i)
        if (QFile::remove(all[i].path))
            deleted.append(all[i].fileName);
    return deleted;
}

} // namespace BackupFolder
