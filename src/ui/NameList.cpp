#include "NameList.h"

#include <QCollator>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <algorithm>
#include <vector>

namespace NameList {

QStringList sortedUnique(QStringList entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each name's sort key is made once: comparing keys orders as the collator does, many times faster on the
    // tens of thousands of names of a large archive.
    struct Entry {
        QCollatorSortKey key;
        QString text;
    };
    std::vector<Entry> keyed;
    keyed.reserve(size_t(entries.size()));
    for (QString& e : entries) {
        // Folded first: not every collation backend's sort keys honour the case insensitivity its compare does.
        QCollatorSortKey key = collator.sortKey(e.toCaseFolded());
        keyed.push_back({std::move(key), std::move(e)});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Entry& a, const Entry& b) { return a.key.compare(b.key) < 0; });
    QStringList sorted;
    sorted.reserve(qsizetype(keyed.size()));
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i - 1].key.compare(keyed[i].key) != 0)
            sorted << std::move(keyed[i].text);
    return sorted;
}

void quickSearch(QAbstractItemView* list, const QString& wanted) {
    const QAbstractItemModel* model = list->model();
    const int rows = model ? model->rowCount() : 0;
    int found = rows - 1;
    for (int row = 0; row < rows; ++row)
        if (model->index(row, 0).data().toString().contains(wanted)) {
            found = row;
            break;
        }
    if (found < 0)
        return;
    const QModelIndex at = model->index(found, 0);
    list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(at);
}

} // namespace NameList
