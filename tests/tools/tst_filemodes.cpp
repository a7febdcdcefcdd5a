#include "domain/PasswordFile.h"
#include "init/DataDirInitializer.h"
#include "rtf/RtfWriter.h"
#include "tables/DatabaseError.h"
#include "tables/FieldDef.h"
#include "tables/TableFiles.h"
#include "trials/TrialFile.h"
#include "ui/RichTextEditor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Everything the initializer and the programs make in a data directory takes the directory's own mode, even under
// a umask that would open it to everyone. The umask is cleared for the whole run: the programs started here
// inherit it.
class TestFileModes : public QObject {
    Q_OBJECT

    mode_t previousUmask_ = 0;

    static unsigned modeOf(const QString& path) {
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return 0;
        return st.st_mode & 07777;
    }

    // Every entry whose mode is not the directory's: folders take it whole, files its read and write bits.
    static QStringList wrongModes(const QString& dir, unsigned dirMode) {
        QStringList wrong;
        const auto check = [&](const QString& path, unsigned expected) {
            const unsigned mode = modeOf(path);
            if (mode != expected)
                wrong << QStringLiteral("%1: %2, not %3")
                             .arg(QDir(dir).relativeFilePath(path), QString::number(mode, 8),
                                  QString::number(expected, 8));
        };
        check(dir, dirMode);
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            check(path, it.fileInfo().isDir() ? dirMode : dirMode & 0666);
        }
        return wrong;
    }

    // From here on every change of a file's mode fails in this process, as though it had died just before it.
    static bool refuseModeChanges() {
        std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
        for (const long call : {long(SYS_chmod), long(SYS_fchmod), long(SYS_fchmodat)}) {
            filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(call), 0, 1));
            filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM));
        }
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
        return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
               ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
    }

    // What the child could not make, one bit a step.
    enum Step { Initializer = 1, TrialFileStep = 2, TableStep = 4, Letterhead = 8, NoRefusal = 64 };

    // The initializer and the programs' writers, each in turn, in a child process that cannot change modes. Returns
    // the steps that failed, or NoRefusal when the system does not let a process refuse itself mode changes.
    static int makeEverythingWithoutModeChanges(const QString& dir) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (!refuseModeChanges())
                ::_exit(NoRefusal);
            int failed = 0;
            const auto step = [&failed](Step which, const std::function<bool()>& make) {
                try {
                    if (!make())
                        failed |= which;
                } catch (const DatabaseError&) {
                    failed |= which;
                }
            };
            step(Initializer, [&] {
                DataDirInitializer::Options o;
                o.dir = dir;
                o.demo = true;
                o.password = QStringLiteral("test");
                return DataDirInitializer::run(o).ok;
            });
            step(TrialFileStep,
                 [&] { return TrialFile::write(dir, "1750612400011", QDate(2026, 3, 10), "Plover", {{}}); });
            step(TableStep, [&] { return !TableFiles::create(dir, "Nou.db", {intField("A")}).isEmpty(); });
            step(Letterhead, [&] {
                const QString path = QDir(dir).filePath("Antet.rtf");
                QFile::remove(path);
                QTextDocument letterhead(QStringLiteral("LABORATOR"));
                return RtfWriter().writeFile(&letterhead, path);
            });
            ::_exit(failed);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return Initializer | TrialFileStep | TableStep | Letterhead;
        return WEXITSTATUS(status);
    }

