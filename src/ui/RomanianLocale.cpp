/*
 * Makes the Romanian locale the default and installs Qt's Romanian translation at most once per
 * application.
 */
#include "ui/RomanianLocale.h"

#include <QCoreApplication>
#include <QTranslator>

namespace RomanianLocale {

namespace {

constexpr char TranslatorName[] = "RomanianQtTranslation";

} // namespace

QLocale locale() {
    QLocale ro(QLocale::Romanian, QLocale::Romania);
    ro.setNumberOptions(QLocale::OmitGroupSeparator);
    return ro;
}

bool install(QCoreApplication& app) {
    QLocale::setDefault(locale());
    // The translator is found by object name among the application's direct children, so a repeat
    // call only resets the default locale.
    if (app.findChild<QTranslator*>(QLatin1String(TranslatorName), Qt::FindDirectChildrenOnly))
        return true;
    // The application owns it, so it lives as long as the windows that ask it.
    auto* translator = new QTranslator(&app);
    translator->setObjectName(QLatin1String(TranslatorName));
    if (!translator->load(QLatin1String(TranslationFile))) {
        qWarning("RomanianLocale: %s not found among the resources; Qt's dialogs stay in English", TranslationFile);
        // A translator that failed to load is not kept, so a later call tries again.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace RomanianLocale
