/*
 * Drives the backup window through QtTest as a user would. find looks controls up by object name,
 * typeInto types into a line edit and commits it, and every message the window shows is recorded
 * in said_ so each step can check its kind and text. savesAndRestores is one sequence whose steps
 * build on each other: choose a folder, take a backup, restore into a new directory, then restore
 * over the data directory, first refused and then accepted. init empties said_ before each test
 * function.
 */
#include "TOrioleForma.h"
#include "core/BackupArchive.h"
#include "core/BackupFolder.h"
#include "core/TableCopy.h"
#include "domain/DataDirSettings.h"
#include "support/TestDataDir.h"
#include "ui/RecordingMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

// The window used as the psychologist uses it: the folder typed in, SALVEAZA, a backup picked from the list and
// RESTAURARE into a directory.
class TestTOrioleForma : public QObject {
    Q_OBJECT

    RecordingMessages said_;

    // A missing control ends the whole run through qFatal rather than failing one check, since
    // every later step would use the null pointer.
    template <typename T> static T* find(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    static void typeInto(QLineEdit* edit, const QString& text) {
        edit->clear();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        // editingFinished is also emitted directly, so the window's handler runs even when Return
        // alone does not trigger it; the handler may therefore run twice per call.
        emit edit->editingFinished();
    }

private slots:
    void init() { said_ = RecordingMessages(); }

    void savesAndRestores() {
        ScopedMessages scoped(said_);
        TestDataDir dir(TestDataDir::Content::Demo);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        TOrioleForma w(dir.path());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Every line edit, button, spin box and list needs an accessible name; Qt's own children,
        // named with the qt_ prefix, are skipped, and a failure prints the control's object name.
        for (QWidget* control : w.findChildren<QWidget*>())
            if (!control->objectName().startsWith("qt_") &&
                (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control) ||
                 qobject_cast<QSpinBox*>(control) || qobject_cast<QListWidget*>(control)))
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));

        // No folder chosen yet: said so, nothing written.
        QTest::mouseClick(find<QPushButton>(w, "ButonSalveaza"), Qt::LeftButton);
        // With no folder set the click only warns, and the single backup counted later shows it
        // wrote nothing.
        QCOMPARE(said_.last().kind, Messages::Kind::Warning);
        QVERIFY(said_.last().text.contains("Nu a fost ales dosarul salvarilor"));

        typeInto(find<QLineEdit>(w, "EditDosarSalvari"), dest.path());
        find<QSpinBox>(w, "SpinSalvariPastrate")->setValue(3);
        // Both choices reach the settings file at once: a fresh DataDirSettings reads them back
        // from disk.
        QCOMPARE(DataDirSettings(dir.path()).backupFolder(), dest.path());
        QCOMPARE(DataDirSettings(dir.path()).backupsKept(), 3);
        QVERIFY(find<QLabel>(w, "LabelUltimaSalvare")->text().contains("nicio salvare"));

        // Cleared so the count below sees only this backup's message.
        said_.clear();
        QTest::mouseClick(find<QPushButton>(w, "ButonSalveaza"), Qt::LeftButton);
        QCOMPARE(said_.count(), 1);
        QCOMPARE(said_.last().kind, Messages::Kind::Information);
        QVERIFY2(said_.last().text.contains("verificata"), qPrintable(said_.last().text));
        const QList<BackupFolder::Entry> taken = BackupFolder::list(dest.path());
        QCOMPARE(taken.size(), 1);
        QVERIFY(said_.last().text.contains(taken[0].fileName));
        QVERIFY(find<QLabel>(w, "LabelUltimaSalvare")->text().contains(taken[0].taken.toString("dd.MM.yyyy")));
        QListWidget* list = find<QListWidget>(w, "ListaSalvari");
        QCOMPARE(list->count(), 1);
        QVERIFY(list->item(0)->text().contains(taken[0].fileName));

        // Into a new directory: no question, the rows of each table shown.
        QTemporaryDir out;
        said_.clear();
        // A backup must be selected before the click; the target nou does not exist yet, which is
        // why no question is expected.
        list->setCurrentRow(0);
        typeInto(find<QLineEdit>(w, "EditDirectorRestaurare"), out.filePath("nou"));
        QTest::mouseClick(find<QPushButton>(w, "ButonRestaurare"), Qt::LeftButton);
        QVERIFY(said_.questions().isEmpty());
        QCOMPARE(said_.last().kind, Messages::Kind::Information);
        // The result text names each table with its row count; PilotSoferi.db in the demo data has
        // 15 rows.
        QVERIFY(find<QPlainTextEdit>(w, "TextRezultat")->toPlainText().contains("PilotSoferi.db: 15 randuri"));
        QVERIFY(TableCopy::check(out.filePath("nou/PilotSoferi.db")).ok);

        // Over the data directory itself: asked, naming what is replaced; "Nu" changes nothing.
        QFile extra(dir.filePath("nota.txt"));
        // A file the backup does not hold: whether it survives shows whether the directory was
        // replaced.
        QVERIFY(extra.open(QIODevice::WriteOnly) && extra.write("nota") == 4);
        extra.close();
        said_.clear();
        // Pre-answers the next question with no.
        said_.answerNext(false);
        typeInto(find<QLineEdit>(w, "EditDirectorRestaurare"), dir.path());
        list->setCurrentRow(0);
        QTest::mouseClick(find<QPushButton>(w, "ButonRestaurare"), Qt::LeftButton);
        // One question naming the directory and the first files to be replaced, with the rest
        // summed up after si inca; no other message follows a refusal, and no backup is taken.
        QCOMPARE(said_.questions().size(), 1);
        QVERIFY(said_.questions()[0].contains(dir.path()));
        QVERIFY(said_.questions()[0].contains("A1.db, A2.db"));
        QVERIFY(said_.questions()[0].contains("si inca"));
        QCOMPARE(said_.count(), 1);
        QVERIFY(QFileInfo::exists(dir.filePath("nota.txt")));
        QCOMPARE(BackupFolder::list(dest.path()).size(), 1);

        // "Da": the directory is backed up first, then replaced.
        said_.clear();
        said_.answerNext(true);
        list->setCurrentRow(0);
        QTest::mouseClick(find<QPushButton>(w, "ButonRestaurare"), Qt::LeftButton);
        QCOMPARE(said_.last().kind, Messages::Kind::Information);
        // nota.txt is gone because the restore replaced the directory with the archive's contents.
        QVERIFY(!QFileInfo::exists(dir.filePath("nota.txt")));
        const QList<BackupFolder::Entry> now = BackupFolder::list(dest.path());
        QCOMPARE(now.size(), 2);
        // The entry at index 0 must be the backup taken just before replacing, since only that one
        // can hold nota.txt.
        const auto before = BackupArchive::manifestOf(now[0].path);
        QVERIFY(before && before->find("nota.txt"));
        QCOMPARE(list->count(), 2);
    }

    // A backup that fails is said as an error and leaves the folder as it was.
    void failedBackupIsSaid() {
        ScopedMessages scoped(said_);
        TestDataDir dir(TestDataDir::Content::Installation);
        QVERIFY(dir.isValid());
        QTemporaryDir dest;
        TOrioleForma w(dir.path());
        // The folder path does not exist; the error must name it, and dest must stay empty, so
        // nothing was created.
        typeInto(find<QLineEdit>(w, "EditDosarSalvari"), dest.filePath("stick-lipsa"));
        QTest::mouseClick(find<QPushButton>(w, "ButonSalveaza"), Qt::LeftButton);
        QCOMPARE(said_.count(), 1);
        QVERIFY(said_.last().text.contains("stick-lipsa"));
        QVERIFY(said_.last().text.contains("nu exista"));
        QVERIFY(QDir(dest.path()).isEmpty());
    }
};

// QTEST_MAIN rather than the GUI-less form, because the window needs a full QApplication.
QTEST_MAIN(TestTOrioleForma)
#include "tst_TOrioleForma.moc"
