/*
 * Builds a fresh installation data directory for each test and makes it the process's current
 * directory for the fixture's lifetime. It also connects the archive screen to the password and
 * confirmation dialogs that the fixture owns. The widget helpers find controls by object name,
 * abort the whole run when one is missing, and drive them with simulated clicks and keystrokes.
 * The name list is read back through its model. The data helpers write rows straight into table
 * files under the directory (an examination with its flags, one test's class and coefficient, the
 * manual tests' names, tables and rows), so a test shapes the archive before the screen is shown.
 */
#pragma once

#include "archive/Form2.h"
#include "archive/PasswordDlg.h"
#include "archive/TArhivaSoferiForma.h"
#include "layouts/Layouts.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "tables/TableFiles.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemView>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

// An installation's data directory with a hand-made archive, and the archive screen with its two dialogs, as the
// console makes them.
class ArchiveFixture {
public:
    // The body runs after every member is built, and members are built in declaration order, so
    // dir already exists here. The directory switch happens before any test drives the form, so
    // anything opened by a relative path lands in this test's directory.
    ArchiveFixture() : dir(TestDataDir::Content::Installation) {
        previousDir_ = QDir::currentPath();
        QDir::setCurrent(dir.path());
        // Both dialogs are declared before form, so they are built before it and destroyed after
        // it; the form only gets their addresses.
        form.setDialogs(&passwordDlg, &form2);
    }
    // Puts back the directory saved at construction, so one test's directory does not carry over
    // into the next.
    ~ArchiveFixture() { QDir::setCurrent(previousDir_); }

    TestDataDir dir;
    RecordingMessages messages;
    // Declared after messages, so it is built after the recorder it is given and torn down before
    // it.
    ScopedMessages scoped{messages};
    PasswordDlg passwordDlg;
    Form2 form2;
    TArhivaSoferiForma form;

    // findChild searches recursively under `in`. A missing widget calls qFatal, which ends the
    // process rather than failing one check, so a renamed control stops the whole run.
    template <typename T = QWidget> T* w(QWidget* in, const QString& name) {
        T* found = in->findChild<T*>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    // Overloads without a parent search the archive screen itself.
    template <typename T = QWidget> T* w(const QString& name) { return w<T>(&form, name); }
    QPushButton* button(const QString& name) { return w<QPushButton>(name); }
    void click(QWidget* in, const QString& name) { QTest::mouseClick(w<QPushButton>(in, name), Qt::LeftButton); }
    void click(const QString& name) { click(&form, name); }
    void type(QWidget* in, const QString& name, const QString& text) {
        auto* e = w<QLineEdit>(in, name);
        e->clear();
        QTest::keyClicks(e, text);
    }

    QAbstractItemView* nameList() { return w<QAbstractItemView>("ListaNumePsiho"); }
    // Walks column 0 of the list's model row by row, so the result follows the model's order and
    // includes rows scrolled out of view.
    QStringList names() {
        QStringList n;
        const QAbstractItemModel* model = nameList()->model();
        for (int i = 0; i < model->rowCount(); ++i)
            n << model->index(i, 0).data().toString();
        return n;
    }
    // The name the list's keyboard is on; empty when none.
    QString currentName() { return nameList()->currentIndex().data().toString(); }
    // A single click first makes the item current, then the double click follows. Both land at the
    // centre of the item's rectangle, which is only on screen when the item is scrolled into view.
    void doubleClick(QAbstractItemView* view, const QModelIndex& index) {
        const QPoint at = view->visualRect(index).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }
    // If the name is absent, QVERIFY2 returns only from this helper, and the calling test goes on
    // with the failure recorded. The row is scrolled to first so that the click coordinates fall
    // inside the viewport.
    void chooseName(const QString& name) {
        const qsizetype row = names().indexOf(name);
        QVERIFY2(row >= 0, qPrintable(name));
        nameList()->scrollTo(nameList()->model()->index(int(row), 0));
        doubleClick(nameList(), nameList()->model()->index(int(row), 0));
    }
    // Double-clicks column 0 of the given row; the row number is not checked against the table's
    // size.
    void chooseRow(const QString& grid, int row) {
        auto* t = w<QTableWidget>(grid);
        doubleClick(t, t->model()->index(row, 0));
    }

    // The register number is 100 plus the table's record count at that moment, so successive calls
    // get different numbers. The TestEfSoferi.db row is keyed by code in column 0 and date in
    // column 1, and each flag's column gets "D". With no flags the row is still written with no
    // column marked; "none" skips the row altogether.
    void addExam(const QString& cnp, const QString& name, const QDate& date, const QStringList& flags = {},
                 const QString& activities = QStringLiteral("B")) {
        Table p(dir.path(), "PilotSoferi.db");
        p.open();
        p.append();
        p.setInteger("NrRegistru", 100 + p.recordCount());
        p.setString("CNP", cnp);
        p.setString("NumePrenume", name);
        p.setString("Beneficiar", "SC ALFA SRL");
        p.setString("Motivul1", "ANGAJARE");
        p.setString("Motivul2", "PERIODIC");
        p.setString("TipActivitate", activities);
        p.setString("Cod_Laborator", "LAB7");
        p.setString("CodPsihologi", "PS0101");
        p.setDate("Data_examinarii", date);
        p.setString("LocalitNastere", "BRASOV");
        p.setString("DomiciliuActual", "Rural");
        p.setString("Functia", "SOFER");
        p.setString("NivelStudii", "liceale");
        p.post();
        if (flags.contains("none"))
            return;
        Table t(dir.path(), "TestEfSoferi.db");
        t.open();
        t.append();
        t.setString(0, cnp);
        t.setDate(1, date);
        for (const QString& f : flags)
            t.setString(f, "D");
        t.post();
    }

    // A class and its coefficient as a test program stores them: the row of the code and date, the test's column.
    void storeResult(const QString& cnp, const QDate& date, const QString& category, int test, double value,
                     int classValue) {
        for (const auto& [file, v] : {std::pair{Layouts::coefTable(category).fileName, value},
                                      std::pair{Layouts::classTable(category).fileName, double(classValue)}}) {
            Table t(dir.path(), file);
            t.open();
            // Finds the row of this code and date or adds it, so repeated calls for one
            // examination fill different tests' columns in the same row.
            t.editOrAppend(Layouts::ClassKey, {cnp, date});
            t.setFloat(test + 1, v); // the test's column in every class and coefficient table
            t.post();
        }
    }

    // Edits the first record in place instead of appending, so the table must already hold one.
    // names[i] goes to column i.
    void setManualNames(const QStringList& names) {
        Table t(dir.path(), "DenumireManual.db");
        t.open();
        t.first();
        t.edit();
        for (int i = 0; i < names.size(); ++i)
            t.setString(i, names[i]);
        t.post();
    }

    // The file name and fields come from the layout built from the test's name and its result
    // fields.
    void createManualTable(const QString& test, const FieldList& results) {
        const TableLayout t = Layouts::manualTest(test, results);
        TableFiles::create(dir.path(), t.fileName, t.fields);
    }
    // Opens the file by the test's name plus ".dbf". results[i] goes to column 5 + i; for example
    // {1.5} sets column 5 only.
    void addManualRow(const QString& test, const QString& cnp, const QDate& date, const QVariantList& results) {
        Table t(dir.path(), test + ".dbf");
        t.open();
        t.append();
        t.setString("CNP", cnp);
        t.setDate("Data_ex", date);
        for (int i = 0; i < results.size(); ++i)
            t.setValue(5 + i, results[i]);
        t.post();
    }

private:
    // The directory that was current before construction, restored by the destructor.
    QString previousDir_;
};
