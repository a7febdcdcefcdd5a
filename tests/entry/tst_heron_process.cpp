/*
 * Runs the built varden-init and Heron executables as separate processes in a temporary directory.
 * initialise builds a demo data directory; start launches Heron offscreen with VARDEN_MESSAGES_TO
 * pointing at a file; said reads that file back one line per message. One test expects a normal
 * start to stay up silently until it is ended as at logout. The other removes or rewrites the
 * hand-off table and expects exit code 1 after one message, with TestEfSoferi.db byte-for-byte
 * unchanged.
 */
#include "EntryFixtures.h"
#include "support/ProcessTesting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace EntryFixtures;

// Heron as the archive starts it: the real executable in a data directory made by varden-init, offscreen, its
// messages written to a file instead of waiting on a box.
class TestHeronProcess : public QObject {
    Q_OBJECT

    struct Started {
        std::unique_ptr<QProcess> process;
        QString messagesFile;
    };

    // Returns without waiting; callers call waitForStarted or waitForFinished themselves.
    static Started start(const QString& dir) {
        Started s;
        s.messagesFile = QDir(dir).filePath("messages.txt");
        s.process = std::make_unique<QProcess>();
        s.process->setWorkingDirectory(dir);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("VARDEN_MESSAGES_TO", s.messagesFile);
        s.process->setProcessEnvironment(env);
        s.process->start(QStringLiteral(VARDEN_BIN_DIR "/Heron"), {});
        return s;
    }

    // A missing file counts as nothing said, which is what the silent cases compare against.
    static QStringList said(const QString& file) {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    static bool initialise(const QString& dir) {
        QProcess init;
        init.start(QStringLiteral(VARDEN_BIN_DIR "/varden-init"), {dir, "--demo", "--password", "p"});
        // Allows up to 120 seconds; a timeout, a crash or a non-zero exit code all count as
        // failure.
        return init.waitForFinished(120000) && init.exitStatus() == QProcess::NormalExit && init.exitCode() == 0;
    }

private slots:
    void startsOnTheDemonstrationHandOff() {
        QTemporaryDir dir;
        QVERIFY(initialise(dir.path()));
        Started heron = start(dir.path());
        QVERIFY(heron.process->waitForStarted());
        // Past its start-up it waits on the user: it neither ends nor says anything.
        QVERIFY(!heron.process->waitForFinished(2500));
        QCOMPARE(said(heron.messagesFile), QStringList{});
        // The session's logout ends it as TERMINARE does, every window and table freed.
        const ProcessTesting::Ending ending = ProcessTesting::endAsAtLogout(*heron.process);
        QVERIFY2(ending.clean(), qPrintable(ending.errors));
        QCOMPARE(said(heron.messagesFile), QStringList{});
    }

    void endsWithoutASubject_data() {
        QTest::addColumn<int>("rows"); // rows of SerieTesteCH.db; -1 removes the table
        QTest::addColumn<QString>("cnp");
        QTest::newRow("no table") << -1 << "1800517123456";
        QTest::newRow("no row") << 0 << "1800517123456";
        QTest::newRow("empty CNP") << 1 << "";
    }
    void endsWithoutASubject() {
        QFETCH(int, rows);
        QFETCH(QString, cnp);
        QTemporaryDir dir;
        QVERIFY(initialise(dir.path()));
        // The table is removed in every row. When rows is 0 or more it is written back with that
        // many rows and the given CNP.
        QVERIFY(QFile::remove(TableFiles::resolve(dir.path(), "SerieTesteCH.db")));
        if (rows >= 0) {
            EntrySubject s = subject();
            s.cnp = cnp;
            writeHandOff(dir.path(), s, rows);
        }
        const QByteArray before = fileBytes(TableFiles::resolve(dir.path(), "TestEfSoferi.db"));
        Started heron = start(dir.path());
        QVERIFY(heron.process->waitForFinished(30000));
        const QString errors = QString::fromLocal8Bit(heron.process->readAllStandardError());
        // Standard error must carry no sanitizer report, even though the exit is expected.
        QVERIFY2(ProcessTesting::sanitizerReport(errors).isEmpty(), qPrintable(errors));
        QCOMPARE(heron.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(heron.process->exitCode(), 1);
        // Each line in the file is the message kind, a tab, then the text.
        QCOMPARE(
            said(heron.messagesFile),
            QStringList{"plain\tNu se poate deschide tabelul cu datele personale ale subiectului, deci nu are sens "
                        "sa introduceti rezultatele testelor creion hartie"});
        QCOMPARE(fileBytes(TableFiles::resolve(dir.path(), "TestEfSoferi.db")), before);
    }
};

QTEST_GUILESS_MAIN(TestHeronProcess)
#include "tst_heron_process.moc"