private slots:
    void initTestCase() { previousUmask_ = ::umask(0); }
    void cleanupTestCase() { ::umask(previousUmask_); }

    void everythingMadeInTheDataDirectory_data() {
        QTest::addColumn<bool>("given");
        QTest::addColumn<unsigned>("mode");
        QTest::addColumn<bool>("occupied"); // holds a file of its own, so it is filled in place
        QTest::newRow("made by the initializer") << false << 0750u << false;
        QTest::newRow("given 0750") << true << 0750u << false;
        QTest::newRow("given 0700") << true << 0700u << false;
        QTest::newRow("given 0700, not empty") << true << 0700u << true;
        QTest::newRow("given to a group, set-group-ID") << true << 02770u << false;
    }

    void everythingMadeInTheDataDirectory() {
        QFETCH(bool, given);
        QFETCH(unsigned, mode);
        QFETCH(bool, occupied);
        QTemporaryDir base;
        const QString dir = base.filePath("data");
        if (given) {
            QVERIFY(QDir().mkdir(dir));
            QCOMPARE(::chmod(QFile::encodeName(dir).constData(), mode), 0);
        }
        if (occupied) {
            QFile note(QDir(dir).filePath("note.txt"));
            QVERIFY(note.open(QIODevice::WriteOnly));
            QVERIFY(note.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        }
        QProcess init;
        init.start(QStringLiteral(VARDEN_BIN_DIR "/varden-init"), {dir, "--demo", "--password", "test"});
        QVERIFY(init.waitForFinished(120000));
        QVERIFY2(init.exitStatus() == QProcess::NormalExit && init.exitCode() == 0,
                 init.readAllStandardError().constData());
        const QStringList initializer = wrongModes(dir, mode);
        QVERIFY2(initializer.isEmpty(), qPrintable(initializer.join('\n')));
        // Nothing is left beside it.
        QCOMPARE(QDir(base.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"data"});

        // What the programs make there afterwards.
        QString error;
        QVERIFY2(TrialFile::write(dir, "1750612400011", QDate(2026, 3, 10), "Plover", {{}}, &error), qPrintable(error));
        TableFiles::create(dir, "Nou.db", {intField("A")});
        // A letterhead an older version left open to everyone is narrowed when it is saved again.
        const QString letterhead = QDir(dir).filePath("Antet.rtf");
        QCOMPARE(::chmod(QFile::encodeName(letterhead).constData(), 0666), 0);
        RichTextEditor editor(QFont(QStringLiteral("Arial")));
        QVERIFY2(editor.loadFile(letterhead), qPrintable(editor.errorString()));
        QVERIFY2(editor.saveFile(letterhead), qPrintable(editor.errorString()));
        for (const char* name : {"trials", "Nou.db"})
            QVERIFY2(QFileInfo::exists(QDir(dir).filePath(name)), name);
        QVERIFY(QFileInfo::exists(TrialFile::path(dir, "1750612400011", QDate(2026, 3, 10), "Plover")));
        const QStringList programs = wrongModes(dir, mode);
        QVERIFY2(programs.isEmpty(), qPrintable(programs.join('\n')));
    }

    // The umask is cleared and the mode can never be set afterwards: whatever is made must already be no wider than
    // the directory when it appears.
    void nothingIsEverWiderThanTheDirectory() {
        QTemporaryDir base;
        const QString dir = base.filePath("data");
        QVERIFY(QDir().mkdir(dir));
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0750), 0);
        const int failed = makeEverythingWithoutModeChanges(dir);
        if (failed == NoRefusal)
            QSKIP("this system does not let a process refuse itself mode changes");
        QStringList wider;
        const QString passwordFile = QDir(dir).filePath(PasswordFile::FileName);
        QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const unsigned allowed = it.fileInfo().isDir() ? 0750 : 0640;
            if (path != passwordFile && (modeOf(path) & ~allowed))
                wider << QStringLiteral("%1: %2").arg(QDir(dir).relativeFilePath(path),
                                                      QString::number(modeOf(path), 8));
        }
        QVERIFY2(wider.isEmpty(), qPrintable(wider.join('\n')));
        QCOMPARE(modeOf(passwordFile) & ~0640u, 0u);
        // A mode the file system refuses to widen is no reason to fail.
        QCOMPARE(failed, 0);
    }
};

QTEST_MAIN(TestFileModes)
#include "tst_filemodes.moc"
