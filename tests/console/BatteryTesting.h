#pragma once

// The psychologist's gestures on the battery screen, by the controls' object names, for the tests that drive it.

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTest>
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

} // namespace BatteryTesting
