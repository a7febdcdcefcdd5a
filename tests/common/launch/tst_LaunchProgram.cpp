/*
 * Tests LaunchProgram and FindProgramFile by writing small shell scripts into temporary
 * directories and beside the test executable. Each script records what it received (arguments, an
 * environment variable, where it ran) into files that the test then polls for, because the program
 * starts detached and the call returns before the program runs. Files placed beside the executable
 * carry a per-process prefix, so cleanup can remove them after every test function.
 * EnvironmentGuard puts back PATH or another variable that a test changed. Results above 32 count
 * as a start, and the failure codes must lie at or below 32.
 */
#include "launch/LaunchProgram.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Writes a /bin/sh script; the scripts only use shell built-ins so they run whatever PATH is.
QString writeScript(const QString& path, const QByteArray& body, bool executable = true) {
    // Returns an empty string when the file cannot be opened, which create checks with QVERIFY and
    // other callers ignore. The first line written lets the system run the file as a shell script
    // once it has the owner execute bit.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    // Only owner bits are set, so a script written with executable false can be read but not run.
    // The plain-file rows and the "not executable" failure case rely on this.
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    file.setPermissions(permissions);
    return path;
}

// Gives an empty array for a missing file, so a later comparison fails instead of the test
// stopping.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "Name" plain file, "Name:x" executable, "Name/" folder.
void create(const QDir& dir, const QString& prefix, const QStringList& entries) {
    // For example, with prefix lp123_ the entry "Prog:x" becomes the executable script lp123_Prog,
    // "Prog.exe" becomes a non-executable lp123_Prog.exe and "Prog/" becomes an empty folder
    // lp123_Prog. A failing QVERIFY returns only from this helper, but the test function is
    // already marked failed.
    for (const QString& entry : entries) {
        if (entry.endsWith(u'/')) {
            QVERIFY(dir.mkdir(prefix + entry.chopped(1)));
            continue;
        }
        const bool executable = entry.endsWith(QLatin1String(":x"));
        const QString name = prefix + (executable ? entry.chopped(2) : entry);
        QVERIFY(!writeScript(dir.filePath(name), "exit 0", executable).isEmpty());
    }
}

// Records at construction whether the variable was set and what it held. On destruction it
// restores that value or unsets the variable, so the environment is put back even when a QVERIFY
// leaves the test early.
class EnvironmentGuard {
public:
    explicit EnvironmentGuard(const char* name)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name)) {}
    ~EnvironmentGuard() {
        if (had_)
            qputenv(name_, value_);
        else
            qunsetenv(name_);
    }

private:
    // The pointer is stored, not copied, so the caller's string must outlive the guard; string
    // literals, as used here, do.
    const char* name_;
    bool had_;
    QByteArray value_;
};

} // namespace

class TestLaunchProgram : public QObject {
    Q_OBJECT

private:
    // Files put beside the test executable carry this prefix and are removed afterwards.
    QString prefix_ = QStringLiteral("lp%1_").arg(QCoreApplication::applicationPid());

    // The directory of the test executable, which the rows below expect FindProgramFile to search
    // after the working directory.
    QDir appDir() const { return QDir(QCoreApplication::applicationDirPath()); }

private slots:
    // Runs after each test function and data row, and removes every prefixed file and folder
    // beside the executable. rmdir removes only empty folders, and those are the only folders
    // create makes.
    void cleanup() {
        QDir dir = appDir();
        const QStringList leftovers = dir.entryList({prefix_ + QLatin1Char('*')}, QDir::Files | QDir::Dirs);
        for (const QString& name : leftovers) {
            QFileInfo info(dir.filePath(name));
            if (info.isDir())
                dir.rmdir(name);
            else
                dir.remove(name);
        }
    }

