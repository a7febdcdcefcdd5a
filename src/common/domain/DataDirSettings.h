#pragma once

#include <QString>

#include <memory>

class QSettings;

// The data directory's own settings, shared by every program: the INI file varden.ini in the data directory.
// Each program reads it when it needs a value and writes it at once, so two programs never keep stale copies.
//
//   [backup]
//   folder=/media/usb/salvari     where Oriole writes its backups (chosen once by the psychologist)
//   keep=10                       how many backups Oriole keeps in that folder (older ones are deleted)
//
//   [server]
//   address=postgresql://lab@arhiva/laborator   the archive server shared by the laboratory's stations; without
//                                               it every table is a file of this directory
class DataDirSettings {
public:
    static constexpr const char* FileName = "varden.ini";
    static constexpr int DefaultBackupsKept = 10;

    explicit DataDirSettings(const QString& dataDir);
    ~DataDirSettings();
    DataDirSettings(const DataDirSettings&) = delete;
    DataDirSettings& operator=(const DataDirSettings&) = delete;

    // Empty until one is chosen.
    QString backupFolder() const;
    void setBackupFolder(const QString& folder);
    // At least 1; a missing or unreadable value gives DefaultBackupsKept.
    int backupsKept() const;
    void setBackupsKept(int count);

    // Empty when the archive is this directory's own files.
    QString serverAddress() const;
    void setServerAddress(const QString& address);

    // Takes every setting of another data directory's but the server's address (a station moved onto a server keeps
    // its backup folder and the like); saved with save().
    void takeSettingsOf(const QString& otherDataDir);

    // False, with the reason, when the file could not be written.
    bool save(QString* error = nullptr);
    QString filePath() const;

private:
    std::unique_ptr<QSettings> settings_;
};
