#pragma once

#include <QLocale>

class QCoreApplication;

// The laboratory works in Romanian whatever language the machine was installed in: dates, month and day names and
// the decimal comma come from ro_RO, and Qt's own dialogs (print, print preview, page setup, the file dialog, the
// edit boxes' context menus) speak Romanian through the translation the project carries
// (data/translations/qtbase_ro.ts, built into the programs), since Debian ships none for Qt.
//
// Every program calls install() once in main(), right after making its application object and before its
// windows, so every widget is made with the Romanian locale.
namespace RomanianLocale {

// Romanian, Romania; numbers without a thousands separator, as the system's numbers have always been shown
// (Qt's item views would otherwise show 12345 as "12.345").
QLocale locale();

// Makes locale() the default locale and installs the Romanian translation of Qt's dialogs on `app` (once, however
// often it is called). Returns whether the translation was loaded.
bool install(QCoreApplication& app);

// Where the compiled translation lives among the program's resources.
inline constexpr char TranslationFile[] = ":/translations/qtbase_ro.qm";

} // namespace RomanianLocale
