/*
 * Checks DataDirSettings against settings files written by hand into a temporary directory.
 * backupsKept falls back to 10 unless the file sets a positive number, saving gives the file the
 * directory's access bits, and a save keeps sections and keys it did not touch.
 */
#include "domain/DataDirSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QtTest>
#include <sys/stat.h>

// The data directory's settings file, shared by the programs: what is read from it as it stands on disk, and that
// writing one program's keys keeps the others'.
class TestDataDirSettings : public QObject {
    Q_OBJECT

    static void writeIni(const QString& dir, const QByteArray& text) {
        QFile f(QDir(dir).filePath(DataDirSettings::FileName));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
    }

private slots:
    void backupsKept_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("kept");
        // No file, zero, a negative count and text all give 10; only a positive number is taken.
        QTest::newRow("no file") << QByteArray() << 10;
        QTest::newRow("set") << QByteArray("[backup]\nkeep=3\n") << 3;
        QTest::newRow("zero") << QByteArray("[backup]\nkeep=0\n") << 10;
        QTest::newRow("negative") << QByteArray("[backup]\nkeep=-4\n") << 10;
        QTest::newRow("not a number") << QByteArray("[backup]\nkeep=multe\n") << 10;
    }
    void backupsKept() {
        QFETCH(QByteArray, ini);
        QFETCH(int, kept);
        QTemporaryDir dir;
        if (!ini.isEmpty())
            writeIni(dir.path(), ini);
        QCOMPARE(DataDirSettings(dir.path()).backupsKept(), kept);
    }

    // The file takes the data directory's access, whatever the umask: a 0750 directory gives a 0640 file.
    void theFileTakesTheDirectorysMode() {
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                      QFile::ReadGroup | QFile::ExeGroup));
        // The umask is set to 0 so the file's mode can come only from the directory; the old mask
        // is put back before QVERIFY, which would return early and leave it at 0.
        const mode_t old = ::umask(0);
        DataDirSettings s(dir.path());
        s.setBackupsKept(3);
        const bool saved = s.save();
        ::umask(old);
        QVERIFY(saved);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(s.filePath()).constData(), &st), 0);
        // 0750 without its execute bits gives 0640.
        QCOMPARE(st.st_mode & 07777, mode_t(0640));
    }
    void writingKeepsOtherKeys() {
        QTemporaryDir dir;
        writeIni(dir.path(), "[panou]\nport=/dev/parport0\n\n[backup]\nkeep=4\n");
        {
            DataDirSettings s(dir.path());
            QCOMPARE(s.backupFolder(), QString());
            s.setBackupFolder("/media/stick/salvari lab");
            QVERIFY(s.save());
        }
        const DataDirSettings again(dir.path());
        QCOMPARE(again.backupFolder(), QStringLiteral("/media/stick/salvari lab"));
        QCOMPARE(again.backupsKept(), 4);
        QFile f(QDir(dir.path()).filePath(DataDirSettings::FileName));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The panou key survives even though only the backup folder was set.
        QVERIFY(f.readAll().contains("port=/dev/parport0"));
    }
};

QTEST_GUILESS_MAIN(TestDataDirSettings)
#include "tst_DataDirSettings.moc"