    // Each row gives the entries to create in the working directory and beside the executable, the
    // unprefixed name to look for, and where the answer should be. Together the rows pin the
    // search: an executable stem beats a .exe file, and a non-executable stem or a folder is
    // skipped. A plain document is found by its own name, and letter case is ignored, though an
    // exact spelling wins. The working directory comes before the executable's directory.
    void findsProgramFile_data() {
        QTest::addColumn<QStringList>("inWorkingDirectory");
        QTest::addColumn<QStringList>("besideExecutable");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // "wd/<file>", "app/<file>" or empty

        QTest::newRow("exact name") << QStringList{"Prog:x"} << QStringList{} << "Prog"
                                    << "wd/Prog";
        QTest::newRow(".exe finds the executable") << QStringList{"Prog:x"} << QStringList{} << "Prog.exe"
                                                   << "wd/Prog";
        QTest::newRow("executable before the .exe file")
            << QStringList{"Prog:x", "Prog.exe"} << QStringList{} << "Prog.exe"
            << "wd/Prog";
        QTest::newRow("non-executable stem: the .exe file")
            << QStringList{"Prog", "Prog.exe"} << QStringList{} << "Prog.exe"
            << "wd/Prog.exe";
        QTest::newRow("non-executable stem alone") << QStringList{"Prog"} << QStringList{} << "Prog.exe"
                                                   << "";
        QTest::newRow("folder is no program") << QStringList{"Prog/"} << QStringList{} << "Prog.exe"
                                              << "";
        QTest::newRow("document") << QStringList{"Ghid.rtf"} << QStringList{} << "Ghid.rtf"
                                  << "wd/Ghid.rtf";
        QTest::newRow("letter case differs") << QStringList{"prog:x"} << QStringList{} << "PROG.EXE"
                                             << "wd/prog";
        QTest::newRow("exact spelling wins") << QStringList{"prog:x", "Prog:x"} << QStringList{} << "Prog.exe"
                                             << "wd/Prog";
        QTest::newRow("working directory first") << QStringList{"Prog:x"} << QStringList{"Prog:x"} << "Prog.exe"
                                                 << "wd/Prog";
        QTest::newRow("beside the executable") << QStringList{} << QStringList{"Prog:x"} << "Prog.exe"
                                               << "app/Prog";
        QTest::newRow("missing") << QStringList{"Other:x"} << QStringList{"Other:x"} << "Prog.exe"
                                 << "";
        QTest::newRow("empty name") << QStringList{"Prog:x"} << QStringList{} << ""
                                    << "";
    }

    void findsProgramFile() {
        QFETCH(QStringList, inWorkingDirectory);
        QFETCH(QStringList, besideExecutable);
        QFETCH(QString, name);
        QFETCH(QString, expected);

        QTemporaryDir work;
        QVERIFY(work.isValid());
        create(QDir(work.path()), prefix_, inWorkingDirectory);
        create(appDir(), prefix_, besideExecutable);

        // Turns the wd/ or app/ marker into an absolute prefixed path. When expected is empty,
        // wanted stays empty, which is the result expected when nothing fits.
        QString wanted;
        if (expected.startsWith(QLatin1String("wd/")))
            wanted = QDir(work.path()).absoluteFilePath(prefix_ + expected.mid(3));
        else if (expected.startsWith(QLatin1String("app/")))
            wanted = appDir().absoluteFilePath(prefix_ + expected.mid(4));
        // The prefix is added only to a non-empty name, so the "empty name" row really passes an
        // empty string rather than the bare prefix.
        QCOMPARE(FindProgramFile(name.isEmpty() ? name : prefix_ + name, work.path()), wanted);
    }

    void startsProgramInWorkingDirectory_data() {
        QTest::addColumn<QString>("subdirectory");
        QTest::newRow("plain") << QString();
        // A directory path longer than 79 characters, and one with double blanks and non-ASCII
        // letters, must still reach the program as its working directory.
        QTest::newRow("longer than 79 characters")
            << QStringLiteral("date laborator/") + QString(90, u'd') + QStringLiteral("/testare");
        QTest::newRow("blanks and Romanian letters") << QStringLiteral("Date  laborator ăîșțâ");
    }

    // The program starts detached in the directory it was given, with this process's environment and the
    // parameters split like a command line.
    void startsProgramInWorkingDirectory() {
        QFETCH(QString, subdirectory);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString work = subdirectory.isEmpty() ? root.path() : root.filePath(subdirectory);
        QVERIFY(QDir().mkpath(work));
        // The script writes each argument on its own line, then the variable's value, then the
        // marker last. Once the marker exists, the other two files are complete. The relative
        // names put all three files in the working directory.
        writeScript(work + "/Plover", "printf '%s\\n' \"$@\" > arguments\n"
                                      "printf '%s' \"$VARDEN_PANEL\" > panel\n"
                                      "printf done > marker");

        EnvironmentGuard guard("VARDEN_PANEL");
        qputenv("VARDEN_PANEL", "keyboard");
        // Asking for Plover.exe must find the executable script Plover. The parameter string is
        // expected to split into alfa and "beta gama", with the quotes keeping the second pair
        // together.
        const int result = LaunchProgram("Plover.exe", "alfa \"beta gama\"", work, ShowNormal);
        QVERIFY2(result > 32, qPrintable(QString::number(result)));

        // Polls for up to ten seconds because the detached program may not have started when
        // LaunchProgram returns.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work + "/marker"), 10000);
        QCOMPARE(readAll(work + "/panel"), QByteArray("keyboard"));
        QCOMPARE(readAll(work + "/arguments"), QByteArray("alfa\nbeta gama\n"));
    }

