/*
 * Tests ProgramLauncher::start inside a fresh temporary working directory for each case. Each data
 * row writes, or leaves out, a shell script with chosen permissions. The test then checks the
 * returned flag, the recorded message texts, that none of the messages is a question, and, on a
 * start, the file the script writes. The second case checks that start without a recorder reports
 * through the messages installed by ScopedMessages.
 */
#include "ui/ProgramLauncher.h"
#include "ui/RecordingMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramLauncher : public QObject {
    Q_OBJECT

private:
    QString previousDirectory_;
    QTemporaryDir* work_ = nullptr;

private slots:
    void init() {
        // The current directory moves into the temporary directory so the relative program name
        // resolves there, and each case starts without leftover files.
        previousDirectory_ = QDir::currentPath();
        work_ = new QTemporaryDir;
        QVERIFY(work_->isValid());
        QVERIFY(QDir::setCurrent(work_->path()));
    }

    void cleanup() {
        // The previous directory is restored before the temporary one is deleted, so the process
        // is not left in a removed directory.
        QDir::setCurrent(previousDirectory_);
        delete work_;
        work_ = nullptr;
    }

    void startsOrExplains_data() {
        QTest::addColumn<QByteArray>("script"); // content of the file on disk; empty: no file at all
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("expectedStarted");
        QTest::addColumn<QStringList>("expectedMessages");

        const QString problem =
            "Aveti probleme cu programul si nu-l veti putea lansa; eventual copiati din nou programul de pe discheta";
        QTest::newRow("missing program") << QByteArray() << false << false
                                         << QStringList{"Nu aveti programul de salvare tabele "};
        QTest::newRow("not executable") << QByteArray("#!/bin/sh\nprintf x > started\n") << false << false
                                        << QStringList{problem};
        // The file is executable but names an interpreter that does not exist, so the launch fails
        // and gives the same problem text as a non-executable file.
        QTest::newRow("unstartable") << QByteArray("#!/nonexistent/shell\n") << true << false << QStringList{problem};
        QTest::newRow("started") << QByteArray("#!/bin/sh\nprintf x > started\n") << true << true << QStringList{};
    }

    void startsOrExplains() {
        QFETCH(QByteArray, script);
        QFETCH(bool, executable);
        QFETCH(bool, expectedStarted);
        QFETCH(QStringList, expectedMessages);

        if (!script.isEmpty()) {
            // The program of a ".exe" name is the executable without the extension; a bare ".exe" is a Windows file.
            QFile file(executable ? "Oriole" : "Oriole.exe");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(script);
            file.close();
            QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
            if (executable)
                permissions |= QFile::ExeOwner;
            QVERIFY(file.setPermissions(permissions));
        }

        RecordingMessages recorder;
        // For executable rows the file on disk is "Oriole", so this name checks that start drops
        // the ".exe" extension.
        const bool started = ProgramLauncher::start("Oriole.exe", "Nu aveti programul de salvare tabele ", recorder);
        QCOMPARE(started, expectedStarted);
        QCOMPARE(recorder.texts(), expectedMessages);
        for (const RecordingMessages::Entry& entry : recorder.entries())
            QVERIFY(!entry.question);
        if (expectedStarted)
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work_->filePath("started")), 10000);
    }

    void usesProcessMessagesByDefault() {
        RecordingMessages recorder;
        ScopedMessages scope(recorder);
        // No file named Petrel exists in the empty temporary directory, so start fails with the
        // given text.
        QVERIFY(!ProgramLauncher::start("Petrel.exe", "Nu aveti programul de generare tabele"));
        QCOMPARE(recorder.texts(), QStringList{"Nu aveti programul de generare tabele"});
    }
};

QTEST_MAIN(TestProgramLauncher)
#include "tst_ProgramLauncher.moc"
