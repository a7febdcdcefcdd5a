/*
 * Wraps an INI-format QSettings on the data directory's settings file. Each getter reads its key
 * at call time, and each setter stores into the QSettings object, with save() forcing the write to
 * disk and reporting failure. Values are sanitized on the way in and out: the keep count is at
 * least 1, and the server address is trimmed, with a blank one removed.
 */
#include "DataDirSettings.h"

#include "tables/DataFileMode.h"

#include <QDir>
#include <QSettings>

namespace {
const QString FolderKey = QStringLiteral("backup/folder");
const QString KeepKey = QStringLiteral("backup/keep");
const QString ServerKey = QStringLiteral("server/address");
} // namespace

DataDirSettings::DataDirSettings(const QString& dataDir)
    : settings_(
          std::make_unique<QSettings>(QDir(dataDir).filePath(QString::fromLatin1(FileName)), QSettings::IniFormat)) {}

DataDirSettings::~DataDirSettings() = default;

QString DataDirSettings::backupFolder() const {
    return settings_->value(FolderKey).toString();
}

void DataDirSettings::setBackupFolder(const QString& folder) {
    settings_->setValue(FolderKey, folder);
}

int DataDirSettings::backupsKept() const {
    bool ok = false;
    const int n = settings_->value(KeepKey).toInt(&ok);
    // Example: a stored "0" or "abc" gives DefaultBackupsKept, while a stored "3" gives 3.
    return ok && n >= 1 ? n : DefaultBackupsKept;
}

void DataDirSettings::setBackupsKept(int count) {
    // Clamped, so a zero or negative count is stored as 1.
    settings_->setValue(KeepKey, qMax(1, count));
}

QString DataDirSettings::serverAddress() const {
    return settings_->value(ServerKey).toString().trimmed();
}

void DataDirSettings::setServerAddress(const QString& address) {
    // A blank address removes the key rather than storing an empty value.
    if (address.trimmed().isEmpty())
        settings_->remove(ServerKey);
    else
        settings_->setValue(ServerKey, address.trimmed());
}

void DataDirSettings::takeSettingsOf(const QString& otherDataDir) {
    const QSettings other(QDir(otherDataDir).filePath(QString::fromLatin1(FileName)), QSettings::IniFormat);
    // The server address is skipped, so this directory keeps its own. Keys of the same name are
    // overwritten here, and keys found only in this file stay.
    for (const QString& key : other.allKeys())
        if (key != ServerKey)
            settings_->setValue(key, other.value(key));
}

bool DataDirSettings::save(QString* error) {
    // Made first with the data directory's file mode, which the settings' own rewrite keeps.
    DataFileMode::createEmpty(filePath());
    // sync writes pending changes and rereads the file; its status tells an unwritable file
    // (AccessError) from any other failure.
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        return true;
    if (error)
        *error = settings_->status() == QSettings::AccessError ? QStringLiteral("fisierul nu poate fi scris")
                                                               : QStringLiteral("fisierul este deteriorat");
    return false;
}

QString DataDirSettings::filePath() const {
    return settings_->fileName();
}
