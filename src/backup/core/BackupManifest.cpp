/*
 * Turns a backup's manifest into indented JSON and back, and sums its files' sizes and a table
 * file's row counts. toJson writes the format version, the creation time, the source directory,
 * the folders and one object per file, adding a "tables" array only for table files. fromJson
 * accepts text only when it is a JSON object with the same version and a "files" array, and
 * refuses the whole manifest at the first file lacking a path, a non-negative size or a
 * 64-character hash.
 */
#include "BackupManifest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// Written into every manifest and required to match exactly on reading, so a manifest of any other
// version is refused.
constexpr int FormatVersion = 1;
}

qint64 BackupManifest::File::rows() const {
    qint64 n = 0;
    for (const TableCopy::TableRows& t : tables)
        n += t.rows;
    return n;
}

const BackupManifest::File* BackupManifest::find(const QString& path) const {
    for (const File& f : files)
        if (f.path == path)
            return &f;
    return nullptr;
}

qint64 BackupManifest::totalSize() const {
    qint64 n = 0;
    for (const File& f : files)
        n += f.size;
    return n;
}

QByteArray BackupManifest::toJson() const {
    QJsonArray fileList;
    for (const File& f : files) {
        // The hash is hex text, so Latin-1 carries it unchanged into the JSON string and back.
        QJsonObject o{{"path", f.path}, {"size", f.size}, {"sha256", QString::fromLatin1(f.sha256)}};
        if (f.table) {
            QJsonArray tables;
            for (const TableCopy::TableRows& t : f.tables)
                tables.append(QJsonObject{{"name", t.name}, {"rows", t.rows}});
            o.insert("tables", tables);
        }
        fileList.append(o);
    }
    // The time is written as UTC in ISO form, so reading gives back the same moment whatever the
    // local time zone.
    const QJsonObject root{{"version", FormatVersion},
                           {"created", created.toUTC().toString(Qt::ISODate)},
                           {"source", sourceDir},
                           {"folders", QJsonArray::fromStringList(folders)},
                           {"files", fileList}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<BackupManifest> BackupManifest::fromJson(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    if (root.value("version").toInt() != FormatVersion || !root.value("files").isArray())
        return std::nullopt;
    BackupManifest m;
    m.created = QDateTime::fromString(root.value("created").toString(), Qt::ISODate);
    m.sourceDir = root.value("source").toString();
    for (const QJsonValue& v : root.value("folders").toArray())
        m.folders.append(v.toString());
    for (const QJsonValue& v : root.value("files").toArray()) {
        const QJsonObject o = v.toObject();
        File f;
        f.path = o.value("path").toString();
        // A missing or non-numeric size reads as -1, which the check below refuses.
        f.size = o.value("size").toInteger(-1);
        f.sha256 = o.value("sha256").toString().toLatin1();
        // A SHA-256 in hex is exactly 64 characters; anything else rejects the manifest rather
        // than only this file.
        if (f.path.isEmpty() || f.size < 0 || f.sha256.size() != 64)
            return std::nullopt;
        // The key alone marks a table file, even with an empty array; row counts are not checked,
        // and a missing one reads as -1.
        f.table = o.contains("tables");
        for (const QJsonValue& t : o.value("tables").toArray())
            f.tables.append({t.toObject().value("name").toString(), t.toObject().value("rows").toInteger(-1)});
        m.files.append(f);
    }
    return m;
}
