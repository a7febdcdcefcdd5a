/*
 * Chooses the reader by suffix, letter case ignored: ".dbf" goes to DbaseTable and any other file
 * is read as Paradox.
 */
#include "LegacyTable.h"

#include "DbaseTable.h"
#include "ParadoxTable.h"

#include <QFileInfo>

std::unique_ptr<LegacyTable> LegacyTable::open(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("dbf"))
        return std::make_unique<DbaseTable>(path);
    return std::make_unique<ParadoxTable>(path);
}
