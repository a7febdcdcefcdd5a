#include "OldArchive.h"
#include "import/ArchiveImporter.h"

#include "../../console/archive/ArchiveFixture.h"
#include "archive/ArchiveSelection.h"
#include "listings/TestResultsListing.h"
#include "ui/RichTextView.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// The laboratory moves in: varden-import run as a program on an old archive into a data directory made by the
// initializer, then the console's archive screen finds the people and lists an examination's results.
class TestImportEndToEnd : public QObject {
    Q_OBJECT

    static QString run(const QStringList& args, int& exitCode, QString* errors = nullptr) {
        QProcess p;
        p.start(QStringLiteral(VARDEN_BIN_DIR "/varden-import"), args);
        if (!p.waitForFinished(120000))
            qFatal("varden-import did not finish");
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        if (errors)
            *errors = QString::fromUtf8(p.readAllStandardError());
        return QString::fromUtf8(p.readAllStandardOutput());
    }

private slots:
    void archiveScreenAndListingReadTheImportedArchive() {
        OldArchive old;
        old.writeAll();
        ArchiveFixture f; // the console's archive screen on a directory made by the initializer
        QVERIFY(f.dir.isValid());

        int code = 0;
        const QString out = run({old.dir, f.dir.path()}, code);
        QCOMPARE(code, 3); // rows and tables were left out, and the report says which
        // Not a terminal: plain progress lines, no bar redrawn in place.
        QVERIFY2(out.contains("PilotSoferi.db: 0% (0/7)\n") && out.contains("PilotSoferi.db: 100% (7/7)\n"),
                 qPrintable(out));
        QVERIFY(!out.contains('\r'));
        QVERIFY(out.contains("randul 4 refuzat: CNP invalid"));
        QVERIFY(out.contains("Tabele necunoscute, neimportate: Ceva.db"));
        QVERIFY(QFile::exists(f.dir.filePath(ArchiveImporter::ReportFile)));

        f.form.setAction("ButonListareTeste", [&f] { TestResultsListing::show(f.form, f.dir.path()); });
        f.form.showScreen();
        QCOMPARE(f.names(), (QStringList{Ionescu, Stefanescu}));
        f.chooseName(Stefanescu);
        auto* exams = f.w<QTableWidget>("Examinari");
        int row = -1;
        for (int i = 0; i < exams->rowCount() && row < 0; ++i)
            if (exams->item(i, 0) && exams->item(i, 0)->text() == ArchiveSelection::dateText(QDate(2019, 5, 14)))
                row = i;
        QVERIFY(row >= 0);
        QVERIFY(exams->item(1 - row, 0) &&
                exams->item(1 - row, 0)->text() == ArchiveSelection::dateText(QDate(2022, 6, 1)));
        QCOMPARE(exams->item(row, 2)->text(), QStringLiteral("SC ALFA SRL"));
        f.chooseRow("Examinari", row);
        f.click("ButonListareTeste");
        const QString card = f.w<RichTextView>("Buletinas")->toPlainText();
        QVERIFY2(card.contains(Stefanescu), qPrintable(card));
        QVERIFY2(card.contains("REZULTATE TEST TIMP REACTIE"), qPrintable(card));
        QVERIFY2(card.contains("Nr. stimuli:   50"), qPrintable(card));
        QVERIFY2(card.contains("in clasa: 4"), qPrintable(card));
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messages.texts().join('\n')));

        // Run again: everything is there already.
        const QString again = run({old.dir, f.dir.path()}, code);
        QCOMPARE(code, 3);
        QVERIFY2(again.contains(QRegularExpression("PilotSoferi\\.db +7 +0 +4 +3\n")), qPrintable(again));
    }

    // On a terminal each table gets a bar redrawn in place (script(1) gives the program one).
    void aTerminalSeesProgressBars() {
        if (QStandardPaths::findExecutable("script").isEmpty())
            QSKIP("script(1) is not installed");
        OldArchive old;
        old.writeInstallation();
        QTemporaryDir temp;
        QProcess p;
        p.start("script", {"-qec",
                           QStringLiteral("'%1' '%2' '%3'")
                               .arg(QStringLiteral(VARDEN_BIN_DIR "/varden-import"), old.dir, temp.filePath("new")),
                           "/dev/null"});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(out.contains(QRegularExpression("\\rTipActivitate\\.db +\\[#{30}\\] 100% 3/3")), qPrintable(out));
        QVERIFY2(!out.contains("TipActivitate.db: 0%"), qPrintable(out));
    }

    void refusalsExitWithTheReason() {
        QTemporaryDir empty;
        int code = 0;
        QString errors;
        run({empty.path(), empty.filePath("new")}, code, &errors);
        QCOMPARE(code, 1);
        QVERIFY2(errors.contains("nu contine niciunul din tabelele arhivei"), qPrintable(errors));
        QVERIFY(!QFile::exists(empty.filePath("new")));
        run({empty.path()}, code);
        QCOMPARE(code, 2);
    }
};

QTEST_MAIN(TestImportEndToEnd)
#include "tst_import_endtoend.moc"
