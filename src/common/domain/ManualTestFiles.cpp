/*
 * Builds a manual test's results and entry file names from its name, after refusing an empty name
 * or one holding a slash or a control character.
 */
#include "domain/ManualTestFiles.h"

#include <algorithm>

std::optional<ManualTestFiles> ManualTestFiles::forName(const QString& name) {
    const bool unsafe = std::any_of(name.begin(), name.end(), [](QChar c) {
        return c == QLatin1Char('/') || c.category() == QChar::Other_Control;
    });
    if (name.isEmpty() || unsafe)
        return std::nullopt;
    const QString extension = QStringLiteral(".dbf");
    return ManualTestFiles{name + extension, QStringLiteral("Temp") + name + extension};
}
