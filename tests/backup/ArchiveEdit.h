/*
 * Reads a backup archive into a list of in-memory entries and writes such a list back, so a test
 * can change bytes, drop or add entries, and produce an archive again. read takes a tar with any
 * compression filter libarchive can read. write always produces a zstd-compressed restricted pax
 * tar with fixed permissions. forgeManifest rewrites the size and SHA-256 that the JSON manifest
 * records for one path, so an edited entry still matches its manifest.
 */
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <archive.h>
#include <archive_entry.h>

// Reads a backup's entries into memory and writes them back as a backup is written, so a test can make a damaged
// or tampered copy of a good one.
namespace ArchiveEdit {

// One archive member; a folder entry carries no data, and data holds a file's whole content.
struct Entry {
    QString path;
    bool folder = false;
    QByteArray data;
};

inline QList<Entry> read(const QString& archivePath) {
    QList<Entry> entries;
    archive* a = archive_read_new();
    archive_read_support_filter_all(a);
    archive_read_support_format_tar(a);
    // If the archive cannot be opened, the result is an empty list.
    if (archive_read_open_filename(a, QFile::encodeName(archivePath).constData(), 1 << 16) == ARCHIVE_OK) {
        archive_entry* e = nullptr;
        // Stops at the archive's end and also at the first header that does not read cleanly, so
        // entries after it are left out.
        while (archive_read_next_header(a, &e) == ARCHIVE_OK) {
            Entry entry;
            entry.path = QString::fromUtf8(archive_entry_pathname_utf8(e));
            entry.folder = archive_entry_filetype(e) == AE_IFDIR;
            char buffer[1 << 16];
            la_ssize_t n = 0;
            // archive_read_data returns 0 at an entry's end and a negative code on error; either
            // ends the loop, and the bytes read so far are kept.
            while ((n = archive_read_data(a, buffer, sizeof buffer)) > 0)
                entry.data.append(buffer, n);
            entries.append(entry);
        }
    }
    archive_read_free(a);
    return entries;
}

inline bool write(const QString& archivePath, const QList<Entry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_pax_restricted(a);
    archive_write_add_filter_zstd(a);
    bool ok = archive_write_open_filename(a, QFile::encodeName(archivePath).constData()) == ARCHIVE_OK;
    for (const Entry& entry : entries) {
        archive_entry* e = archive_entry_new();
        archive_entry_set_pathname_utf8(e, entry.path.toUtf8().constData());
        archive_entry_set_filetype(e, entry.folder ? AE_IFDIR : AE_IFREG);
        archive_entry_set_perm(e, entry.folder ? 0750 : 0640);
        archive_entry_set_size(e, entry.folder ? 0 : entry.data.size());
        ok = ok && archive_write_header(a, e) == ARCHIVE_OK;
        if (!entry.folder && !entry.data.isEmpty())
            ok = ok && archive_write_data(a, entry.data.constData(), entry.data.size()) == entry.data.size();
        archive_entry_free(e);
    }
    // Close is called before ok is tested, so the archive is finished even after an earlier
    // failure; a close error also makes the result false.
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}

// Every file object whose path matches is updated. With no match, the files array comes back with
// the same content. With input that is not a JSON object, the result holds only an empty files
// array.
inline QByteArray forgeManifest(const QByteArray& manifest, const QString& path, const QByteArray& data) {
    QJsonObject root = QJsonDocument::fromJson(manifest).object();
    QJsonArray files = root.value("files").toArray();
    for (qsizetype i = 0; i < files.size(); ++i) {
        QJsonObject f = files[i].toObject();
        if (f.value("path").toString() != path)
            continue;
        f.insert("size", data.size());
        f.insert("sha256", QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex()));
        files[i] = f;
    }
    root.insert("files", files);
    return QJsonDocument(root).toJson();
}

} // namespace ArchiveEdit
