#pragma once

// The psychologist's gestures on the battery screen, by the controls' object names, for the tests that drive it.

#include "dictionaries/DictionaryPanel.h"
#include "dictionaries/TMotivExForma.h"
#include "dictionaries/TTipActivitateForma.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace BatteryTesting {

template <typename T = QWidget> T* child(QWidget* root, const char* name) {
    T* w = root->findChild<T*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

inline void click(QWidget* root, const char* name) {
    QTest::mouseClick(child<QPushButton>(root, name), Qt::LeftButton);
}

inline void type(QWidget* root, const char* name, const QString& text) {
    child<QLineEdit>(root, name)->clear();
    QTest::keyClicks(child<QLineEdit>(root, name), text);
}

// From the battery's menu to the personal data of `cnp`: the demonstration psychologist identifies, the subject list
// is passed by, and the code is validated.
inline void openSubject(QWidget* battery, const QString& cnp) {
    click(battery, "ButonExaminare");
    type(battery, "EditNrCrtP", QStringLiteral("1"));
    click(battery, "ButonValideazaNrCrt");
    type(battery, "EditParolaPsiholog", QStringLiteral("demo"));
    click(battery, "ButonValideazaParola");
    click(battery, "ButonContinuaArhiva");
    type(battery, "EditCNP", cnp);
    click(battery, "ButonValideazaCNP");
}

inline void doubleClickRow(DictionaryPanel* panel, const QString& text) {
    QTableView* grid = panel->grid();
    for (int r = 0; r < grid->model()->rowCount(); ++r) {
        if (grid->model()->index(r, 0).data().toString() != text)
            continue;
        const QPoint at = grid->visualRect(grid->model()->index(r, 0)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        return;
    }
    qFatal("no row %s", qPrintable(text));
}

// "MOTIV EXAMINARE" with its two modal dialogs: `reason` is chosen, then its `activities`. True when the reasons
// dialog was there to answer.
inline bool chooseReason(QWidget* battery, TMotivExForma* reasons, const QString& reason,
                         const QStringList& activities) {
    bool ran = false;
    QTimer::singleShot(0, battery, [&] {
        ran = true;
        doubleClickRow(reasons->panel(), reason);
        TTipActivitateForma* types = reasons->tipActivitateForma();
        QTimer::singleShot(0, battery, [&, types] {
            for (const QString& a : activities)
                doubleClickRow(types->panel(), a);
            QTRY_VERIFY(child<QPushButton>(types, "finishButton")->isEnabled());
            QTest::mouseClick(child<QPushButton>(types, "finishButton"), Qt::LeftButton);
        });
        auto* chosen = child<QListWidget>(reasons, "ListaMotive");
        const QPoint at = chosen->visualItemRect(chosen->item(0)).center();
        QTest::mouseClick(chosen->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(chosen->viewport(), Qt::LeftButton, {}, at);
        QTRY_VERIFY(child<QPushButton>(reasons, "selectedButton")->isEnabled());
        QTest::mouseClick(child<QPushButton>(reasons, "selectedButton"), Qt::LeftButton);
    });
    click(battery, "ButonMotivEx");
    return ran;
}

} // namespace BatteryTesting