    void doesNotWaitForTheProgram() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        // The script loops until the go file appears, so a LaunchProgram that waited for the
        // program to exit would never return. Checking that finished is absent right after the
        // call shows the call came back first.
        writeScript(work.filePath("Kestrel"), "while [ ! -f go ]; do sleep 0.05; done\nprintf done > finished");

        QElapsedTimer elapsed;
        elapsed.start();
        QVERIFY(LaunchProgram("Kestrel.exe", QString(), work.path(), ShowNormal) > 32);
        QVERIFY(!QFile::exists(work.filePath("finished")));
        QFile go(work.filePath("go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work.filePath("finished")), 10000);
    }

    void startsProgramBesideExecutable() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString name = prefix_ + "Egret";
        // Nothing named Egret is in the working directory, so the script must be found beside the
        // executable. It still runs in the working directory, which is where its relative marker
        // is expected.
        writeScript(appDir().filePath(name), "printf done > marker");

        QVERIFY(LaunchProgram(name + ".exe", QString(), work.path(), ShowNormal) > 32);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(work.filePath("marker")), 10000);
    }

    void opensDocumentWithDesktopOpener() {
        QTemporaryDir work;
        QTemporaryDir bin;
        QVERIFY(work.isValid() && bin.isValid());
        const QString document = work.filePath("Ghid.rtf");
        writeScript(document, "", false);
        const QString opened = work.filePath("opened");
        // A fake xdg-open in a private bin directory records its first argument. With PATH set to
        // only that directory, the test checks that the document is handed to this opener as its
        // absolute path.
        writeScript(bin.filePath("xdg-open"), "printf '%s' \"$1\" > '" + opened.toUtf8() + "'");

        EnvironmentGuard guard("PATH");
        qputenv("PATH", QFile::encodeName(bin.path()));
        QVERIFY(LaunchProgram("Ghid.rtf", QString(), work.path(), ShowNormal) > 32);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened), 10000);
        QCOMPARE(QString::fromUtf8(readAll(opened)), QFileInfo(document).absoluteFilePath());
    }

    void reportsFailures_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("expected");
        // The five situations are: nothing to find; a working directory that does not exist; a
        // .exe without the execute bit; a script whose first line names a missing interpreter; and
        // a document when PATH holds no opener.
        QTest::newRow("missing program") << "missing" << int(LaunchFileNotFound);
        QTest::newRow("missing working directory") << "no working directory" << int(LaunchPathNotFound);
        QTest::newRow("Windows program only") << "not executable" << int(LaunchBadFormat);
        QTest::newRow("unstartable program") << "bad interpreter" << int(LaunchBadFormat);
        QTest::newRow("document without opener") << "no opener" << int(LaunchNoAssociation);
    }

    void reportsFailures() {
        QFETCH(QString, situation);
        QFETCH(int, expected);
        QTemporaryDir work;
        QTemporaryDir empty;
        QVERIFY(work.isValid() && empty.isValid());
        QString file = "Merlin.exe";
        QString directory = work.path();
        EnvironmentGuard guard("PATH");

        if (situation == "no working directory") {
            // Here the file is the script's full path as returned by writeScript, so it exists and
            // only the directory can fail.
            file = writeScript(work.filePath("Merlin"), "exit 0");
            directory = work.filePath("gone");
        } else if (situation == "not executable") {
            writeScript(work.filePath("Merlin.exe"), "exit 0", false);
        } else if (situation == "bad interpreter") {
            // Written by hand so the first line names an interpreter that does not exist. The file
            // is executable, so it is found, and only starting it can fail.
            QFile script(work.filePath("Merlin"));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/nonexistent/interpreter\n");
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        } else if (situation == "no opener") {
            file = "Antet.rtf";
            writeScript(work.filePath(file), "", false);
            // PATH points at an empty directory, so no opener can be found. The guard restores
            // PATH in every situation when the function ends.
            qputenv("PATH", QFile::encodeName(empty.path()));
        }

        const int result = LaunchProgram(file, QString(), directory, ShowNormal);
        QCOMPARE(result, expected);
        // Every failure code must also lie in the range at or below 32, which the other tests
        // treat as not started.
        QVERIFY(result <= 32);
    }
};

// QTEST_GUILESS_MAIN creates the QCoreApplication that applicationDirPath and applicationPid above
// need.
QTEST_GUILESS_MAIN(TestLaunchProgram)
#include "tst_LaunchProgram.moc"
