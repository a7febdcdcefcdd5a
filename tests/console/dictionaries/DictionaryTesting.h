#pragma once

// What the dictionary dialog tests share: a fresh data directory as the working directory, recorded messages, and
// the gestures of a user on a dictionary panel (grid rows, navigator buttons, the edit box).

#include "dictionaries/DictionaryDialog.h"
#include "support/TestDataDir.h"
#include "tables/Table.h"
#include "ui/RecordingMessages.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QDir>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <memory>

// The working directory and the message boxes of one test function.
class DictionaryFixture {
public:
    explicit DictionaryFixture(TestDataDir::Content content = TestDataDir::Content::Installation)
        : dir(content), previous_(QDir::currentPath()), scoped_(messages) {
        QDir::setCurrent(dir.path());
    }
    ~DictionaryFixture() { QDir::setCurrent(previous_); }

    TestDataDir dir;
    RecordingMessages messages;

private:
    QString previous_;
    ScopedMessages scoped_;
};

template <typename T = QWidget> T* child(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found)
        qFatal("no widget %s", qPrintable(name));
    return found;
}

inline void showDialog(QDialog& dialog) {
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        qWarning("dialog not exposed");
}

inline void clickButton(QWidget* root, const QString& name) {
    QTest::mouseClick(child<QAbstractButton>(root, name), Qt::LeftButton);
}

inline void navigate(DictionaryPanel* panel, const QString& button) {
    QTest::mouseClick(child<QToolButton>(panel, button), Qt::LeftButton);
}

inline QPoint rowCentre(QTableView* grid, int row) {
    return grid->visualRect(grid->model()->index(row, 0)).center();
}

inline void clickRow(DictionaryPanel* panel, int row) {
    QTest::mouseClick(panel->grid()->viewport(), Qt::LeftButton, {}, rowCentre(panel->grid(), row));
}

inline void doubleClickRow(DictionaryPanel* panel, int row) {
    QTest::mouseClick(panel->grid()->viewport(), Qt::LeftButton, {}, rowCentre(panel->grid(), row));
    QTest::mouseDClick(panel->grid()->viewport(), Qt::LeftButton, {}, rowCentre(panel->grid(), row));
}

inline int rowOf(DictionaryPanel* panel, const QString& text) {
    const QAbstractItemModel* m = panel->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, 0).data().toString() == text)
            return r;
    qFatal("no row %s", qPrintable(text));
    return -1;
}

// The texts the grid shows, top to bottom.
inline QStringList gridTexts(DictionaryPanel* panel) {
    QStringList texts;
    const QAbstractItemModel* m = panel->grid()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        texts << m->index(r, 0).data().toString();
    return texts;
}

inline QString currentText(DictionaryPanel* panel) {
    const QModelIndex i = panel->grid()->currentIndex();
    return i.isValid() ? i.data().toString() : QString();
}

// Replaces the edit box's text by typing, as a user selecting all and typing over it.
inline void typeName(DictionaryPanel* panel, const QString& text) {
    QLineEdit* edit = panel->nameEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void search(DictionaryDialog& dialog, const QString& text, bool beginsWith) {
    if (dialog.beginsWithBox()->isChecked() != beginsWith)
        QTest::mouseClick(dialog.beginsWithBox(), Qt::LeftButton, {}, QPoint(8, dialog.beginsWithBox()->height() / 2));
    QLineEdit* edit = dialog.searchEdit();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::mouseClick(dialog.searchButton(), Qt::LeftButton);
}

// Every row of a table file in table order, each as its fields' texts.
inline QList<QStringList> tableRows(const QString& file) {
    Table t(QDir::currentPath(), file);
    t.open();
    QList<QStringList> rows;
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        for (int i = 0; i < t.fieldCount(); ++i)
            row << t.asString(i);
        rows << row;
    }
    return rows;
}

inline QStringList tableColumn(const QString& file, int field) {
    QStringList values;
    for (const QStringList& row : tableRows(file))
        values << row.value(field);
    return values;
}

// Replaces a dictionary's rows by (key, name) pairs, in this table order.
inline void fillDictionary(const QString& file, const QList<QPair<QVariant, QString>>& rows) {
    Table t(QDir::currentPath(), file);
    t.open();
    t.emptyTable();
    for (const auto& [key, name] : rows) {
        t.append();
        t.setValue(0, key);
        t.setValue(1, name);
        t.post();
    }
}
