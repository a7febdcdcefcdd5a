#pragma once

#include <QStringList>

class QAbstractItemView;

// The archive's name lists (the battery's subject list, the archive screen's names): the same order and the same
// quick search everywhere.
namespace NameList {

// Sorted without regard to letter case, each entry once.
QStringList sortedUnique(QStringList entries);
// Selects the first entry from the top that holds the text anywhere (case-sensitive), else the last entry; an
// empty list stays as it is. The entries are the rows of the list's model.
void quickSearch(QAbstractItemView* list, const QString& wanted);

} // namespace NameList
