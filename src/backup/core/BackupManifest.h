#pragma once

#include "TableCopy.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The list a backup carries of what it holds: every file with its path inside the data directory, its size and
// SHA-256, and for a table file its tables' row counts. It is the archive's last entry, written once every file
// before it is known, and a restore trusts nothing the list does not vouch for.
class BackupManifest {
public:
    static constexpr const char* EntryName = "oriole-manifest.json";

    struct File {
        QString path; // relative, '/'-separated
        qint64 size = 0;
        QByteArray sha256; // hex
        bool table = false;
        QList<TableCopy::TableRows> tables;

        qint64 rows() const;
    };

    QDateTime created;
    QString sourceDir;
    QList<File> files;
    QStringList folders; // every folder, empty ones included

    const File* find(const QString& path) const;
    qint64 totalSize() const;

    QByteArray toJson() const;
    // Nothing when the text is not a manifest of ours.
    static std::optional<BackupManifest> fromJson(const QByteArray& json);
};
