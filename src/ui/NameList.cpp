#include "NameList.h"

#include <QCollator>
#include <QListWidget>
#include <algorithm>

namespace NameList {

QStringList sortedUnique(QStringList entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(entries.begin(), entries.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) == 0; }),
                  entries.end());
    return entries;
}

void quickSearch(QListWidget* list, const QString& wanted) {
    int found = list->count() - 1;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text().contains(wanted)) {
            found = row;
            break;
        }
    if (found >= 0)
        list->setCurrentRow(found, QItemSelectionModel::ClearAndSelect);
    if (list->currentItem())
        list->scrollToItem(list->currentItem());
}

} // namespace NameList
